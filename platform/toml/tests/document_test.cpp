/*
 * Feeds whole documents to the parser and mostly asks just whether they are accepted. Small cases
 * cover the grammar and the rules on defining keys, generated ones the limits on depth and key
 * length, and an optional external suite the rest. Lookups are tested apart, as they are the only
 * other thing a parsed document offers.
 */
#include "platform/toml/document.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system/tests/text.hpp"

namespace quarn::toml {
namespace {

using namespace std::string_literals;
using system::test::repeated;

bool parses(std::string text) { return Document::parse(std::move(text)).has_value(); }

// The integers touch both ends of the 64-bit range, while the float beyond it shows that the limit
// is not applied to floats. In the last document the second `[[ a ]]` starts a fresh table, so
// `[a.c]` may be defined again.
TEST(Toml, AcceptsValidDocuments) {
  for (const char* text : {
           "",
           "\xEF\xBB\xBF# é\r\n\t\r\na = 1",
           R"(a = "\b\t\n\f\r\e\"\\\x7F\u00e9\U0010FFFF")",
           "a = \"\"\"\\ \t\n\n x\"\"\"\"\"\nb = '''\\\r\n'''''",
           "a = [9_223_372_036_854_775_807, -9223372036854775808, 0x7fff_FFFF_ffff_ffff, +0, 0b01]",
           "a = [0.0, -0e0, 1_0.0_1E+0_1, 99999999999999999999.5, +inf, -nan, true]",
           "a = [2000-02-29, 1979-05-27 07:32-07:00, 1979-05-27t23:59:60.1z, 07:32, 1979-05-27 ]",
           "a = { # comment\n b.c = 1,\n b.d = [ {}, ], \n}",
           "1 . 'x y' . \"\" = 1",
           "[a.b]\n[ a ]\nc.d = 1\n[a.c.e]",
           "[[a]]\nb = 1\n[a.c]\n[[ a ]]\nb = 2\n[a.c]",
       }) {
    EXPECT_TRUE(parses(text)) << text;
  }
}

// The cases are strings rather than C strings, because one holds a NUL that would otherwise cut it
// down to a valid document. In the last case `b` is never defined by itself, but the header has
// made it a table, so it can no longer become a value.
TEST(Toml, RefusesInvalidDocuments) {
  for (const std::string& text : std::initializer_list<std::string>{
           // Lines and characters.
           "a", "a =", "a = 1 b = 2", "a =\n1", "é = 1", "a = 1\r", "# \x7F", "a = 1\0"s, "# \xFF",
           " \xEF\xBB\xBF", "[a] b = 1", "[ [a]]", "[[a] ]", "[]", "a. = 1", "'''a''' = 1",
           // Strings.
           "a = \"x", "a = 'x\n'", R"(a = "\q")", R"(a = "\uD800")", R"(a = "\U00110000")",
           R"(a = "\x1")", "a = '''x''''''", R"(a = """\ x""")", "a = '''\r'''",
           // Numbers.
           "a = 9223372036854775808", "a = -9223372036854775809", "a = 18446744073709551617",
           "a = 0x8000000000000000", "a = 01", "a = 0_1", "a = 1__0", "a = 1_", "a = -0x1",
           "a = 1.", "a = .1", "a = 1e", "a = True",
           // Dates and times.
           "a = 1900-02-29", "a = 2001-04-31", "a = 2001-13-01", "a = 24:00", "a = 07:32.5",
           "a = 07:32Z", "a = 2001-01-01T", "a = 2001-01-01T00:00+24:00",
           // Arrays and inline tables.
           "a = [,]", "a = [1 2]", "a = [1", "a = {,}", "a = {b = 1,,}", "a = {b\n= 1}",
           // Defining twice, and extending what is closed.
           "a = 1\n'a' = 2", "a = 1\n\"\\u0061\" = 2", "[a]\n[a]", "a.b = 1\n[a]", "a = 1\n[a.b]",
           "[a.b]\n[a]\nb.c = 1", "[a.b]\n[[a]]", "[[a]]\n[a]", "a = []\n[[a]]", "a = {}\na.b = 1",
           "a = {}\n[a.b]", "a = {b = {}, b.c = 1}", "a = [{b = 1, b = 2}]",
           "[a.b.c]\n[a]\nb = 1"}) {
    EXPECT_FALSE(parses(text)) << text;
  }
}

TEST(Toml, LooksUpDecodedKeysInTablesOnly) {
  const auto document = Document::parse(R"(
    dotted.'k\n' = 1
    inline = { "\u00e9\u20AC\U0001F600\x41".deep = 1, "" = 1 }
    array = [{ k = 1 }]
    [[tables]]
    k = 1
  )");
  const Item& root = document.value().root();
  // Single quotes take no escapes, so this key holds a backslash and an `n`, not a newline.
  EXPECT_TRUE(root.get("dotted")->get("k\\n"));
  EXPECT_TRUE(root.get("inline")->get("é€😀A")->get("deep"));
  EXPECT_TRUE(root.get("inline")->get(""));
  EXPECT_FALSE(root.get("Inline"));
  // The elements of an array are checked as items that are then thrown away, so their keys cannot
  // be found.
  EXPECT_FALSE(root.get("array")->get("k"));
  // Here the parser does hold the entries of the last table, but the lookup refuses an array of
  // tables.
  EXPECT_FALSE(root.get("tables")->get("k"));
}

// The key `k.k.k` for 3; the count must be at least 1.
std::string key_of(int parts) { return repeated("k.", parts - 1) + "k"; }

TEST(Toml, LimitsAreExactAndFarExcessIsHarmless) {
  // The limit itself, one more, and a depth at which unlimited recursion could exhaust the stack.
  for (const int depth : {80, 81, 200'000}) {
    EXPECT_EQ(parses("a = " + repeated("[", depth) + repeated("]", depth)), depth == 80);
    EXPECT_EQ(parses(repeated("a = {", depth) + repeated("}", depth)), depth == 80);
    // One array around `depth - 1` tables, which shows that the two kinds share a single count.
    EXPECT_EQ(parses("a = [" + repeated("{a = ", depth - 1) + "1" + repeated("}", depth - 1) + "]"),
              depth == 80);
  }
  for (const int parts : {81, 82, 200'000}) {
    const std::string key = key_of(parts);
    // The four places where a dotted key can stand: before a value, in both kinds of header and
    // inside an inline table.
    for (const auto& text : {key + "=1", "[" + key + "]", "[[" + key + "]]", "a={" + key + "=1}"}) {
      EXPECT_EQ(parses(text), parts == 81);
    }
  }
}

TEST(Toml, HoldsDocumentsAtAllLimitsAndOfGreatSize) {
  const std::string key = key_of(81);
  // A header of 81 parts, 80 nested inline tables with such keys and one last key make a chain of
  // 82 * 81 = 6642 items, which must also be freed without trouble.
  EXPECT_TRUE(
      parses("[" + key + "]\n" + repeated(key + "={", 80) + key + "=1" + repeated("}", 80)));

  std::string text;
  for (int i = 0; i < 200'000; ++i) text += std::to_string(i) + " = 1\n";
  EXPECT_TRUE(Document::parse(text).value().root().get("123456"));
}

TEST(Toml, AgreesWithThePublicConformanceSuite) {
  const char* suite = std::getenv("TOML_TEST_DIR");
  // Skipped rather than failed, since the suite's documents have to be supplied from outside.
  if (!suite) GTEST_SKIP() << "TOML_TEST_DIR does not name the folder of toml-test's documents";
  for (const std::string folder : {"valid", "invalid"}) {
    int documents = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(suite + ("/" + folder))) {
      if (file.path().extension() != ".toml") continue;
      std::ostringstream text;
      // Binary mode keeps line endings as they are, which matters as a lone carriage return is an
      // error.
      text << std::ifstream(file.path(), std::ios::binary).rdbuf();
      EXPECT_EQ(parses(text.str()), folder == "valid") << file.path();
      ++documents;
    }
    // A folder without documents must not count as a success.
    EXPECT_GT(documents, 0);
    std::cout << documents << " " << folder << " documents\n";
  }
}

}  // namespace
}  // namespace quarn::toml
