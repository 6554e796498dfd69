// The body of `#[derive(AnimationEvent)]`.
#pragma once

#include "platform/host/token.hpp"

namespace quarn_animation_macros::animation_event {

// The item's implementations of `Event` and `AnimationEvent`, or a compile error if the input is
// no item. Panics if the manifest of the crate being compiled cannot be had.
quarn::host::TokenStream derive_animation_event(quarn::host::TokenStream input);

}  // namespace quarn_animation_macros::animation_event
