//! Macros for deriving animation behaviors.

#[path = "../../platform/host/bridge.rs"]
mod bridge;

use proc_macro::TokenStream;

// SAFETY: lib.cpp defines the function with this signature, and it keeps to `bridge::Entry`.
#[allow(improper_ctypes, reason = "the call's state is opaque to the C++")]
unsafe extern "C" {
    safe fn quarn_derive_animation_event(host: &bridge::Host, input: &bridge::Level);
}

/// Implements the `AnimationEvent` trait for a type - see the trait
/// docs for an example usage.
#[proc_macro_derive(AnimationEvent)]
pub fn derive_animation_event(input: TokenStream) -> TokenStream {
    bridge::expand(quarn_derive_animation_event, input)
}
