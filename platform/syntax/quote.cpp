/*
 * Puts words, tokens and whole streams at the end of a token stream; `quote` calls these overloads
 * piece by piece, and `to_compile_error` uses it to turn an error into code.
 */
#include "platform/syntax/quote.hpp"

namespace quarn::syntax {
namespace {

bool begins_identifier(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace

void append(TokenStream& out, std::string_view word) {
  // `::` becomes a joint `:` and an alone `:`, and `'a` a joint `'` before the identifier `a`.
  for (; !word.empty() && !begins_identifier(word.front()); word.remove_prefix(1)) {
    out.push_back({.kind = host::Kind::Punct,
                   .spacing = word.size() > 1 ? host::Spacing::Joint : host::Spacing::Alone,
                   .text = {word.front()}});
  }
  if (!word.empty()) out.push_back({.kind = host::Kind::Ident, .text = std::string(word)});
}

void append(TokenStream& out, const Token& token) { out.push_back(token); }

void append(TokenStream& out, const TokenStream& tokens) {
  for (const Token& token : tokens) append(out, token);
}

TokenStream to_compile_error(const Error& error) {
  // No `::core::` before the name: under a span of the 2015 edition that would not resolve.
  const Token message{.kind = host::Kind::Literal, .span = error.span, .text = error.message};
  TokenStream out = quote("compile_error", "!", braces(message));
  // This reaches the outer tokens only; the message inside the braces got its span above.
  for (Token& token : out) token.span = error.span;
  return out;
}

}  // namespace quarn::syntax
