//! A stand-in for the ECS crate, with only what the generated code names.

pub mod event {
    pub trait Event {
        type Trigger<'a>;
    }
}
