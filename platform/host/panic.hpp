// Panics: failures that end the expansion, and that the compiler reports at the derive.
#pragma once

#include <string>
#include <utility>

namespace quarn::host {

// The exception that carries a panic out to the boundary of the call.
struct Panic {
  std::string message;
};

// Ends the call with a message, which must be UTF-8.
[[noreturn]] inline void panic(std::string message) { throw Panic{std::move(message)}; }

}  // namespace quarn::host
