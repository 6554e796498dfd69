// Any token stream into the whole derive, which must answer with two implementations or an error.
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "animation_macros/tests/derive.hpp"
#include "macro_utils/tests/scratch_crate.hpp"

namespace {

constexpr std::string_view kOpeners[] = {"(", "{", "[", "«"};
constexpr std::string_view kClosers[] = {")", "}", "]", "»"};
// Single tokens, and a few phrases that chance would seldom put together.
constexpr std::string_view kWords[] = {
    "struct S", "enum S", "union S", "struct",    "pub",    "crate",      "in",     "where",
    "const",    "for",    "dyn",     "impl",      "fn",     "unsafe",     "extern", "mut",
    "as",       "use",    "async",   "move",      "if",     "else",       "let",    "break",
    "return",   "raw",    "true",    "self",      "$crate", "_",          "A",      "r#fn",
    "é",        "'a",     "'r#a",    "'b",        "'",      "1",          "\"C\"",  "<",
    ">",        ",",      ":",       "::",        ";",      "=",          "+",      "-",
    "->",       "&",      "*",       "?",         "!",      "#",          "~",      "|",
    ".",        "..",     "@",       "struct S<", ">;",     "const N: A", "A:",     "A =",
    "for<'a>",  "#[a]",   "«'a»"};

// A byte is a word, an opening delimiter, or the end of the innermost group. Its top bit says
// whether punctuation is joined to what follows.
std::string to_source(const uint8_t* data, size_t size) {
  std::string source;
  std::vector<std::string_view> closers;
  for (size_t i = 0; i < size; ++i) {
    const size_t choice = (data[i] & 0x7F) % (std::size(kWords) + 5);
    if (choice < 4) {
      source += kOpeners[choice];
      closers.push_back(kClosers[choice]);
    } else if (choice > 4) {
      source += kWords[choice - 5];
      if (data[i] < 0x80 || !std::ispunct(static_cast<unsigned char>(source.back()))) source += ' ';
    } else if (!closers.empty()) {
      source += closers.back();
      closers.pop_back();
    }
  }
  for (; !closers.empty(); closers.pop_back()) source += closers.back();
  return source;
}

bool is_compile_error(std::string_view tokens) {
  return tokens.starts_with("compile_error ! { \"") && tokens.ends_with("\" }");
}

// Both implementations, and both with the same parameters and for the same type.
bool is_implementations(const std::string& tokens) {
  const std::string event = "quarn_ecs :: event :: Event for ";
  const std::string body = "{ type Trigger < 'a";
  const size_t event_at = tokens.find(event), body_at = tokens.find(body);
  if (!tokens.starts_with("impl ") || event_at == tokens.npos || body_at == tokens.npos)
    return false;
  const size_t type_at = event_at + event.size();
  return tokens.substr(tokens.find_first_not_of('_', body_at + body.size())) ==
         " > = quarn_animation :: AnimationEventTrigger ; } " + tokens.substr(0, event_at) +
             "quarn_animation :: AnimationEvent for " + tokens.substr(type_at, body_at - type_at) +
             "{ }";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const quarn_macro_utils::test::ScratchCrate crate("");
  const std::string source = to_source(data, size);
  const auto outcome = quarn_animation_macros::test::derive(source);
  if (outcome.panic || !(is_compile_error(outcome.tokens) || is_implementations(outcome.tokens))) {
    std::cerr << source << "\nwas answered with\n"
              << outcome.panic.value_or(outcome.tokens) << "\n";
    std::abort();
  }
  return 0;
}
