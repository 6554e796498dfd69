// All that is asked of the file system. Symbolic links are followed throughout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace quarn::system {

struct FileTime {
  int64_t seconds;
  uint32_t nanoseconds;

  bool operator==(const FileTime&) const = default;
};

struct IoError {
  enum class Kind { Os, InvalidData };

  Kind kind;
  int code;  // The `errno` of an error of the kind `Os`.
  std::string message;
};

// A description for debugging: the error's code, or its kind if it has none, and its text.
std::string describe(const IoError& error);

// Whether the path's metadata can be read.
bool exists(const std::string& path);

// When the file was last modified.
std::variant<FileTime, IoError> modified_time(const std::string& path);

// The whole file; nothing if it cannot be read, does not fit into memory or is not UTF-8.
std::optional<std::string> read_to_string(const std::string& path);

}  // namespace quarn::system
