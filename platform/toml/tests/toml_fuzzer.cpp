// Any bytes into the TOML reader.
#include <cstdint>
#include <cstdlib>

#include "platform/toml/document.hpp"

using quarn::toml::Document;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(data, data + size);
  if (!Document::parse(text)) return 0;

  // What was valid must stay so, and readable, with a table behind it that it cannot have itself.
  const std::string name(size + 1, 'k');
  const auto longer = Document::parse(text + "\n[" + name + "]\nkey = 1");
  if (!longer || !longer->root().get(name)->get("key")) std::abort();
  return 0;
}
