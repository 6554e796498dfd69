// Outer attributes, documentation comments included. What they say is never read.
#pragma once

#include "platform/syntax/cursor.hpp"

namespace quarn::syntax {

// Takes one `#[...]` if it is there.
inline bool eat_attribute(Cursor& in) {
  if (!in.eat("#")) return false;
  in.expect(Delimiter::Bracket);
  return true;
}

// Passes over any number of them.
inline void skip_attributes(Cursor& in) {
  while (eat_attribute(in)) continue;
}

}  // namespace quarn::syntax
