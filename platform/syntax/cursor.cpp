/*
 * Recognizes words, names and lifetimes at a cursor and moves it past them. Tests and a failed
 * `eat` leave the cursor where it was, while a failed `expect` throws through `fail`. Operators
 * are matched one punctuation token at a time, and looking into a macro's fragment asks the host
 * for its contents, which needs a running call.
 */
#include "platform/syntax/cursor.hpp"

#include "platform/host/connection.hpp"

namespace quarn::syntax {
namespace {

// What no edition allows as a name, by length. A macro call does not say which edition its tokens
// are in, so `async`, `await`, `dyn`, `gen` and `try` are not among them.
constexpr std::string_view kReserved[] = {
    "",
    "_",
    "as do fn if in",
    "box for let mod mut pub ref use",
    "Self else enum impl loop move priv self true type",
    "break const crate false final macro match super trait where while yield",
    "$crate become extern return static struct typeof unsafe",
    "unsized virtual",
    "abstract continue override",
};

// Blanks part the words of one length, so an identifier of that length can only match a whole one:
// `fn` is sought in `as do fn if in`. The raw `r#fn` is sought among the words of four and not
// found, so it can be a name.
bool is_reserved(std::string_view ident) {
  return ident.size() < std::size(kReserved) && kReserved[ident.size()].find(ident) != ident.npos;
}

bool at_written_lifetime(const Cursor& in) { return in.at("'") && in.at(host::Kind::Ident, 1); }

}  // namespace

bool Cursor::at_any(std::initializer_list<std::string_view> words) const {
  return Cursor(*this).eat_any(words);
}

bool Cursor::at_name() const { return at(host::Kind::Ident) && !is_reserved(next_->text); }

bool Cursor::at_lifetime() const {
  if (!at(Delimiter::None)) return at_written_lifetime(*this);
  const TokenStream fragment = open_fragment(*next_);
  return fragment.size() == 2 && at_written_lifetime(Cursor(fragment));
}

Cursor Cursor::ahead() const {
  Cursor cursor = *this;
  cursor.skip(!at_end());
  return cursor;
}

// The first match wins, so a longer operator must be listed before its own beginning: `..=` before
// `..`.
bool Cursor::eat_any(std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) {
    if (eat(word)) return true;
  }
  return false;
}

// A substituted lifetime is one group; a written one is a quote and an identifier.
bool Cursor::eat_lifetime() { return at_lifetime() && skip(at(Delimiter::None) ? 1 : 2); }

void Cursor::expect(std::string_view word) {
  if (!eat(word)) fail(std::string("`").append(word).append("`"));
}

const Token& Cursor::expect(Delimiter delimiter) {
  constexpr std::string_view kOpeners[] = {"`(`", "`{`", "`[`", "a macro fragment"};
  if (!at(delimiter)) fail(kOpeners[static_cast<int>(delimiter)]);
  return take();
}

const Token& Cursor::expect_name() {
  if (!at_name()) fail("an identifier");
  return take();
}

TokenStream Cursor::since(const Cursor& start) const { return TokenStream(start.next_, next_); }

void Cursor::fail(std::string_view expected) const {
  std::string message = at_end() ? "unexpected end of input, expected " : "expected ";
  throw Error{message.append(expected), at_end() ? end_span_ : next_->span};
}

size_t Cursor::length_of(std::string_view word, size_t ahead) const {
  if (at(host::Kind::Ident, ahead)) return next_[ahead].text == word ? 1 : 0;
  for (size_t i = 0; i < word.size(); ++i) {
    if (!at(host::Kind::Punct, ahead + i)) return 0;
    const Token& punct = next_[ahead + i];
    if (punct.text.front() != word[i]) return 0;
    // Each character but the last must be joined to the next: `> =` is not `>=`, yet `>` matches
    // the start of `>>`.
    if (i + 1 < word.size() && punct.spacing != host::Spacing::Joint) return 0;
  }
  return word.size();
}

TokenStream open_fragment(const Token& group) {
  // Unwraps while an invisible group is all there is: `««a»»` gives `a`, but `««a» b»` keeps its
  // inner group.
  TokenStream tokens = host::open(group);
  while (tokens.size() == 1 && Cursor(tokens).at(Delimiter::None)) tokens = host::open(tokens[0]);
  return tokens;
}

}  // namespace quarn::syntax
