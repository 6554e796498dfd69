/*
 * Turns the item under the derive into implementations of `Event` and `AnimationEvent`. The input
 * is parsed first, then the manifest yields the paths of the two crates, and last the tokens are
 * quoted. A syntax error on the way becomes the answer itself, as a `compile_error!`.
 */
#include "animation_macros/src/animation_event.hpp"

#include <utility>

#include "macro_utils/src/quarn_manifest.hpp"
#include "platform/syntax/derive_input.hpp"
#include "platform/syntax/quote.hpp"

namespace quarn_animation_macros::animation_event {
namespace {

using namespace quarn::syntax;
using quarn_macro_utils::quarn_manifest::QuarnManifest;

TokenStream implementations(const DeriveInput& item) {
  // One loan of the manifest decides both paths, which leave it as values because the lock ends
  // with the call.
  const auto [ecs, animation] = QuarnManifest::shared([](const QuarnManifest& manifest) {
    return std::pair{manifest.get_path("quarn_ecs"), manifest.get_path("quarn_animation")};
  });
  const auto [impl_generics, type_generics, where_clause] = split_for_impl(item.generics);
  // The associated type's lifetime may not shadow one of the implementation's.
  const std::string lifetime = unused_lifetime(item.generics, "a");

  // clang-format off
  return quote(
      "impl", impl_generics, ecs, "::", "event", "::", "Event",
      "for", item.ident, type_generics, where_clause, braces(
          "type", "Trigger", "<", lifetime, ">", "=", animation, "::", "AnimationEventTrigger", ";"),

      "impl", impl_generics, animation, "::", "AnimationEvent",
      "for", item.ident, type_generics, where_clause, braces());
  // clang-format on
}

}  // namespace

TokenStream derive_animation_event(TokenStream input) {
  try {
    return implementations(DeriveInput::parse(input));
  } catch (const Error& error) {
    return to_compile_error(error);
  }
}

}  // namespace quarn_animation_macros::animation_event
