// The words of TOML: blanks, comments, keys, strings, numbers, dates and times.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quarn::toml {

// Thrown at the first fault in a document. It says no more, since nobody is shown more.
struct Invalid {};

// Throws `Invalid` unless the condition holds.
inline void require(bool condition) {
  if (!condition) throw Invalid{};
}

// Reads a UTF-8 text from left to right.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : rest_(text) {}

  bool at_end() const { return rest_.empty(); }

  // Takes the text if it comes next.
  bool eat(std::string_view text) {
    if (!rest_.starts_with(text)) return false;
    rest_.remove_prefix(text.size());
    return true;
  }

  // Takes the text, which must come next.
  void expect(std::string_view text) { require(eat(text)); }

  // Skips spaces and tabs.
  void skip_blanks();

  // Skips spaces, tabs, comments and newlines.
  void skip_blank_lines();

  // Takes the rest of the line, which may hold only blanks and a comment.
  void end_of_line();

  // Takes one part of a key and returns its name: a piece of the text if it holds no escapes, and
  // otherwise a view of `decoded`, which this fills.
  std::string_view key(std::string& decoded);

  // Takes a string, a number, a boolean, a date or a time.
  void scalar();

 private:
  char peek(size_t ahead = 0) const { return ahead < rest_.size() ? rest_[ahead] : '\0'; }
  char take();
  bool eat_any_of(std::string_view characters);
  bool eat_newline();
  void skip_comment();
  char text_character();

  std::string one_line_string(char quote);
  void multi_line_string(char quote);
  char32_t escape();

  void number();
  uint64_t digits(int base);
  uint32_t fixed_digits(int count, int base);

  void date_time();
  void date();
  void time();
  void hour_and_minute();

  std::string_view rest_;
};

}  // namespace quarn::toml
