// A position in one level of tokens, and the error of a parse that cannot go on from there.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/host/token.hpp"

namespace quarn::syntax {

using host::Delimiter;
using host::Span;
using host::Token;
using host::TokenStream;

// Thrown by a parse that fails: what was expected, and at which token.
struct Error {
  std::string message;
  Span span;
};

// Borrows its tokens; copy it to look ahead or to mark a place. `at` tests what comes next, or
// some tokens `ahead` of that; `eat` takes it if it is there; `expect` takes it or throws an
// `Error`.
//
// A word is a keyword or an operator. Operators come one character to a token, so `>` is also the
// first half of `>>` and of `>=`, just as angle brackets need it.
class Cursor {
 public:
  // `end` is where an error points once the tokens have run out.
  explicit Cursor(const TokenStream& tokens, Span end = Span::call_site())
      : next_(tokens.data()), end_(next_ + tokens.size()), end_span_(end) {}
  explicit Cursor(TokenStream&&, Span = {}) = delete;

  size_t remaining() const { return end_ - next_; }
  bool at_end() const { return next_ == end_; }
  bool at(host::Kind kind, size_t ahead = 0) const {
    return ahead < remaining() && next_[ahead].kind == kind;
  }
  bool at(Delimiter delimiter, size_t ahead = 0) const {
    return at(host::Kind::Group, ahead) && next_[ahead].delimiter == delimiter;
  }
  bool at(std::string_view word, size_t ahead = 0) const {
    // Most tests fail, and the first character shows that without a call.
    return ahead < remaining() && next_[ahead].text[0] == word[0] && length_of(word, ahead) > 0;
  }
  bool at_any(std::initializer_list<std::string_view> words) const;
  // An identifier that is no keyword, in one edition at least.
  bool at_name() const;
  // A lifetime, written out or substituted by a macro.
  bool at_lifetime() const;

  // The cursor one token on, if there is one.
  Cursor ahead() const;

  bool eat(host::Kind kind) { return skip(at(kind)); }
  bool eat(Delimiter delimiter) { return skip(at(delimiter)); }
  bool eat(std::string_view word) { return at(word) && skip(length_of(word)); }
  // Takes the first of the words that is there.
  bool eat_any(std::initializer_list<std::string_view> words);
  bool eat_lifetime();

  void expect(std::string_view word);
  const Token& expect(Delimiter delimiter);
  const Token& expect_name();

  // The next token, which must be there; `take` also moves past it.
  const Token& peek() const { return *next_; }
  const Token& take() { return *next_++; }

  // The tokens taken since the cursor stood at `start`.
  TokenStream since(const Cursor& start) const;

  // Throws the error "expected ..." at the next token.
  [[noreturn]] void fail(std::string_view expected) const;

  // Counts one level of the parser's recursion while it lives, and fails before the stack does.
  class Nesting {
   public:
    // Far beyond real code, and well within a megabyte of the host's stack.
    static constexpr int kLimit = 1024;

    explicit Nesting(Cursor& in) : in_(in) {
      if (++in_.depth_ > kLimit) in_.fail("a type that is nested less deeply");
    }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    ~Nesting() { --in_.depth_; }

   private:
    Cursor& in_;
  };

 private:
  // How many tokens the word takes up: none if it is not there.
  size_t length_of(std::string_view word, size_t ahead = 0) const;

  bool skip(size_t count) {
    next_ += count;
    return count > 0;
  }

  const Token* next_;
  const Token* end_;
  Span end_span_;
  int depth_ = 0;
};

// What an invisible group holds, through as many of them as macros have wrapped around it.
TokenStream open_fragment(const Token& group);

// The span of a group's closing delimiter.
inline Span end_of(const Token& group) { return {group.handle, true}; }

}  // namespace quarn::syntax
