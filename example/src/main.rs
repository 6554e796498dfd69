//! Derives `AnimationEvent` for a few types, in a crate that depends on the umbrella crate.

use quarn::animation::AnimationEvent;
use quarn_animation_macros::AnimationEvent;
use std::any::type_name;
use std::fmt::Debug;

#[derive(AnimationEvent, Debug)]
struct Footstep;

#[derive(AnimationEvent, Debug)]
enum Door {
    Opens,
    Closes,
}

#[derive(AnimationEvent, Debug)]
#[expect(dead_code, reason = "the fields are only printed")]
struct Say<'a, Volume: Copy = u8> {
    line: &'a str,
    volume: Volume,
}

fn fire<E: AnimationEvent + Debug>(event: E) {
    println!("{event:?} fires through {}", type_name::<E::Trigger<'_>>());
}

fn main() {
    fire(Footstep);
    fire(Door::Opens);
    fire(Say {
        line: "Who goes there?",
        volume: 11,
    });
    fire(Door::Closes);
}
