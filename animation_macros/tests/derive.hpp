// The derive, called through its C entry by the in-process host.
#pragma once

#include "platform/host/tests/test_host.hpp"

namespace quarn_animation_macros::test {

extern "C" void quarn_derive_animation_event(const quarn::host::abi::Host* host,
                                             const quarn::host::abi::Level* input) noexcept;

inline quarn::host::test::Outcome derive(std::string_view source) {
  return quarn::host::test::expand(quarn_derive_animation_event, source);
}

}  // namespace quarn_animation_macros::test
