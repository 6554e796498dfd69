// File-system paths: the operating system's bytes, which need not be UTF-8, never normalised.
#pragma once

#include <string>
#include <string_view>

namespace quarn::system {

// The path of a file in a directory. The empty directory is the current one.
std::string join(std::string_view directory, std::string_view file_name);

// The path as a message shows it.
std::string display(std::string_view path);

// Orders paths by component, so `a//./b` is `a/b`; `a/x/../b` and `./a/b` are not.
struct PathOrder {
  bool operator()(std::string_view left, std::string_view right) const;
};

}  // namespace quarn::system
