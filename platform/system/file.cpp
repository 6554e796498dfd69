/*
 * Answers questions about files through POSIX calls on a path. A read passes from a descriptor
 * that lives for a single statement, through a byte buffer, to a UTF-8 check. Only the
 * modification time says why it failed; the other queries fold their failures into false or
 * nothing.
 */
#include "platform/system/file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <system_error>

#include "platform/system/utf8.hpp"

namespace quarn::system {
namespace {

class OpenFile {
 public:
  explicit OpenFile(const std::string& path) {
    do {
      // A signal can interrupt the call before it yields a descriptor, hence the retry. After
      // other failures the descriptor stays negative, which `read_all` and the destructor both
      // test.
      descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (descriptor_ < 0 && errno == EINTR);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  std::optional<std::string> read_all() const {
    struct stat status;
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0) return std::nullopt;

    std::string bytes;
    bytes.reserve(status.st_size);  // Only a hint: the file may be changing.
    char block[4096];
    // Zero bytes mean the end of the file. A failed read other than an interrupted one discards
    // what was gathered, so no caller gets half a file.
    while (const ssize_t count = ::read(descriptor_, block, sizeof block)) {
      if (count > 0) {
        bytes.append(block, count);
      } else if (errno != EINTR) {
        return std::nullopt;
      }
    }
    return bytes;
  }

 private:
  int descriptor_;
};

}  // namespace

std::string describe(const IoError& error) {
  const std::string head = error.kind == IoError::Kind::Os
                               ? "Os { code: " + std::to_string(error.code)
                               : "Error { kind: InvalidData";
  return head + ", message: \"" + to_utf8_lossy(error.message) + "\" }";
}

bool exists(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0;
}

std::variant<FileTime, IoError> modified_time(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) {
    // Kept at once, since later calls may overwrite `errno`.
    const int code = errno;
    return IoError{IoError::Kind::Os, code, std::generic_category().message(code)};
  }
  const timespec time = status.st_mtim;
  if (time.tv_nsec < 0 || time.tv_nsec > 999'999'999) {
    return IoError{IoError::Kind::InvalidData, 0, "invalid timestamp"};
  }
  return FileTime{time.tv_sec, static_cast<uint32_t>(time.tv_nsec)};
}

std::optional<std::string> read_to_string(const std::string& path) {
  try {
    // The temporary closes its descriptor when this statement ends, also if reading throws.
    std::optional<std::string> bytes = OpenFile(path).read_all();
    if (!bytes || !is_utf8(*bytes)) return std::nullopt;
    return bytes;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace quarn::system
