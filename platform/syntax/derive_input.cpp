#include "platform/syntax/derive_input.hpp"

#include "platform/host/connection.hpp"
#include "platform/syntax/attribute.hpp"
#include "platform/syntax/expression.hpp"
#include "platform/syntax/type.hpp"

namespace quarn::syntax {
namespace {

// `(crate)` or `(in a::b)`, as against the type in the tuple field `pub (u8, u8)`.
bool is_restriction(const Token& group) {
  const TokenStream contents = host::open(group);
  Cursor in(contents, end_of(group));
  if (!in.eat("in")) return in.eat_any({"crate", "self", "super"}) && in.at_end();
  if (!in.eat(Delimiter::None)) skip_expression_path(in);
  if (!in.at_end()) in.fail("`)`");
  return true;
}

// A `$vis`, which may be empty, as against the `$ty` of a tuple field.
bool is_visibility_fragment(const Token& group) {
  const TokenStream contents = open_fragment(group);
  return contents.empty() || Cursor(contents).at("pub");
}

void visibility(Cursor& in) {
  if (in.eat("pub")) {
    if (in.at(Delimiter::Parenthesis) && is_restriction(in.peek())) in.take();
  } else if (in.at(Delimiter::None) && is_visibility_fragment(in.peek())) {
    in.take();
  }
}

void attributes_and_visibility(Cursor& in) {
  skip_attributes(in);
  visibility(in);
}

// The fields or variants in a group.
void members(const Token& group, MemberHead head) {
  const TokenStream contents = host::open(group);
  check_members(Cursor(contents, end_of(group)), head);
}

bool tuple_field(Cursor& in) {
  attributes_and_visibility(in);
  skip_type(in);
  return false;
}

// `unsafe` and a default value are unstable, which is for the compiler to say.
bool named_field(Cursor& in) {
  attributes_and_visibility(in);
  in.eat("unsafe");
  in.expect_name();
  in.expect(":");
  skip_type(in);
  return in.eat("=");
}

bool variant(Cursor& in) {
  attributes_and_visibility(in);
  in.expect_name();
  if (in.at(Delimiter::Parenthesis)) {
    members(in.take(), tuple_field);
  } else if (in.at(Delimiter::Brace)) {
    members(in.take(), named_field);
  }
  return in.eat("=");
}

// Each of the three bodies returns the where clause, whose place it decides.
TokenStream struct_body(Cursor& in) {
  const bool is_tuple = in.at(Delimiter::Parenthesis);
  if (is_tuple) members(in.take(), tuple_field);
  TokenStream where_clause = parse_where_clause(in);
  if (!is_tuple && in.at(Delimiter::Brace)) {
    members(in.take(), named_field);
  } else if (!in.eat(";")) {
    in.fail(is_tuple ? "`;`" : where_clause.empty() ? "`{`, `(` or `;`" : "`{` or `;`");
  }
  return where_clause;
}

TokenStream enum_body(Cursor& in) {
  TokenStream where_clause = parse_where_clause(in);
  members(in.expect(Delimiter::Brace), variant);
  return where_clause;
}

TokenStream union_body(Cursor& in) {
  TokenStream where_clause = parse_where_clause(in);
  members(in.expect(Delimiter::Brace), named_field);
  return where_clause;
}

}  // namespace

DeriveInput DeriveInput::parse(const TokenStream& tokens) {
  Cursor in(tokens);
  attributes_and_visibility(in);
  const auto body = in.eat("struct")  ? struct_body
                    : in.eat("enum")  ? enum_body
                    : in.eat("union") ? union_body
                                      : nullptr;
  if (!body) in.fail("`struct`, `enum` or `union`");

  DeriveInput item{.ident = in.expect_name(), .generics = parse_generics(in)};
  item.generics.where_clause = body(in);
  if (!in.at_end()) in.fail("the end of the item");
  return item;
}

}  // namespace quarn::syntax
