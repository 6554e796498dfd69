//! A stand-in for the umbrella crate.

pub use quarn_animation as animation;
pub use quarn_ecs as ecs;
