/*
 * Reads an item's generic parameters and where clause from a cursor, and prints them again as an
 * implementation needs them. `parse_generics` cuts each parameter into its declaration, its name
 * and its comma, and passes over its default. `print_params` joins those pieces again, once with
 * the declarations and once with the names. The where clause is a step of its own:
 * `parse_generics` leaves it empty, `parse_where_clause` returns it for the caller to store, and
 * `split_for_impl` hands on what is stored.
 */
#include "platform/syntax/generics.hpp"

#include "platform/syntax/attribute.hpp"
#include "platform/syntax/quote.hpp"
#include "platform/syntax/type.hpp"

namespace quarn::syntax {
namespace {

// A lifetime is either two tokens, `'` and the identifier, or one group around them, which has to
// be opened first. The `r#` goes, so that `'r#a` and `'a` compare as equal.
std::string lifetime_name(const TokenStream& lifetime) {
  const std::string ident =
      lifetime.size() == 2 ? lifetime.back().text : open_fragment(lifetime.front()).back().text;
  return ident.starts_with("r#") ? ident.substr(2) : ident;
}

// The `:` and its bounds; no tokens if there are no bounds.
TokenStream optional_bounds(Cursor& in, void (*skip)(Cursor&)) {
  const Cursor start = in;
  if (in.eat(":")) skip(in);
  TokenStream bounds = in.since(start);
  // A single token is a `:` with nothing behind it, as in `T:`.
  if (bounds.size() == 1) bounds.clear();
  return bounds;
}

void generic_param(Cursor& in, GenericParam& param) {
  const Cursor start = in;
  skip_attributes(in);
  const Cursor name = in;
  if (in.eat_lifetime()) {
    param.name = in.since(name);
    param.lifetime_name = lifetime_name(param.name);
    param.declaration = in.since(start);
    append(param.declaration, optional_bounds(in, skip_lifetime_bounds));
  } else if (in.eat("const")) {
    append(param.name, in.expect_name());
    in.expect(":");
    skip_type(in);
    param.declaration = in.since(start);
    if (in.eat("=")) skip_const_argument(in);
  } else if (in.at_name()) {
    append(param.name, in.take());
    // Taken before the `=` is reached, so that the default stays out of the declaration.
    param.declaration = in.since(start);
    append(param.declaration, optional_bounds(in, skip_bounds));
    if (in.eat("=")) skip_type(in);
  } else {
    in.fail("a generic parameter");
  }
}

void where_predicate(Cursor& in) {
  skip_attributes(in);
  // In `'a + A: B` the lifetime only begins a type, so that goes on to `skip_type`.
  if (at_lone_lifetime(in) && in.eat_lifetime()) {
    in.expect(":");
    return skip_lifetime_bounds(in);
  }
  skip_binder(in);
  skip_type(in);
  if (in.eat_any({"==", "="})) return skip_type(in);  // Parsed by the compiler, if refused later.
  in.expect(":");
  skip_bounds(in);
}

bool at_end_of_where_clause(const Cursor& in) {
  return in.at_end() || in.at(Delimiter::Brace) || in.at(";");
}

// One of the two lists in angle brackets, which holds the given part of each parameter.
TokenStream print_params(const Generics& generics, TokenStream GenericParam::*part) {
  if (generics.params.empty()) return {};
  TokenStream out = generics.open_bracket;
  bool lacks_comma = false;
  for (const bool lifetimes : {true, false}) {
    for (const GenericParam& param : generics.params) {
      if (param.is_lifetime() != lifetimes) continue;
      if (lacks_comma) append(out, ",");
      append(out, param.*part);
      append(out, param.comma);
      // In `<T, 'a>` the `'a` has no comma but is printed first, so one is added before `T`: `<'a,
      // T,>`.
      lacks_comma = param.comma.empty();
    }
  }
  append(out, generics.close_bracket);
  return out;
}

}  // namespace

Generics parse_generics(Cursor& in) {
  Generics generics;
  if (!in.at("<")) return generics;
  append(generics.open_bracket, in.take());
  while (!in.at(">")) {
    GenericParam& param = generics.params.emplace_back();
    generic_param(in, param);
    if (in.at(",")) {
      append(param.comma, in.take());
    } else if (!in.at(">")) {
      in.fail("`,` or `>`");
    }
  }
  append(generics.close_bracket, in.take());
  return generics;
}

void skip_generic_params(Cursor& in) {
  if (!in.at("<")) in.fail("`<`");
  parse_generics(in);
}

TokenStream parse_where_clause(Cursor& in) {
  const Cursor start = in;
  // A `where` without predicates is still consumed, though no tokens are returned.
  if (!in.eat("where") || at_end_of_where_clause(in)) return {};
  do {
    where_predicate(in);
  } while (in.eat(",") && !at_end_of_where_clause(in));
  return in.since(start);
}

SplitGenerics split_for_impl(const Generics& generics) {
  return {.impl_generics = print_params(generics, &GenericParam::declaration),
          .type_generics = print_params(generics, &GenericParam::name),
          .where_clause = generics.where_clause};
}

std::string unused_lifetime(const Generics& generics, std::string_view name) {
  bool declared = false;
  size_t longest = 0;
  for (const GenericParam& param : generics.params) {
    declared |= param.lifetime_name == name;
    if (param.lifetime_name.size() > longest) longest = param.lifetime_name.size();
  }
  std::string lifetime = std::string("'").append(name);
  // With `'a` and `'abc` declared, `a` gets 3 + 1 - 1 = 3 underscores: `'a___`. A declared name is
  // at most `longest` long, so the count cannot wrap.
  if (declared) lifetime.append(longest + 1 - name.size(), '_');  // Longer than any, so unused.
  return lifetime;
}

}  // namespace quarn::syntax
