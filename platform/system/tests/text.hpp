// Making and comparing the texts of tests.
#pragma once

#include <string>
#include <string_view>

namespace quarn::system::test {

inline std::string repeated(std::string_view text, int times) {
  std::string out;
  while (times-- > 0) out += text;
  return out;
}

// The text without its blanks, to compare tokens whatever their spacing.
inline std::string squeezed(std::string text) {
  std::erase(text, ' ');
  return text;
}

}  // namespace quarn::system::test
