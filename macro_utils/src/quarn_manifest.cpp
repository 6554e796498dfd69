#include "macro_utils/src/quarn_manifest.hpp"

#include <cstdlib>
#include <map>

#include "platform/system/path.hpp"

namespace quarn_macro_utils::quarn_manifest {
namespace {

constexpr std::string_view kUmbrella = "quarn";
constexpr std::string_view kUmbrellaPrefix = "quarn_";

// The manifests that this process has read. Being in a union, the map is never destroyed: one
// thread may exit the process while another is still deriving.
struct Cache {
  Cache() : entries() {}
  ~Cache() {}

  system::RwLock lock;
  union {
    std::map<std::string, QuarnManifest, system::PathOrder> entries;
  };
};

Cache MANIFESTS;

std::string underscored(std::string_view name) {
  std::string text(name);
  for (char& c : text) {
    if (c == '-') c = '_';
  }
  return text;
}

// `::quarn::ecs` for "quarn_ecs", and `::quarn` for a name without the prefix.
syntax::Path umbrella_path(std::string_view underscored_name) {
  auto path = QuarnManifest::parse_str<syntax::Path>(std::string("::").append(kUmbrella));
  if (underscored_name.starts_with(kUmbrellaPrefix)) {
    const std::string_view rest = underscored_name.substr(kUmbrellaPrefix.size());
    path.push(QuarnManifest::parse_str<syntax::PathSegment>(rest));
  }
  return path;
}

}  // namespace

const QuarnManifest& QuarnManifest::borrow(std::optional<system::RwGuard>& guard) {
  const std::string path = get_manifest_path();
  const auto time_or_error = get_manifest_modified_time(path);
  if (const auto* error = std::get_if<system::IoError>(&time_or_error)) {
    host::panic("The Cargo.toml should have a modified time: " + system::describe(*error));
  }
  const auto time = std::get<system::FileTime>(time_or_error);

  guard.emplace(MANIFESTS.lock, system::RwGuard::Access::Read);
  const auto cached = MANIFESTS.entries.find(path);
  if (cached != MANIFESTS.entries.end() && cached->second.modified_time == time) {
    return cached->second;
  }
  guard.reset();

  // Nobody waits while the file is read. If another call stores its reading meanwhile, this one
  // replaces it; should that leave the older of the two, the next call sees it by the time.
  QuarnManifest fresh{read_manifest(path), time};
  std::string key = path;  // Nor while the key is allocated.
  guard.emplace(MANIFESTS.lock, system::RwGuard::Access::Write);
  const auto stored = MANIFESTS.entries.insert_or_assign(std::move(key), std::move(fresh)).first;
  guard->downgrade();
  return stored->second;
}

syntax::Path QuarnManifest::get_path(std::string_view name) const {
  if (std::optional<syntax::Path> path = maybe_get_path(name)) return std::move(*path);
  return parse_str<syntax::Path>(underscored(name));
}

std::optional<syntax::Path> QuarnManifest::maybe_get_path(std::string_view name) const {
  const std::string underscored_name = underscored(name);
  for (const std::string_view table : {"dependencies", "dev-dependencies"}) {
    const toml::Item* dependencies = manifest.root().get(table);
    if (!dependencies) continue;
    if (dependencies->get(name)) return parse_str<syntax::Path>(underscored_name);
    if (dependencies->get(kUmbrella)) return umbrella_path(underscored_name);
  }
  return std::nullopt;
}

std::string QuarnManifest::get_manifest_path() {
  const char* directory = std::getenv("CARGO_MANIFEST_DIR");
  if (!directory) host::panic("CARGO_MANIFEST_DIR is not defined.");
  std::string path = system::join(directory, "Cargo.toml");
  if (!system::exists(path)) {
    host::panic("Cargo manifest does not exist at path " + system::display(path));
  }
  return path;
}

std::variant<system::FileTime, system::IoError> QuarnManifest::get_manifest_modified_time(
    const std::string& path) {
  return system::modified_time(path);
}

toml::Document QuarnManifest::read_manifest(const std::string& path) {
  std::optional<std::string> text = system::read_to_string(path);
  if (!text) host::panic("Unable to read cargo manifest: " + system::display(path));
  text->shrink_to_fit();  // The cache keeps it for as long as the process runs.

  std::optional<toml::Document> document = toml::Document::parse(std::move(*text));
  if (!document) host::panic("Failed to parse cargo manifest: " + system::display(path));
  return std::move(*document);
}

}  // namespace quarn_macro_utils::quarn_manifest
