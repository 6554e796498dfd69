// The calling thread's connection to the host, which lasts for one call of a macro.
#pragma once

#include <optional>
#include <string_view>

#include "platform/host/token.hpp"

namespace quarn::host {

namespace abi {
struct Host;
struct Level;
}  // namespace abi

// Serves one call: connects the thread, runs the macro on the input, and gives the host either the
// macro's answer or, whatever was thrown, a panic.
void serve(const abi::Host& host, const abi::Level& input,
           TokenStream (*macro)(TokenStream)) noexcept;

// The tokens in a group that came from the host. Crossing is what costs, so ask only when needed.
TokenStream open(const Token& group);

// The tokens of a text, by the host's own lexer; nothing if it does not lex.
std::optional<TokenStream> lex(std::string_view text);

}  // namespace quarn::host
