// Tokens and spans. They are valid only during the call in which they were made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarn::host {

enum class Kind : uint8_t { Ident, Punct, Literal, Group };

// `None` is invisible: such a group holds a fragment that a macro has substituted.
enum class Delimiter : uint8_t { Parenthesis, Brace, Bracket, None };

// Whether punctuation is joined to the token that follows, as in `::` and `'a`.
enum class Spacing : uint8_t { Alone, Joint };

// A token's index in the table that the host keeps for the length of a call.
using Handle = uint32_t;
inline constexpr Handle kNoHandle = UINT32_MAX;

// A place in the user's source: that of one of the host's tokens, or else the call site.
struct Span {
  Handle token = kNoHandle;
  bool closing_delimiter = false;  // The token is a group, and only its end is meant.

  static Span call_site() { return {}; }
};

struct Token;
using TokenStream = std::vector<Token>;

// A token tree. One that came from the host goes back as the very same token, with its span and
// hygiene; the host keeps a literal's text, and a group's contents until they are `open`ed.
struct Token {
  Kind kind;
  Delimiter delimiter = Delimiter::None;  // Of a group.
  Spacing spacing = Spacing::Alone;       // Of punctuation.
  Handle handle = kNoHandle;              // Of a token that came from the host.
  Span span = Span::call_site();
  // An identifier as written (`r#fn`, `$crate`), one punctuation character, or the value of a
  // literal made here, which is always a string.
  std::string text = {};
  TokenStream contents = {};  // Of a group made here, which is always in braces.
};

}  // namespace quarn::host
