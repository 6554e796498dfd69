// Expressions, as far as it takes to find where one ends.
#pragma once

#include "platform/syntax/cursor.hpp"

namespace quarn::syntax {

// Passes over an expression. A comma alone does not end one: `f::<1, 2>()`, `|a, b| a`.
void skip_expression(Cursor& in);

}  // namespace quarn::syntax
