// A program of its own, since it replaces the allocator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "animation_macros/tests/derive.hpp"
#include "macro_utils/tests/scratch_crate.hpp"

namespace {

// The allocation that brings this to zero fails.
int countdown = 0;

}  // namespace

// Not inlined, or g++ takes the `free` for a mismatch with `new`.
[[gnu::noinline]] void* operator new(size_t size) {
  if (countdown > 0 && --countdown == 0) throw std::bad_alloc();
  return std::malloc(size);
}
[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace quarn_animation_macros::test {
namespace {

int failing_allocation;
bool allocation_failed;

void entry_with_failure(const quarn::host::abi::Host* host, const quarn::host::abi::Level* input) {
  countdown = failing_allocation;
  quarn_derive_animation_event(host, input);
  allocation_failed = std::exchange(countdown, 0) == 0;
}

TEST(OutOfMemory, AnywhereInACallIsAPanicAndTheNextCallWorks) {
  constexpr std::string_view kItem = "struct S<'a, T: A = u8> where T: B { a: &'a T }";
  for (failing_allocation = 1;; ++failing_allocation) {
    const quarn_macro_utils::test::ScratchCrate crate("dependencies.quarn = '1'");
    const auto outcome = quarn::host::test::expand(entry_with_failure, kItem);
    if (!allocation_failed) break;

    const std::string answer = derive(kItem).tokens;
    EXPECT_THAT(answer, testing::HasSubstr(":: quarn :: ecs"));
    EXPECT_THAT(
        outcome.panic.value_or(outcome.tokens),
        testing::AnyOf("out of memory", "Unable to read cargo manifest: " + crate.manifest_path(),
                       "std::bad_alloc",  // The host's own failure, in a request.
                       answer));          // Shrinking a string may fail unnoticed.
  }
  EXPECT_GT(failing_allocation, 1);
}

}  // namespace
}  // namespace quarn_animation_macros::test
