//! The least that a derive can cost: it ignores its input and answers with a fixed text.

use proc_macro::TokenStream;

#[proc_macro_derive(AnimationEvent)]
pub fn derive_animation_event(_: TokenStream) -> TokenStream {
    "impl<T: Clone> quarn_ecs::event::Event for S<T> where T: Send {
        type Trigger<'a> = quarn_animation::AnimationEventTrigger;
    }
    impl<T: Clone> quarn_animation::AnimationEvent for S<T> where T: Send {}"
        .parse()
        .unwrap()
}
