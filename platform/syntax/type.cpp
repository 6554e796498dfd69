#include "platform/syntax/type.hpp"

#include "platform/syntax/attribute.hpp"
#include "platform/syntax/generics.hpp"

namespace quarn::syntax {
namespace {

// Whether `+` may go on with a trait object: it may not after `&`, `*const`, `->` or `as`.
enum class Plus { Allowed, Excluded };

// `{ 1 << 2 }`, `true`, `-1` or `-$literal`
bool eat_block_or_literal(Cursor& in) {
  if (in.eat(Delimiter::Brace)) return true;
  const bool negated = in.eat("-");
  if (in.eat(host::Kind::Literal) || in.eat("true") || in.eat("false")) return true;
  if (negated && !in.eat(Delimiter::None)) in.fail("a literal");
  return negated;
}

bool at_path(const Cursor& in) {
  return at_path_segment(in) || in.at("::") || in.at(Delimiter::None);
}

// After `as Type`, `<=` and `<<=` are operators.
bool at_generic_arguments(const Cursor& in) { return in.at("<") && !in.at("<=") && !in.at("<<="); }

void path_segment_name(Cursor& in) {
  if (!at_path_segment(in)) in.fail("an identifier");
  in.take();
}

void return_type(Cursor& in) {
  if (in.eat("->")) skip_type_without_plus(in);
}

// `a::B<T>::C`, `Vec::<T>`, `Fn(A) -> B`
void type_path_segments(Cursor& in) {
  do {
    path_segment_name(in);
    if (in.at("::") && (in.at("<", 2) || in.at(Delimiter::Parenthesis, 2))) in.eat("::");
    if (at_generic_arguments(in)) {
      skip_generic_arguments(in);
    } else if (in.eat(Delimiter::Parenthesis)) {
      return_type(in);
    }
  } while (in.eat("::"));
}

void type_path(Cursor& in) {
  if (in.eat(Delimiter::None)) return;
  in.eat("::");
  type_path_segments(in);
}

// `<T as Trait>::`
void qualifier(Cursor& in) {
  in.expect("<");
  skip_type(in);
  if (in.eat("as")) type_path(in);
  in.expect(">");
  in.expect("::");
}

// `'a`, `T`, `-1`, `Item<'x> = T` or `Item: Bound`
void generic_argument(Cursor& in) {
  if (eat_block_or_literal(in)) return;
  if (at_lone_lifetime(in) && in.eat_lifetime()) return;
  skip_type(in);
  if (in.eat(":")) {
    skip_bounds(in);
  } else if (in.eat("=")) {
    if (!eat_block_or_literal(in)) skip_type(in);
  }
}

bool at_bound(const Cursor& in) {
  return at_path(in) || in.at(Delimiter::Parenthesis) || in.at(Delimiter::Bracket) ||
         in.at_any({"'", "?", "!", "~", "for", "use", "const"});
}

// What may stand before the trait. All but `?` is unstable, which is for the compiler to say.
void bound_modifiers(Cursor& in) {
  in.eat("~");
  if (!in.eat("const")) in.eat(Delimiter::Bracket);
  // In the 2015 edition `async` is a name. Read as a path, `async ::Fn()` ends where it should too.
  if (in.at("async") && at_path(in.ahead()) && !in.at("::", 1)) in.take();
  in.eat_any({"?", "!"});
}

void bound(Cursor& in) {
  const Cursor::Nesting nesting(in);
  if (in.eat(Delimiter::None) || in.eat(Delimiter::Parenthesis) || in.eat_lifetime()) return;
  if (in.eat("use")) return skip_generic_arguments(in);
  skip_binder(in);
  bound_modifiers(in);
  skip_binder(in);
  type_path(in);
}

void more_bounds(Cursor& in, Plus plus) {
  if (plus == Plus::Allowed && in.eat("+")) skip_bounds(in);
}

void trait_object(Cursor& in, Plus plus) {
  if (at_bound(in)) bound(in);
  more_bounds(in, plus);
}

// In the 2015 edition `dyn` is also a name: `dyn!()`, `dyn::<T>`. Read as a path, `dyn ::Trait`
// ends where it should all the same.
bool at_dyn_keyword(const Cursor& in) {
  return in.at("dyn") && at_bound(in.ahead()) && !in.ahead().at_any({"!", "::"});
}

// What follows `*`.
void raw_pointer(Cursor& in) {
  if (!in.eat_any({"const", "mut"})) in.fail("`const` or `mut`");
  skip_type_without_plus(in);
}

// What follows `&`.
void reference(Cursor& in) {
  in.eat_lifetime();
  if (in.at("pin") && in.ahead().at_any({"const", "mut"})) {  // Unstable.
    in.take();
    return raw_pointer(in);
  }
  in.eat("mut");
  skip_type_without_plus(in);
}

// `unsafe<'a> &'a T`, which is unstable.
void unsafe_binder(Cursor& in) {
  in.expect("unsafe");
  skip_generic_params(in);
  skip_type(in);
}

bool at_function_pointer(const Cursor& in) { return in.at_any({"fn", "unsafe", "extern"}); }

// `unsafe extern "C" fn(u8) -> u8`
void function_pointer(Cursor& in) {
  in.eat("unsafe");
  if (in.eat("extern") && !in.eat(host::Kind::Literal)) in.eat(Delimiter::None);
  in.expect("fn");
  in.expect(Delimiter::Parenthesis);
  return_type(in);
}

// A named type, a macro call, or the first trait of an object without `dyn`.
void path_type(Cursor& in, Plus plus) {
  type_path(in);
  if (in.at("!") && in.at(host::Kind::Group, 1)) {
    in.take();
    in.take();
  } else {
    more_bounds(in, plus);
  }
}

void type(Cursor& in, Plus plus) {
  const Cursor::Nesting nesting(in);
  if (at_dyn_keyword(in) || in.at("impl")) {
    in.take();
    trait_object(in, plus);
  } else if (at_path(in)) {
    path_type(in, plus);
  } else if (in.eat("&")) {
    reference(in);
  } else if (in.eat("*")) {
    raw_pointer(in);
  } else if (in.eat(Delimiter::Parenthesis)) {
    more_bounds(in, plus);
  } else if (in.at("<")) {
    qualifier(in);
    type_path_segments(in);
  } else if (in.at("unsafe") && in.at("<", 1)) {
    unsafe_binder(in);
  } else if (in.at("for") || at_function_pointer(in)) {
    skip_binder(in);
    at_function_pointer(in) ? function_pointer(in) : path_type(in, plus);
  } else if (in.at(Delimiter::Bracket) || in.at("!") || in.at("_")) {
    in.take();
  } else if (at_bound(in) && !at_lone_lifetime(in)) {
    trait_object(in, plus);
  } else {
    in.fail("a type");
  }
}

}  // namespace

void skip_type(Cursor& in) { type(in, Plus::Allowed); }

void skip_type_without_plus(Cursor& in) { type(in, Plus::Excluded); }

void skip_bounds(Cursor& in) {
  while (at_bound(in)) {
    bound(in);
    if (!in.eat("+")) return;
  }
}

void skip_lifetime_bounds(Cursor& in) {
  while (in.eat_lifetime() && in.eat("+")) continue;
}

bool at_lone_lifetime(const Cursor& in) { return in.at("'") && !in.at("+", 2); }

void skip_binder(Cursor& in) {
  if (in.eat("for")) skip_generic_params(in);
}

void skip_generic_arguments(Cursor& in) {
  in.expect("<");
  while (!in.eat(">")) {
    generic_argument(in);
    if (!in.eat(",") && !in.at(">")) in.fail("`,` or `>`");
  }
}

bool eat_label(Cursor& in) {
  if (!in.eat_lifetime()) return false;
  in.expect(":");
  return true;
}

void skip_const_argument(Cursor& in) {
  // The compiler parses an expression here, so a block may be of any kind.
  skip_attributes(in);
  if (eat_label(in) || in.eat_any({"unsafe", "const"})) {
    if (!in.eat(Delimiter::None)) in.expect(Delimiter::Brace);
    return;
  }
  if (eat_block_or_literal(in) || in.eat("_")) return;
  if (!at_path(in)) in.fail("a literal, a block or an identifier");
  path_type(in, Plus::Excluded);
}

void skip_expression_path(Cursor& in) {
  if (in.at("<")) {
    qualifier(in);
  } else {
    in.eat("::");
  }
  path_segment_name(in);
  while (in.eat("::")) in.at("<") ? skip_generic_arguments(in) : path_segment_name(in);
}

bool at_path_segment(const Cursor& in) {
  return in.at_name() || in.at_any({"self", "Self", "super", "crate", "$crate"});
}

}  // namespace quarn::syntax
