// UTF-8: checking it, mending it and writing it.
#pragma once

#include <string>
#include <string_view>

namespace quarn::system {

// Whether the bytes are well-formed UTF-8.
bool is_utf8(std::string_view bytes);

// The bytes as text, with one U+FFFD for each maximal ill-formed sequence.
std::string to_utf8_lossy(std::string_view bytes);

// Appends the encoding of a Unicode scalar value.
void append_utf8(std::string& text, char32_t scalar);

}  // namespace quarn::system
