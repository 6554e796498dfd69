/*
 * Checking and mending walk a text in the same way: one function sizes up what the bytes begin
 * with, and the walk drops that many. The size is at least one, so each walk ends; the function
 * must not be given an empty view.
 */
#include "platform/system/utf8.hpp"

namespace quarn::system {
namespace {

struct Sequence {
  size_t size;
  bool well_formed;
};

// The character, or else the maximal ill-formed sequence, that the bytes begin with.
Sequence first_sequence(std::string_view bytes) {
  const unsigned char lead = bytes.front();
  if (lead < 0x80) return {1, true};
  if (lead < 0xC2 || lead > 0xF4) return {1, false};

  // A narrower range for the second byte rules out overlong forms, surrogates and all that lies
  // beyond U+10FFFF.
  unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  const size_t size = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  for (size_t i = 1; i < size; ++i) {
    if (i == bytes.size()) return {i, false};
    const unsigned char byte = bytes[i];
    // The byte that does not fit is left out of the size, as it may begin a character: E2 82 2F
    // gives 2 and leaves the slash.
    if (byte < low || byte > high) return {i, false};
    low = 0x80;
    high = 0xBF;
  }
  return {size, true};
}

}  // namespace

bool is_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const Sequence sequence = first_sequence(bytes);
    if (!sequence.well_formed) return false;
    bytes.remove_prefix(sequence.size);
  }
  return true;
}

std::string to_utf8_lossy(std::string_view bytes) {
  std::string text;
  while (!bytes.empty()) {
    const Sequence sequence = first_sequence(bytes);
    if (sequence.well_formed) {
      text += bytes.substr(0, sequence.size);
    } else {
      append_utf8(text, U'\uFFFD');
    }
    bytes.remove_prefix(sequence.size);
  }
  return text;
}

void append_utf8(std::string& text, char32_t scalar) {
  constexpr unsigned char kLead[] = {0x00, 0xC0, 0xE0, 0xF0};
  int trailing = scalar < 0x80 ? 0 : scalar < 0x800 ? 1 : scalar < 0x10000 ? 2 : 3;
  // U+20AC has two trailing bytes: E0 | 2 gives E2, and the loop adds 82 and AC, six bits each.
  text += static_cast<char>(kLead[trailing] | scalar >> 6 * trailing);
  while (trailing-- > 0) text += static_cast<char>(0x80 | (scalar >> 6 * trailing & 0x3F));
}

}  // namespace quarn::system
