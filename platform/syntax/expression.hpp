// Expressions, as far as it takes to find where one ends.
#pragma once

#include "platform/syntax/cursor.hpp"

namespace quarn::syntax {

// Passes over a field or a variant up to its value, and says whether it has one.
using MemberHead = bool (*)(Cursor& in);

// Checks that all of the tokens are members with commas between them. A comma alone does not end a
// value (`f::<1, 2>()`, `|a, b| a`), and it may take the rest of the list to tell which one does.
void check_members(Cursor in, MemberHead head);

}  // namespace quarn::syntax
