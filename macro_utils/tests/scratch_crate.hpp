// A temporary directory that is the crate being compiled.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quarn_macro_utils::test {

class ScratchCrate {
 public:
  ScratchCrate() : directory_(std::filesystem::temp_directory_path() / "quarn-XXXXXX") {
    if (!mkdtemp(directory_.data())) throw std::runtime_error("cannot make " + directory_);
    select();
  }
  explicit ScratchCrate(std::string_view manifest) : ScratchCrate() { write(manifest); }
  ScratchCrate(const ScratchCrate&) = delete;
  ~ScratchCrate() { std::filesystem::remove_all(directory_); }

  const std::string& directory() const { return directory_; }
  std::string manifest_path() const { return directory_ + "/Cargo.toml"; }

  // Points CARGO_MANIFEST_DIR at the directory, with the suffix behind it.
  void select(const std::string& suffix = "") const {
    setenv("CARGO_MANIFEST_DIR", (directory_ + suffix).c_str(), 1);
  }

  // Replaces the manifest, text and modification time in one step.
  void write(std::string_view manifest, timespec time = {1000, 0}) const {
    const std::string draft = directory_ + "/draft";
    std::ofstream(draft, std::ios::binary) << manifest;
    const timespec times[] = {time, time};
    if (utimensat(AT_FDCWD, draft.c_str(), times, 0) != 0) throw std::runtime_error("utimensat");
    std::filesystem::rename(draft, manifest_path());
  }

 private:
  std::string directory_;
};

}  // namespace quarn_macro_utils::test
