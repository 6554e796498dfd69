//! The plug-in's C++ and bridge behind function-like macros, for the calls that the compiler never
//! makes to a derive. The tests and the benchmark use it.

extern crate proc_macro;

#[path = "../../../platform/host/bridge.rs"]
mod bridge;

use bridge::{Host, Level};
use proc_macro::TokenStream;
use std::{fs, thread};

// SAFETY: as in the plug-in's lib.rs.
#[link(name = "quarn_animation_macros_cpp", kind = "static")]
#[link(name = "stdc++")]
#[allow(improper_ctypes, reason = "the call's state is opaque to the C++")]
unsafe extern "C" {
    safe fn quarn_derive_animation_event(host: &Host, input: &Level);
}

/// Derives for any tokens, be they an item or not.
#[proc_macro]
pub fn derive(input: TokenStream) -> TokenStream {
    bridge::expand(quarn_derive_animation_event, input)
}

/// Derives on a thread that the compiler does not serve, so that the first request panics.
#[proc_macro]
pub fn derive_unserved(input: TokenStream) -> TokenStream {
    struct Arguments<'a>(&'a Host, &'a Level);
    // SAFETY: the thread that owns the call's state waits while the other one uses it.
    unsafe impl Send for Arguments<'_> {}

    extern "C" fn entry(host: &Host, input: &Level) {
        let call = |Arguments(host, input)| quarn_derive_animation_event(host, input);
        let arguments = Arguments(host, input);
        thread::scope(|scope| drop(scope.spawn(move || call(arguments))));
    }
    bridge::expand(entry, input)
}

/// Derives 100,000 times, and prints the process's resident memory along the way.
#[proc_macro]
pub fn repeat(input: TokenStream) -> TokenStream {
    for calls in 1..=100_000 {
        derive(input.clone());
        if calls == 1_000 || calls % 25_000 == 0 {
            let status = fs::read_to_string("/proc/self/status").unwrap();
            let resident = status.lines().find_map(|line| line.strip_prefix("VmRSS:"));
            eprintln!("  after {calls:>6} calls {}", resident.unwrap());
        }
    }
    TokenStream::new()
}
