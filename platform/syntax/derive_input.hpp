// The item that a derive is given: a struct, an enum or a union.
#pragma once

#include "platform/syntax/cursor.hpp"
#include "platform/syntax/generics.hpp"

namespace quarn::syntax {

// Attributes, visibility, fields and variants are checked but not kept.
struct DeriveInput {
  Token ident;
  Generics generics;

  // Parses all of the tokens as one item, or throws an `Error`.
  static DeriveInput parse(const TokenStream& tokens);
};

}  // namespace quarn::syntax
