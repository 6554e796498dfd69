/*
 * Carries one macro call between the host's C interface and C++ values. `serve` sets the thread's
 * host, turns the input level into tokens that own their text, runs the macro, and sends the
 * result back as a flat list of steps. `open` and `lex` find the host through the same
 * thread-local pointer, so they need a `serve` running on their thread. Failures travel as
 * exceptions and end in `serve`.
 */
#include "platform/host/connection.hpp"

#include <exception>
#include <new>
#include <utility>

#include "platform/host/abi.hpp"
#include "platform/host/panic.hpp"

namespace quarn::host {
namespace {

thread_local const abi::Host* connected_host = nullptr;

const abi::Host& connection() {
  if (!connected_host) panic("the compiler is asked for tokens outside of a macro's call");
  return *connected_host;
}

// Unwinds the C++ frames on behalf of a panic that the host holds.
struct HostPanic {};

// Unwinds past the macro to `serve`, which then reports nothing more. Other statuses go back to
// the caller, since `lex` has to tell `Refused` apart.
abi::Status check(abi::Status status) {
  if (status == abi::Status::Panicked) throw HostPanic{};
  return status;
}

abi::Text borrow(std::string_view text) { return {text.data(), text.size()}; }

// A macro can put a joint `:` in front of a `::`. The compiler parses the two as they were meant,
// but tells of three joint colons, which it would take back as `::` and `:`. So the first is made
// anew, standing alone.
void separate_colons(TokenStream& tokens) {
  const auto is_joint_colon = [](const Token& token) {
    return token.spacing == Spacing::Joint && token.text == ":";
  };
  // In `T:::a` the colons at 1, 2 and 3 match when `i` is 1, and only the first loses its handle;
  // it keeps its span, and so its place in the source. Adding to `i`, not subtracting from the
  // size, keeps a short stream from wrapping below zero.
  for (size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (is_joint_colon(tokens[i]) && is_joint_colon(tokens[i + 1]) && tokens[i + 2].text == ":") {
      tokens[i].spacing = Spacing::Alone;
      tokens[i].handle = kNoHandle;
    }
  }
}

TokenStream receive(const abi::Level& level) {
  TokenStream tokens;
  tokens.reserve(level.size);
  // Names lie end to end in one buffer, and an identifier tells only where its own ends: ends of 2
  // and 3 mean bytes 0 to 1 and byte 2.
  size_t name_start = 0;
  for (Handle i = 0; i < level.size; ++i) {
    const abi::Description& described = level.tokens[i];
    std::string_view text;
    if (described.kind == Kind::Punct) {
      text = {&described.punct, 1};
    } else if (described.kind == Kind::Ident) {
      text = {level.names + name_start, level.names + described.name_end};
      name_start = described.name_end;
    }
    tokens.push_back({.kind = described.kind,
                      .delimiter = described.delimiter,
                      .spacing = described.spacing,
                      .handle = level.first + i,
                      .span = {level.first + i},
                      .text = std::string(text)});
  }
  separate_colons(tokens);
  return tokens;
}

abi::Step step_for(const Token& token) {
  using Push = abi::Step::Push;
  const auto step = [&](Push push, size_t operand = 0) {
    return abi::Step{push, token.spacing, static_cast<uint32_t>(operand), token.span,
                     borrow(token.text)};
  };
  if (token.handle != kNoHandle) return step(Push::Original, token.handle);
  if (token.kind == Kind::Ident) return step(Push::Ident);
  if (token.kind == Kind::Punct) return step(Push::Punct, token.text.front());
  if (token.kind == Kind::Literal) return step(Push::String);
  return step(Push::Braces, token.contents.size());
}

// Writes the steps in postfix order: a group `{a b}` made here becomes `a`, `b`, then `Braces`
// with the operand 2, which takes the two before it.
void append_steps(std::vector<abi::Step>& steps, const TokenStream& tokens) {
  for (const Token& token : tokens) {
    if (token.kind == Kind::Group) append_steps(steps, token.contents);
    steps.push_back(step_for(token));
  }
}

void answer(const abi::Host& host, const TokenStream& tokens) {
  // The steps borrow the tokens' text, so the stream must outlive the call to the host.
  std::vector<abi::Step> steps;
  steps.reserve(2 * tokens.size());  // The groups hold less than the top level, as a rule.
  append_steps(steps, tokens);
  host.answer(host.call, steps.data(), steps.size());
}

}  // namespace

void serve(const abi::Host& host, const abi::Level& input,
           TokenStream (*macro)(TokenStream)) noexcept {
  const abi::Host* const earlier = std::exchange(connected_host, &host);
  try {
    answer(host, macro(receive(input)));
  } catch (const HostPanic&) {
    // The host has it already.
  } catch (const Panic& panic) {
    host.panic(host.call, borrow(panic.message));
  } catch (const std::bad_alloc&) {
    host.panic(host.call, borrow("out of memory"));
  } catch (const std::exception& error) {
    host.panic(host.call, borrow(error.what()));
  } catch (...) {
    host.panic(host.call, borrow("unknown C++ exception"));
  }
  // Reached after a failure too. A nested call puts the outer host back, and the outermost puts
  // back null.
  connected_host = earlier;
}

TokenStream open(const Token& group) {
  const abi::Host& host = connection();
  abi::Level contents{};
  check(host.open(host.call, group.handle, &contents));
  return receive(contents);
}

std::optional<TokenStream> lex(std::string_view text) {
  const abi::Host& host = connection();
  abi::Level tokens{};
  const abi::Status status = check(host.lex(host.call, borrow(text), &tokens));
  if (status == abi::Status::Refused) return std::nullopt;
  return receive(tokens);
}

}  // namespace quarn::host
