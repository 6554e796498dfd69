// A host in the test's own process, behind the same C interface as the compiler.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/abi.hpp"

namespace quarn::host::test {

// What the host saw of one call.
struct Outcome {
  // The answer, with a blank behind every token but joint punctuation.
  std::string tokens;
  // The same, with `@` and the offset in the source behind each token that has a span there.
  std::string spans;
  std::optional<std::string> panic;
  std::vector<std::string> lexed;  // The texts that it was asked to lex.
  int opened = 0;                  // How many groups it was asked to open.
};

// The host panics, with this text as the message, when it is asked to lex it.
inline constexpr std::string_view kTextThatPanics = "the host's own panic";

// Calls a macro's C entry with the tokens of the source, in which « and » delimit invisible groups.
Outcome expand(void (*entry)(const abi::Host*, const abi::Level*), std::string_view source);

// Runs a function as the macro of such a call.
Outcome run(const std::function<TokenStream(TokenStream)>& macro, std::string_view source = "");

}  // namespace quarn::host::test
