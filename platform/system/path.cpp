#include "platform/system/path.hpp"

#include "platform/system/utf8.hpp"

namespace quarn::system {
namespace {

// Takes the first component off a path that is not empty, along with the separators and the "."
// components behind it. The root is an empty component.
std::string_view take_component(std::string_view& path) {
  const std::string_view component = path.substr(0, path.find('/'));
  path.remove_prefix(component.size());
  while (path.starts_with('/') || path.starts_with("./") || path == ".") path.remove_prefix(1);
  return component;
}

}  // namespace

std::string join(std::string_view directory, std::string_view file_name) {
  std::string path(directory);
  if (!path.empty() && !path.ends_with('/')) path += '/';
  path += file_name;
  return path;
}

std::string display(std::string_view path) { return to_utf8_lossy(path); }

bool PathOrder::operator()(std::string_view left, std::string_view right) const {
  while (!left.empty() && !right.empty()) {
    const int order = take_component(left).compare(take_component(right));
    if (order != 0) return order < 0;
  }
  return !right.empty();
}

}  // namespace quarn::system
