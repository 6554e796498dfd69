// The manifest of the crate being compiled, and the paths under which that crate reaches the
// crates of the family.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/host/connection.hpp"
#include "platform/host/panic.hpp"
#include "platform/syntax/path.hpp"
#include "platform/system/file.hpp"
#include "platform/system/rw_lock.hpp"
#include "platform/toml/document.hpp"

namespace quarn_macro_utils::quarn_manifest {

namespace host = quarn::host;
namespace syntax = quarn::syntax;
namespace system = quarn::system;
namespace toml = quarn::toml;

struct QuarnManifest {
  toml::Document manifest;
  system::FileTime modified_time;  // As it was just before the file was read.

  // Lends the closure the cached manifest, read anew if the file's modification time has changed,
  // and returns the closure's result. The closure runs under the cache's read lock: it must not
  // call `shared`, and its result must not refer into the manifest.
  template <typename Closure>
  static auto shared(Closure&& closure) {
    std::optional<system::RwGuard> guard;
    return closure(borrow(guard));
  }

  // The path of the crate with this name: what `maybe_get_path` finds, or else the bare name.
  syntax::Path get_path(std::string_view name) const;

  // The path of the crate with this name, if it or the umbrella crate is a dependency.
  std::optional<syntax::Path> maybe_get_path(std::string_view name) const;

  // The text as a `syntax::Path` or a `syntax::PathSegment`; nothing if it is none.
  template <typename Node>
  static std::optional<Node> try_parse_str(std::string_view text) {
    const std::optional<host::TokenStream> tokens = host::lex(text);
    if (!tokens) return std::nullopt;
    try {
      return Node::parse(*tokens);
    } catch (const syntax::Error&) {
      return std::nullopt;
    }
  }

  // Like `try_parse_str`, but panics, in the words that Rust's users know.
  template <typename Node>
  static Node parse_str(std::string_view text) {
    std::optional<Node> node = try_parse_str<Node>(text);
    if (!node) host::panic("called `Option::unwrap()` on a `None` value");
    return std::move(*node);
  }

  // Where the manifest is. Panics if cargo has not said, or if nothing is there.
  static std::string get_manifest_path();

  // When the file was last modified.
  static std::variant<system::FileTime, system::IoError> get_manifest_modified_time(
      const std::string& path);

  // The file, parsed. Panics if it cannot be read or is not TOML.
  static toml::Document read_manifest(const std::string& path);

 private:
  // The cache's current entry, which stays valid under the read access left in `guard`.
  static const QuarnManifest& borrow(std::optional<system::RwGuard>& guard);
};

}  // namespace quarn_macro_utils::quarn_manifest
