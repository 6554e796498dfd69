/*
 * Checks how crate names resolve to paths, and how manifests are found, read and cached, against
 * real files whose text and modification time the tests choose. `resolve` takes a name through
 * `shared` and `get_path` in the in-process host and gives back the path or the panic's message as
 * one string. The cache lives as long as the process and is keyed by path, so tests work in
 * scratch directories of their own. `CARGO_MANIFEST_DIR` is shared too: the scratch crate made or
 * selected last is the one that counts.
 */
#include "macro_utils/src/quarn_manifest.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "macro_utils/tests/scratch_crate.hpp"
#include "platform/host/tests/test_host.hpp"
#include "platform/system/tests/deadline.hpp"
#include "platform/system/tests/text.hpp"

// Lets a test act between two looks at a file, and see or change what a look found.
thread_local std::function<void(struct stat&)> after_stat;

// Takes the place of the C library's `stat` in this program. It asks `fstatat`, since a call to
// `stat` would come back here. The hook runs only after a success, and only on the thread that set
// it.
extern "C" int stat(const char* path, struct stat* status) noexcept {
  const int result = fstatat(AT_FDCWD, path, status, 0);
  if (result == 0 && after_stat) after_stat(*status);
  return result;
}

namespace quarn_macro_utils::quarn_manifest {
namespace {

namespace fs = std::filesystem;
using system::test::Deadline;
using test::ScratchCrate;

constexpr std::string_view kUnwrap = "called `Option::unwrap()` on a `None` value";
constexpr std::string_view kOwn = "dependencies.quarn_ecs = '1'";
constexpr std::string_view kUmbrella = "dependencies.quarn = '1'";

// The tokens that the function makes, or the message of its panic.
std::string result_of(const std::function<host::TokenStream()>& function) {
  const auto outcome = host::test::run([&](host::TokenStream) { return function(); });
  return outcome.panic.value_or(system::test::squeezed(outcome.tokens));
}

// The path is made inside a host call because `get_path` lexes its text through the host.
std::string resolve(std::string_view name = "quarn_ecs") {
  return result_of([&] {
    return QuarnManifest::shared([&](const QuarnManifest& m) { return m.get_path(name).tokens; });
  });
}

TEST(Resolution, FollowsTheDependencyTables) {
  // The 1000 filler lines put 10,000 bytes before the key, so a reading that stops early would
  // miss it.
  const std::string long_manifest = system::test::repeated("# Filler.\n", 1000).append(kUmbrella);
  // With the umbrella, the part after `quarn_` must be one segment: `quarn_` leaves nothing and
  // `quarn_ecs::x` leaves `ecs::x`, so both panic. `quarnish` lacks the prefix and gives the
  // umbrella alone. Without the umbrella the whole name is parsed as a path, so `quarn_ecs::x`
  // passes.
  const struct {
    std::string_view manifest, name, path;
  } cases[] = {
      {"", "quarn_ecs", "quarn_ecs"},
      {kOwn, "quarn_ecs", "quarn_ecs"},
      {kUmbrella, "quarn_ecs", "::quarn::ecs"},
      {long_manifest, "quarn_ecs", "::quarn::ecs"},
      // The own key before the umbrella's, and all of one table before the other.
      {"[dependencies]\nquarn = '1'\nquarn_ecs = '1'", "quarn_ecs", "quarn_ecs"},
      {"dependencies.quarn = 1\ndev-dependencies.quarn_ecs = 1", "quarn_ecs", "::quarn::ecs"},
      {"dependencies.quarn_ecs = 1\ndev-dependencies.quarn = 1", "quarn_ecs", "quarn_ecs"},
      {"dependencies.other = 1\ndev-dependencies.quarn = 1", "quarn_ecs", "::quarn::ecs"},
      {"dev-dependencies = { quarn = 1, quarn_ecs = 1 }", "quarn_ecs", "quarn_ecs"},
      // Ways to write a key, and entries that hold none.
      {"[dependencies.'quarn']", "quarn_ecs", "::quarn::ecs"},
      {"dependencies = { quarn.workspace = true }", "quarn_ecs", "::quarn::ecs"},
      {"dependencies = 'quarn_ecs'\ndev-dependencies.quarn = 1", "quarn_ecs", "::quarn::ecs"},
      {"[[dependencies]]\nquarn = 1", "quarn_ecs", "quarn_ecs"},
      // What is not looked at.
      {"dependencies.engine.package = 'quarn'", "quarn_ecs", "quarn_ecs"},
      {"build-dependencies.quarn = 1\nworkspace.dependencies.quarn = 1\n"
       "target.x.dependencies.quarn = 1\ndev_dependencies.quarn = 1",
       "quarn_ecs", "quarn_ecs"},
      // Dashes count in keys, but not in paths.
      {"dependencies = { quarn-ecs = 1, quarn = 1 }", "quarn_ecs", "::quarn::ecs"},
      {"dependencies = { quarn-ecs = 1, quarn = 1 }", "quarn-ecs", "quarn_ecs"},
      {"dependencies = { quarn_ecs = 1, quarn = 1 }", "quarn-ecs", "::quarn::ecs"},
      {"", "a-b-c", "a_b_c"},
      // Other names.
      {kUmbrella, "quarn", "quarn"},
      {kUmbrella, "quarnish", "::quarn"},
      {kUmbrella, "", "::quarn"},
      {kUmbrella, "quarn_", kUnwrap},
      {kUmbrella, "quarn_ecs::x", kUnwrap},
      {"", "quarn_ecs::x", "quarn_ecs::x"},
      {"", "", kUnwrap},
  };
  for (const auto& [manifest, name, path] : cases) {
    // A new directory for each row, since all rows are written with the same time and a shared
    // path would keep answering from the first.
    const ScratchCrate crate(manifest);
    EXPECT_EQ(resolve(name), path) << name << " with " << manifest;
  }
}

TEST(PathText, ParsesAsAPathOrASegment) {
  const auto expect = [](std::string text, bool is_path, bool is_segment) {
    EXPECT_EQ(result_of([&] { return QuarnManifest::parse_str<syntax::Path>(text).tokens; }),
              is_path ? text : kUnwrap);
    EXPECT_EQ(result_of([&] { return QuarnManifest::parse_str<syntax::PathSegment>(text).tokens; }),
              is_segment ? text : kUnwrap);
  };
  for (auto text : {"ecs", "self", "super", "crate", "Self", "try", "r#fn", "a<B,'c>", "a::<B>"}) {
    expect(text, true, true);
  }
  for (auto text : {"::ecs", "a::b", "::a<B>::c"}) expect(text, true, false);
  // Text that does not lex and text that does not parse end in the same panic. In `a: :b` the
  // colons stand apart and make no `::`.
  for (auto text : {"", " ", "a-b", "a b", "a::", "a: :b", "type", "async", "_", "1", "a<", "("}) {
    expect(text, false, false);
  }
}

TEST(PathText, APanicOfTheLexerPassesThrough) {
  const ScratchCrate crate("");
  // With an empty manifest the name itself goes to the lexer. `try_parse_str` catches only syntax
  // errors, so the lexer's panic is not turned into the unwrap message.
  EXPECT_EQ(resolve(host::test::kTextThatPanics), host::test::kTextThatPanics);
}

TEST(Location, IsTheVariableAsGiven) {
  const ScratchCrate crate(kUmbrella);
  crate.select("//\xFF/./");
  EXPECT_EQ(resolve(),
            "Cargo manifest does not exist at path " + crate.directory() + "//�/./Cargo.toml");

  const fs::path earlier = fs::current_path();
  fs::current_path(crate.directory());
  // An empty value counts as set and gives a relative path, which is found only from inside the
  // crate's directory.
  setenv("CARGO_MANIFEST_DIR", "", 1);
  EXPECT_EQ(QuarnManifest::get_manifest_path(), "Cargo.toml");
  fs::current_path(earlier);

  unsetenv("CARGO_MANIFEST_DIR");
  EXPECT_EQ(resolve(), "CARGO_MANIFEST_DIR is not defined.");
}

TEST(Location, FollowsSymbolicLinks) {
  const ScratchCrate target;
  const ScratchCrate crate;
  fs::create_symlink(target.manifest_path(), crate.manifest_path());
  // The target has no manifest yet, so the link dangles and counts as absent.
  EXPECT_EQ(resolve(), "Cargo manifest does not exist at path " + crate.manifest_path());
  target.write(kOwn, {1, 0});
  EXPECT_EQ(resolve(), "quarn_ecs");
  // The time compared is that of the link's target, so going from 1 to 2 seconds is enough to
  // refresh the entry.
  target.write(kUmbrella, {2, 0});
  EXPECT_EQ(resolve(), "::quarn::ecs");
}

TEST(Reading, TellsWhatCannotBeReadFromWhatCannotBeParsed) {
  const ScratchCrate crate("a = 1\na = 2");
  // The messages must be UTF-8, whatever the path is.
  fs::create_directory_symlink(".", crate.directory() + "/\xFF");
  crate.select("/\xFF");
  const std::string shown = crate.directory() + "/�/Cargo.toml";

  EXPECT_EQ(resolve(), "Failed to parse cargo manifest: " + shown);
  // A lone 0xE9 is not UTF-8, so the reading fails before the parser sees the text. The time is
  // unchanged, but the failed parse above stored nothing that could answer instead.
  crate.write("# caf\xE9");
  EXPECT_EQ(resolve(), "Unable to read cargo manifest: " + shown);
  fs::remove(crate.manifest_path());
  // A directory exists and has a modification time, so it passes both checks and fails only when
  // read.
  fs::create_directory(crate.manifest_path());
  EXPECT_EQ(resolve(), "Unable to read cargo manifest: " + shown);
}

TEST(Reading, AnUnreadableTimeShowsTheSystemError) {
  const std::string message = "The Cargo.toml should have a modified time: ";
  const ScratchCrate crate("");
  // One more than the largest valid count of nanoseconds, 999,999,999.
  after_stat = [](struct stat& status) { status.st_mtim.tv_nsec = 1'000'000'000; };
  EXPECT_EQ(resolve(), message + R"(Error { kind: InvalidData, message: "invalid timestamp" })");
  // The hook fires after the look that checks existence, so the file is gone when its time is
  // asked for.
  after_stat = [&](struct stat&) { fs::remove(crate.manifest_path()); };
  EXPECT_EQ(resolve(), message + R"(Os { code: 2, message: "No such file or directory" })");
  // The hook refers to `crate` and would outlive it.
  after_stat = nullptr;
}

TEST(Cache, OnlyAnotherTimeRefreshesIt) {
  const ScratchCrate crate;
  const auto resolve_after = [&](std::string_view manifest, timespec time) {
    crate.write(manifest, time);
    return resolve();
  };
  EXPECT_EQ(resolve_after(kOwn, {50, 0}), "quarn_ecs");
  // The text has changed but the time has not, so the cached entry answers. One nanosecond more is
  // enough to refresh it, and so is an earlier time, because times are compared for equality.
  EXPECT_EQ(resolve_after(kUmbrella, {50, 0}), "quarn_ecs");
  EXPECT_EQ(resolve_after(kUmbrella, {50, 1}), "::quarn::ecs");
  EXPECT_EQ(resolve_after(kOwn, {49, 1}), "quarn_ecs");
  // A failure leaves the stale entry in place, and is not remembered.
  EXPECT_THAT(resolve_after("[", {60, 0}), testing::StartsWith("Failed to parse"));
  // The entry still bears {49, 1}, so the broken text is not even read.
  EXPECT_EQ(resolve_after("[", {49, 1}), "quarn_ecs");
  EXPECT_EQ(resolve_after(kUmbrella, {60, 0}), "::quarn::ecs");
}

TEST(Cache, HasOneEntryForEachPathWhateverTheClosure) {
  const ScratchCrate crate(kOwn);
  QuarnManifest::shared([](const QuarnManifest&) {});
  crate.write(kUmbrella);  // At the same time, so that only a miss sees it.

  const ScratchCrate other(kUmbrella);
  EXPECT_EQ(resolve(), "::quarn::ecs");
  // Extra slashes and `.` make no new key, so this finds the first entry. `/x/..` below leads to
  // the same directory but is a key of its own, so the file is read again.
  crate.select("//./");
  EXPECT_EQ(resolve(), "quarn_ecs");
  fs::create_directory(crate.directory() + "/x");
  crate.select("/x/..");
  EXPECT_EQ(resolve(), "::quarn::ecs");
}

TEST(Cache, AClosureThatThrowsLeavesTheEntryStoredAndTheLockUsable) {
  const ScratchCrate crate(kOwn);
  for (const char* road : {"miss", "hit"}) {
    // The first round stores the entry before its closure throws, so the second round hits it
    // although the text has been replaced.
    EXPECT_THROW(QuarnManifest::shared([](const QuarnManifest&) { throw 7; }), int) << road;
    crate.write(kUmbrella);
  }
  EXPECT_EQ(resolve(), "quarn_ecs");
  // A new time makes the next call take the write lock, which it could not get if a throwing
  // closure had left its read lock behind.
  crate.write(kUmbrella, {2000, 0});
  EXPECT_EQ(resolve(), "::quarn::ecs");
}

TEST(Cache, ClosuresRunSideBySide) {
  const ScratchCrate crate(kOwn);
  for (const std::string road : {"miss", "hit"}) {
    const Deadline deadline("a second call waits for the closure of a " + road);
    // The inner call needs a thread of its own, as a closure must not call `shared`. It can finish
    // only if the outer loan is a shared one, also after a miss, where the write lock is
    // downgraded first.
    QuarnManifest::shared([](const QuarnManifest&) { std::thread([] { resolve(); }).join(); });
  }
}

TEST(Cache, ASlowReadingHoldsUpNobodyAndHidesNoChange) {
  const Deadline deadline("a call waits while another one reads the file");
  const ScratchCrate crate;
  // Opening a FIFO to read blocks until a writer opens it, which holds the slow call in the middle
  // of its reading.
  ASSERT_EQ(mkfifo(crate.manifest_path().c_str(), 0600), 0);
  std::thread slow([] { EXPECT_EQ(resolve(), "quarn_ecs"); });
  std::ofstream fifo(crate.manifest_path());  // Opens once the slow call has begun to read.

  // The rename puts a regular file under the name, while the slow call keeps reading the FIFO it
  // has open.
  crate.write(kUmbrella);
  EXPECT_EQ(resolve(), "::quarn::ecs");

  fifo << kOwn;
  fifo.close();
  slow.join();
  // The old text was stored last. Under the new file's time it would pass for current.
  EXPECT_EQ(resolve(), "::quarn::ecs");
}

TEST(Cache, EachCallIsLentItsOwnRecordWhileTheManifestIsReplaced) {
  const ScratchCrate crate(kOwn);
  std::atomic<int> running = 6;
  // Declared after `crate` and `running`, so the threads are joined before either is destroyed.
  std::vector<std::jthread> threads(running);
  for (std::jthread& thread : threads) {
    thread = std::jthread([&] {
      time_t seen = 0;
      // Each call looks at the file twice, and the later look, the one for the time, is what stays
      // in `seen`.
      after_stat = [&](struct stat& status) { seen = status.st_mtim.tv_sec; };
      for (int call = 0; call < 1000; ++call) {
        const std::string path = result_of([&] {
          return QuarnManifest::shared([&](const QuarnManifest& manifest) {
            // Holds even if another thread stores a different record meanwhile: a call that finds
            // another time in the cache reads the file itself and is lent what it stored.
            EXPECT_EQ(manifest.modified_time.seconds, seen);
            return manifest.get_path("quarn_ecs").tokens;
          });
        });
        EXPECT_THAT(path, testing::AnyOf("quarn_ecs", "::quarn::ecs"));
      }
      --running;
    });
  }
  // The time grows with every write, so no two texts share one. The renames leave a whole manifest
  // in place throughout, which is why the threads should see no panic.
  for (time_t time = 1; running > 0; ++time) crate.write(time % 2 ? kUmbrella : kOwn, {time, 0});
}

}  // namespace
}  // namespace quarn_macro_utils::quarn_manifest
