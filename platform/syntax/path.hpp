// Paths such as `::a::b`, as nodes that can be parsed, extended and printed.
#pragma once

#include "platform/syntax/cursor.hpp"

namespace quarn::syntax {

// An identifier, with its generic arguments if it has any.
struct PathSegment {
  TokenStream tokens;

  // Parses all of the tokens as one segment, or throws an `Error`.
  static PathSegment parse(const TokenStream& tokens);
};

// An optional `::`, then segments with `::` between them.
struct Path {
  TokenStream tokens;

  // Parses all of the tokens as one path, or throws an `Error`.
  static Path parse(const TokenStream& tokens);

  // Appends `::`, at the call site, and the segment.
  void push(const PathSegment& segment);
};

}  // namespace quarn::syntax
