// No tree is built, so precedence plays no part: an expression is operands with operators between
// them. Control flow and patterns fit the same mould. In `if let A | B = x { 1 } else { 2 }`, `if`
// and `let` are prefixes, `|`, `=` and `else` are operators, and the first block is a suffix of
// `x`. That takes in some nonsense, which the compiler refuses first, and it needs no recursion.
#include "platform/syntax/expression.hpp"

#include "platform/syntax/attribute.hpp"
#include "platform/syntax/type.hpp"

namespace quarn::syntax {
namespace {

// `async |a, b: T| -> U`. No pattern or type of a parameter has a `|` at this level.
bool eat_closure_head(Cursor& in) {
  Cursor head = in;
  head.eat("async");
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
  if (in.eat_lifetime()) {  // A label.
    in.expect(":");
    return true;
  }
  if (eat_closure_head(in)) return true;
  // Unless such a keyword follows, these may be names.
  if (in.at_any({"raw", "pin", "async"}) && in.ahead().at_any({"const", "mut", "move"})) in.take();
  return eat_attribute(in) ||
         in.eat_any({"-", "!", "*", "&", "mut", "ref", "box", "const", "static", "move", "unsafe",
                     "if", "match", "while", "loop"});
}

// A prefix that can do without an operand.
bool eat_range_or_jump(Cursor& in) {
  if (!in.eat("break")) return in.eat_any({"..=", "...", "..", "return", "yield", "become"});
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
  if (!in.eat(host::Kind::Ident) && !in.eat(host::Kind::Literal) && !in.eat(Delimiter::None)) {
    in.fail("a field or a method");
  }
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

void operand(Cursor& in) {
  bool may_be_absent = false;
  while (true) {
    // These operators begin like an operand.
    if (may_be_absent && in.at_any({"!=", "-=", "*=", "&=", "|=", "<=", "<<="})) return;
    if (eat_range_or_jump(in)) {
      may_be_absent = true;
    } else if (eat_prefix(in)) {
      may_be_absent = false;
    } else {
      break;
    }
  }
  if (!eat_primary(in) && !may_be_absent) in.fail("an expression");
  while (eat_suffix(in)) continue;
}

// A range's dots are left for the next operand, since that may be absent.
bool eat_operator(Cursor& in) {
  return in.at("..") ||
         in.eat_any({"<<=", ">>=", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||",  "+=",
                     "-=",  "*=",  "/=", "%=", "^=", "&=", "|=", "+",  "-",  "*",   "/",
                     "%",   "^",   "&",  "|",  "<",  ">",  "=",  "@",  "in", "else"});
}

}  // namespace

void skip_expression(Cursor& in) {
  do {
    operand(in);
  } while (eat_operator(in));
}

}  // namespace quarn::syntax
