/*
 * Consumes a text from the front, one word at a time, and throws at the first fault. Looking past
 * the end yields a NUL, which no rule here accepts, so the loops need few checks for the end.
 * Scalars are only checked and their values dropped; the names of keys are what is handed back. A
 * word may stop early and leave characters behind, which the caller's next expectation then
 * refuses.
 */
#include "platform/toml/scanner.hpp"

#include "platform/system/utf8.hpp"

namespace quarn::toml {
namespace {

// One above the worth of 'z', so that no base in use takes it for a digit.
constexpr int kNoDigit = 36;

// The worth of an ASCII digit or letter, in whichever base has it.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return kNoDigit;
}

bool is_digit(char c, int base = 10) { return digit_value(c) < base; }

bool is_bare_key_character(char c) { return digit_value(c) != kNoDigit || c == '-' || c == '_'; }

bool is_quote(char c) { return c == '"' || c == '\''; }

// The century rule makes 1900 a common year and 2000 a leap year. The month must already be known
// to lie in 1 to 12, as others would get 31 days.
uint32_t days_in_month(uint32_t year, uint32_t month) {
  const bool leap_year = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  if (month == 2) return leap_year ? 29 : 28;
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

}  // namespace

void Scanner::skip_blanks() {
  while (peek() == ' ' || peek() == '\t') take();
}

void Scanner::skip_blank_lines() {
  do {
    skip_blanks();
    skip_comment();
  } while (eat_newline());
}

void Scanner::end_of_line() {
  skip_blanks();
  skip_comment();
  require(at_end() || eat_newline());
}

std::string_view Scanner::key(std::string& decoded) {
  const char* const start = rest_.data();
  if (!is_quote(peek())) {
    require(is_bare_key_character(peek()));
    while (is_bare_key_character(peek())) take();
    return {start, rest_.data()};
  }
  std::string name = one_line_string(take());
  const std::string_view written(start + 1, rest_.data() - 1);
  // Without escapes the name equals what stands between the quotes, and the text itself can serve.
  // An escape always yields a character, so `decoded` is not empty when it is used; the parser
  // relies on that to know which names to store.
  if (name == written) return written;
  decoded = std::move(name);
  return decoded;
}

void Scanner::scalar() {
  if (eat("true") || eat("false")) return;
  // Tried before a single quote, or else `"""` would begin with an empty string.
  if (eat(R"(""")")) return multi_line_string('"');
  if (eat("'''")) return multi_line_string('\'');

  // What follows the leading digits tells the kinds apart: `1979-` begins a date, `07:` a time.
  // With no digits in front, a '-' is the sign of a number.
  size_t leading_digits = 0;
  while (is_digit(peek(leading_digits))) ++leading_digits;
  if (is_quote(peek())) {
    one_line_string(take());
  } else if (peek(leading_digits) == '-' && leading_digits > 0) {
    date_time();
  } else if (peek(leading_digits) == ':') {
    time();
  } else {
    number();
  }
}

char Scanner::take() {
  require(!at_end());
  const char c = rest_.front();
  rest_.remove_prefix(1);
  return c;
}

bool Scanner::eat_any_of(std::string_view characters) {
  if (characters.find(peek()) == characters.npos) return false;
  take();
  return true;
}

bool Scanner::eat_newline() { return eat("\n") || eat("\r\n"); }

// Stops before the newline. A carriage return without a line feed is not one, and is refused as a
// control character.
void Scanner::skip_comment() {
  if (!eat("#")) return;
  while (!at_end() && peek() != '\n' && !rest_.starts_with("\r\n")) text_character();
}

// One byte of a comment or a string, where the tab is the only control character allowed.
char Scanner::text_character() {
  // Unsigned, so that the bytes of non-ASCII characters count as 0x80 and above rather than as
  // negative.
  const unsigned char c = take();
  require(c == '\t' || (c >= 0x20 && c != 0x7F));
  return static_cast<char>(c);
}

std::string Scanner::one_line_string(char quote) {
  std::string content;
  // An unclosed string ends in a throw: a newline is a forbidden character, and at the end of the
  // text nothing is left to take.
  while (peek() != quote) {
    if (quote == '"' && eat("\\")) {
      system::append_utf8(content, escape());
    } else {
      content += text_character();
    }
  }
  take();
  return content;
}

void Scanner::multi_line_string(char quote) {
  while (peek() != quote || peek(1) != quote || peek(2) != quote) {
    if (quote == '"' && eat("\\")) {
      if (peek() > ' ') {
        escape();
      } else {  // A backslash that ends its line.
        skip_blanks();
        require(eat_newline());
      }
    } else if (!eat_newline()) {
      text_character();
    }
  }
  // The content may end in one or two quotes, just before the closing three.
  for (int quotes = 0; quotes < 5 && peek() == quote; ++quotes) take();
}

char32_t Scanner::escape() {
  const auto scalar_value = [&](int digits) {
    const uint32_t code = fixed_digits(digits, 16);
    require(code < 0xD800 || (code > 0xDFFF && code <= 0x10FFFF));
    return code;
  };
  switch (take()) {
    case 'b': return '\b';
    case 't': return '\t';
    case 'n': return '\n';
    case 'f': return '\f';
    case 'r': return '\r';
    case 'e': return '\x1B';
    case '"': return '"';
    case '\\': return '\\';
    // The digits name a character, not a byte: `\xE9` becomes the two bytes C3 A9.
    case 'x': return scalar_value(2);
    case 'u': return scalar_value(4);
    case 'U': return scalar_value(8);
    default: throw Invalid{};
  }
}

void Scanner::number() {
  constexpr uint64_t kMax = INT64_MAX;
  // Tested before the sign, so `-0x1` is read as `-0` with an `x1` left over.
  if (eat("0x")) return require(digits(16) <= kMax);
  if (eat("0o")) return require(digits(8) <= kMax);
  if (eat("0b")) return require(digits(2) <= kMax);

  const bool negative = peek() == '-';
  eat_any_of("+-");
  if (eat("inf") || eat("nan")) return;

  // A leading zero stands alone: a digit behind it is left over, which no context allows.
  const uint64_t magnitude = eat("0") ? 0 : digits(10);
  const bool has_fraction = eat(".");
  if (has_fraction) digits(10);
  if (eat_any_of("eE")) {
    eat_any_of("+-");
    digits(10);
  } else if (!has_fraction) {
    // Only integers are limited. The negative side reaches one further: 9223372036854775808 needs
    // its minus.
    require(magnitude <= (negative ? kMax + 1 : kMax));
  }
}

// Digits with single underscores between them. Their value saturates.
uint64_t Scanner::digits(int base) {
  // Were it to wrap, 18446744073709551617 would pass as 1. Each underscore leads back to a
  // required digit, which refuses `1_` and `1__0`.
  uint64_t value = 0;
  do {
    const uint32_t digit = fixed_digits(1, base);
    value = value > (UINT64_MAX - digit) / base ? UINT64_MAX : value * base + digit;
  } while (eat("_") || is_digit(peek(), base));
  return value;
}

// Eight hexadecimal digits are the most that is asked for, and just fit into 32 bits.
uint32_t Scanner::fixed_digits(int count, int base) {
  uint32_t value = 0;
  while (count-- > 0) {
    require(is_digit(peek(), base));
    value = value * base + digit_value(take());
  }
  return value;
}

void Scanner::date_time() {
  date();
  // A blank joins a date to a time only if a digit follows. In `1979-05-27 ]` the date ends before
  // the blank.
  if (!is_digit(peek(1)) || !eat_any_of("Tt ")) return;
  time();
  if (!eat_any_of("Zz") && eat_any_of("+-")) hour_and_minute();
}

void Scanner::date() {
  const uint32_t year = fixed_digits(4, 10);
  expect("-");
  const uint32_t month = fixed_digits(2, 10);
  expect("-");
  const uint32_t day = fixed_digits(2, 10);
  require(month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month));
}

void Scanner::time() {
  hour_and_minute();
  // Seconds may be missing, but a fraction needs them: `07:32.5` leaves `.5` behind.
  if (!eat(":")) return;
  require(fixed_digits(2, 10) <= 60);  // The 60th is a leap second.
  if (!eat(".")) return;
  require(is_digit(peek()));
  while (is_digit(peek())) take();
}

void Scanner::hour_and_minute() {
  require(fixed_digits(2, 10) <= 23);
  expect(":");
  require(fixed_digits(2, 10) <= 59);
}

}  // namespace quarn::toml
