// No tree is built, so precedence plays no part: an expression is operands with operators between
// them. Control flow and patterns fit the same mould. In `if let A | B = x { 1 } else { 2 }`, `if`
// and `let` are prefixes, `|`, `=` and `else` are operators, and the first block is a suffix of
// `x`. That takes in some nonsense, which the compiler refuses first, and it needs no recursion.
//
// Some tokens can be read in two ways, and what tells them apart is not known here: the edition,
// whether this is a pattern, or whether a macro has joined two operators. The parse then takes the
// likelier way and notes a fork, to which it comes back if that way fails.
#include "platform/syntax/expression.hpp"

#include <cstdint>
#include <vector>

#include "platform/syntax/attribute.hpp"
#include "platform/syntax/type.hpp"

namespace quarn::syntax {
namespace {

// The places where an operand begins in the readings that have not been tried.
using Forks = std::vector<Cursor>;

// `|a, b: T| -> U`. No pattern or type of a parameter has a `|` at this level.
bool eat_closure_head(Cursor& in) {
  Cursor head = in;
  if (!head.eat("|")) return false;
  while (!head.at_end() && !head.at("|")) head.take();
  if (!head.eat("|")) return false;
  if (head.eat("->")) skip_type(head);
  in = head;
  return true;
}

// A prefix that needs an operand.
bool eat_prefix(Cursor& in) {
  if (in.eat_any({"let", "for"})) {
    in.eat("|");  // The pattern's leading bar.
    return true;
  }
  if (eat_label(in) || eat_closure_head(in)) return true;
  // Unless such a keyword follows, these may be names.
  if (in.at_any({"raw", "pin", "async"}) && in.ahead().at_any({"const", "mut", "move"})) in.take();
  return eat_attribute(in) ||
         in.eat_any({"-", "!", "*", "&", "mut", "ref", "box", "const", "static", "move", "unsafe",
                     "if", "match", "while", "loop"});
}

// A prefix that can do without an operand.
bool eat_range_or_jump(Cursor& in) {
  // Four dots are two ranges that a macro has joined.
  if (in.eat_any({"....", "...", "..=", "..", "return", "yield", "become"})) return true;
  if (!in.eat("break")) return false;
  // In `break 'a: loop {}` the label is the operand's.
  Cursor behind_label = in;
  if (behind_label.eat_lifetime() && (!behind_label.at(":") || behind_label.at("::"))) {
    in = behind_label;
  }
  return true;
}

bool eat_primary(Cursor& in) {
  if (at_path_segment(in) || in.at("::") || in.at("<")) {
    skip_expression_path(in);
    return true;
  }
  if (in.eat("continue")) {
    in.eat_lifetime();
    return true;
  }
  return in.eat(host::Kind::Literal) || in.eat(host::Kind::Group) ||
         in.eat_any({"true", "false", "_"});
}

// What follows `.`: a field, a tuple index, a method or `await`.
void member(Cursor& in) {
  // An index may have taken the next dot into its literal: `t.0. f()` has the token `0.`.
  while (in.eat(host::Kind::Literal)) {
    if (!at_path_segment(in) && !in.at(host::Kind::Literal)) return;
  }
  if (!in.eat(host::Kind::Ident) && !in.eat(Delimiter::None)) in.fail("a field or a method");
  if (in.eat("::")) skip_generic_arguments(in);
}

bool eat_suffix(Cursor& in) {
  if (in.eat("as")) {
    skip_type_without_plus(in);
    return true;
  }
  if (!in.at("..") && in.eat(".")) {
    member(in);
    return true;
  }
  if (in.at("!") && in.at(host::Kind::Group, 1)) in.take();  // A macro call.
  return in.eat(host::Kind::Group) || in.eat("?");
}

// Passes over an operand, or only over a prefix that needs one. Says whether it was all of it.
bool advance_in_operand(Cursor& in, Forks& forks) {
  bool may_be_absent = false;
  while (eat_range_or_jump(in)) may_be_absent = true;
  // These operators begin like an operand, and the bar may be one's: `5.. | 0`, but `..|a| a`.
  if (may_be_absent && in.at_any({"|", "!=", "-=", "*=", "&=", "<=", "<<="})) {
    if (in.at("|")) forks.push_back(in);
    return true;
  }
  if (eat_prefix(in)) return false;
  if (in.at("async") && in.at("|", 1)) forks.push_back(in.ahead());  // A closure, from 2018 on.
  if (!eat_primary(in) && !may_be_absent) in.fail("an expression");
  while (eat_suffix(in)) continue;
  return true;
}

// A range's dots are left for the next operand, since that may be absent.
bool eat_operator(Cursor& in, Forks& forks) {
  // A macro can join an operator to what begins its operand: `a < <T>::B`, `a | |b| b`.
  if (in.at_any({"<<", "||"})) forks.push_back(in.ahead());
  return in.at("..") ||
         in.eat_any({"<<=", ">>=", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||",  "+=",
                     "-=",  "*=",  "/=", "%=", "^=", "&=", "|=", "+",  "-",  "*",   "/",
                     "%",   "^",   "&",  "|",  "<",  ">",  "=",  "@",  "in", "else"});
}

bool eat_separator(Cursor& in) {
  if (in.at_end()) return false;
  in.expect(",");
  return true;
}

// Passes over members up to the next value, if any has one.
bool reach_value(Cursor& in, MemberHead head) {
  do {
    if (!in.at_end() && head(in)) return true;
  } while (eat_separator(in));
  return false;
}

}  // namespace

void check_members(Cursor in, MemberHead head) {
  if (!reach_value(in, head)) return;
  Forks forks = {in};
  // Where an operand has begun, by the tokens that remain. What failed from there would fail again.
  std::vector<bool> tried(in.remaining() + 1);
  // If every reading fails, the one that got furthest says why.
  Error furthest;
  size_t least_remaining = SIZE_MAX;

  while (!forks.empty()) {
    in = forks.back();
    forks.pop_back();
    try {
      while (!tried[in.remaining()]) {
        tried[in.remaining()] = true;
        if (!advance_in_operand(in, forks) || eat_operator(in, forks)) continue;
        if (!eat_separator(in) || !reach_value(in, head)) return;
      }
    } catch (const Error& error) {
      if (in.remaining() >= least_remaining) continue;
      least_remaining = in.remaining();
      furthest = error;
    }
  }
  throw furthest;
}

}  // namespace quarn::syntax
