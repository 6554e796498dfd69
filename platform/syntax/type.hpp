// Types, and the paths and bounds that they are made of. Each is checked and passed over, since a
// derive needs no more than its tokens. Groups are not looked into: the compiler has done that.
#pragma once

#include "platform/syntax/cursor.hpp"

namespace quarn::syntax {

// A type: `&'a Vec<T>`, `fn(u8) -> u8`, `dyn Read + Send`.
void skip_type(Cursor& in);

// A type that leaves a `+` behind it to its context.
void skip_type_without_plus(Cursor& in);

// Any number of bounds, none included: `?Sized + 'a + for<'x> Fn(&'x u8) +`.
void skip_bounds(Cursor& in);

// Any number of lifetimes as bounds: `'a + 'b +`.
void skip_lifetime_bounds(Cursor& in);

// Whether a written lifetime comes next that does not begin a type, as it does in `'a + Trait`. One
// that a macro has substituted passes for a type or a bound anyway.
bool at_lone_lifetime(const Cursor& in);

// `for<'x>`, if it is there.
void skip_binder(Cursor& in);

// `<'a, T, { N + 1 }, Item = u8>`
void skip_generic_arguments(Cursor& in);

// Takes the `'a:` before a block or a loop, if it is there.
bool eat_label(Cursor& in);

// The value of a const parameter: `{ 1 << 2 }`, `unsafe { f() }`, `-1`, `N`.
void skip_const_argument(Cursor& in);

// A path as an expression has it, where only `::<` begins arguments: `<T as Tr>::f::<u8>`.
void skip_expression_path(Cursor& in);

// Whether a name comes next, or one of the keywords that stand for a segment of a path.
bool at_path_segment(const Cursor& in);

}  // namespace quarn::syntax
