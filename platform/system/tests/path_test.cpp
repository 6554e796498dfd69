/*
 * Checks joining, ordering and showing of paths against tables of expected results.
 */
#include "platform/system/path.hpp"

#include <gtest/gtest.h>

namespace quarn::system {
namespace {

TEST(Path, JoinAddsASeparatorOnlyWhereOneIsMissing) {
  EXPECT_EQ(join("", "f"), "f");
  EXPECT_EQ(join("/", "f"), "/f");
  EXPECT_EQ(join("a/", "f"), "a/f");
  EXPECT_EQ(join("a//./..", "f"), "a//./../f");
}

// Each path is compared with each, itself included, so both directions are tested and equals must
// not be less. Whole components count, not bytes: `a/b` comes before `a-b` although '-' sorts
// before '/', because `a` is a prefix of `a-b`.
TEST(Path, OrderGoesByComponent) {
  // The rows ascend; within a row all are equal.
  const std::vector<std::vector<std::string_view>> rows = {
      {""},
      {"/", "//", "/."},
      {"/a", "//a/", "/./a"},
      {".", "./", "./."},
      {"./a/b"},
      {"../a"},
      {"a"},
      {"a/.b"},
      {"a/b", "a//./b", "a/b/", "a/././b/."},
      {"a/x/../b"},
      {"a-b"},
      {"a."},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows.size(); ++j) {
      for (const auto left : rows[i]) {
        for (const auto right : rows[j]) {
          EXPECT_EQ(PathOrder()(left, right), i < j) << left << " against " << right;
        }
      }
    }
  }
}

// A sequence cut short gives one mark for all its bytes. Where the second byte is already out of
// range, as in E0 9F BF, the lead and each byte behind it get their own.
TEST(Path, DisplayReplacesEachMaximalIllFormedSequence) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a/é€😀\xF4\x8F\xBF\xBF", "a/é€😀\xF4\x8F\xBF\xBF"},
      {"\xFF/\x80\x80", "�/��"},
      {"\xE2\x82/\xF0\x9F\x98", "�/�"},  // Cut short.
      {"\xC0\xAF", "��"},                // Overlong.
      {"\xE0\x9F\xBF", "���"},
      {"\xF0\x8F\xBF\xBF", "����"},
      {"\xED\xA0\x80", "���"},       // A surrogate.
      {"\xF4\x90\x80\x80", "����"},  // Beyond U+10FFFF.
  };
  for (const auto& [bytes, shown] : cases) EXPECT_EQ(display(bytes), shown);
}

}  // namespace
}  // namespace quarn::system
