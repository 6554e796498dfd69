// An item's generic parameters and where clause: parsed, and split for an implementation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/syntax/cursor.hpp"

namespace quarn::syntax {

struct GenericParam {
  TokenStream declaration;    // `#[a] T: Clone`, without a default or a `:` that bounds nothing.
  TokenStream name;           // `T` or `'a`
  TokenStream comma;          // Empty if none follows.
  std::string lifetime_name;  // `a` for `'a` and `'r#a`; empty unless this is a lifetime.

  bool is_lifetime() const { return !lifetime_name.empty(); }
};

struct Generics {
  TokenStream open_bracket;
  std::vector<GenericParam> params;
  TokenStream close_bracket;
  TokenStream where_clause;  // Empty unless it has predicates.
};

// The three places of generics in `impl<T: Clone> Trait for S<T> where T: Send`.
struct SplitGenerics {
  TokenStream impl_generics;
  TokenStream type_generics;
  TokenStream where_clause;
};

// The parameter list, if there is one. The where clause comes later in an item.
Generics parse_generics(Cursor& in);

// Passes over a parameter list, which must be there.
void skip_generic_params(Cursor& in);

// The where clause; no tokens if there is none, or if it has no predicates.
TokenStream parse_where_clause(Cursor& in);

// The generics as an implementation writes them: lifetimes first, and without defaults.
SplitGenerics split_for_impl(const Generics& generics);

// The lifetime "'name" or, if the generics declare that one, another that they do not.
std::string unused_lifetime(const Generics& generics, std::string_view name);

}  // namespace quarn::syntax
