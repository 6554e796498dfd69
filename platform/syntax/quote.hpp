// The token builder. Every token that it makes has the call-site span.
#pragma once

#include <string_view>

#include "platform/syntax/cursor.hpp"
#include "platform/syntax/path.hpp"

namespace quarn::syntax {

// Appends one word: an identifier ("impl"), a lifetime ("'a") or an operator ("::").
void append(TokenStream& out, std::string_view word);

// These append tokens that exist already, with the spans that they have.
void append(TokenStream& out, const Token& token);
void append(TokenStream& out, const TokenStream& tokens);
inline void append(TokenStream& out, const Path& path) { append(out, path.tokens); }

// The pieces, one after another: `quote("impl", path, "for", name, braces())`.
template <typename... Pieces>
TokenStream quote(const Pieces&... pieces) {
  TokenStream out;
  out.reserve(4 * sizeof...(pieces));  // A guess that spares most of the growing.
  (append(out, pieces), ...);
  return out;
}

// The pieces in a brace-delimited group.
template <typename... Pieces>
Token braces(const Pieces&... pieces) {
  return {.kind = host::Kind::Group, .delimiter = Delimiter::Brace, .contents = quote(pieces...)};
}

// `compile_error! { "message" }`, which has the error's span, for the compiler to report it there.
TokenStream to_compile_error(const Error& error);

}  // namespace quarn::syntax
