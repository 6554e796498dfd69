// The C++ entry of the derive that lib.rs registers.
#include "animation_macros/src/animation_event.hpp"
#include "platform/host/connection.hpp"

namespace quarn_animation_macros {

extern "C" void quarn_derive_animation_event(const quarn::host::abi::Host* host,
                                             const quarn::host::abi::Level* input) noexcept {
  quarn::host::serve(*host, *input, animation_event::derive_animation_event);
}

}  // namespace quarn_animation_macros
