//! A stand-in for the animation crate, with only what the generated code names.

use quarn_ecs::event::Event;

pub struct AnimationEventTrigger;

pub trait AnimationEvent: for<'a> Event<Trigger<'a> = AnimationEventTrigger> {}
