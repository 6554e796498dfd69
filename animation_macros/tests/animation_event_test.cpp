/*
 * Feeds source text to the derive and compares the tokens, spans, lexed texts or panic that come
 * back. The paths in the output depend on the manifest that `CARGO_MANIFEST_DIR` points to, so the
 * tests set that up before they call `derive`. The variable belongs to the whole process, so they
 * cannot run side by side in one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "animation_macros/tests/derive.hpp"
#include "macro_utils/tests/scratch_crate.hpp"

namespace quarn_animation_macros::test {
namespace {

using quarn_macro_utils::test::ScratchCrate;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(AnimationEvent, EveryKindOfItemGetsTheSameTwoImplementations) {
  const ScratchCrate crate("dependencies = { quarn_ecs = '1', quarn_animation = '1' }");
  for (auto item : {"struct S;", "#[a] pub struct S(u8);", "enum S { A }", "union S { a: u8 }"}) {
    EXPECT_EQ(derive(item).tokens,
              "impl quarn_ecs :: event :: Event for S { "
              "type Trigger < 'a > = quarn_animation :: AnimationEventTrigger ; } "
              "impl quarn_animation :: AnimationEvent for S { }");
  }
}

TEST(AnimationEvent, OnlyTheItemsOwnTokensLeaveTheCallSite) {
  const ScratchCrate crate("dependencies.quarn = '1'");
  // A number after `@` is the token's offset in the source: `<` is at 9. The lifetime moves ahead
  // of `T` but keeps its 22, and the default `=u8` is dropped.
  const std::string params = "<@9 '@22x@23 , T@11 :@13 A@15 ,@20 >@25";
  const std::string type = "S@7 <@9 '@22x@23 , T@11 ,@20 >@25 where@27 T@33 :@34 B@36";
  EXPECT_EQ(
      derive("struct S < T : A =u8, 'x > where T: B;").spans,
      "impl " + params + " :: quarn :: ecs :: event :: Event for " + type +
          " { type Trigger < 'a > = :: quarn :: animation :: AnimationEventTrigger ; } impl " +
          params + " :: quarn :: animation :: AnimationEvent for " + type + " { }");
}

TEST(AnimationEvent, EachCallResolvesEachCrateAnew) {
  const ScratchCrate crate("dependencies = { quarn_ecs = '1', quarn = '1' }");
  for (int call = 0; call < 2; ++call) {
    // `quarn_ecs` is a dependency itself; `quarn_animation` is reached through the umbrella, whose
    // path takes two lexings.
    EXPECT_THAT(derive("struct S;").lexed, ElementsAre("quarn_ecs", "::quarn", "animation"));
  }
}

TEST(AnimationEvent, TheTriggersLifetimeShadowsNoneOfTheItems) {
  const ScratchCrate crate("");
  // Underscores are added until the name is free, and a raw name counts as its plain one.
  const std::pair<std::string, std::string> cases[] = {
      {"'b, 'aa, a, T: for<'a> A<'a>", "'a"},
      {"'a", "'a_"},
      {"'r#a", "'a_"},
      {"#[x] ««'a»»", "'a_"},
      {"'a_, 'a, 'r#a__", "'a___"},
  };
  for (const auto& [params, lifetime] : cases) {
    EXPECT_THAT(derive("struct S<" + params + ">;").tokens,
                HasSubstr("Trigger < " + lifetime + " >"));
  }
}

TEST(AnimationEvent, TheManifestIsLookedForOnlyOnceTheItemHasParsed) {
  unsetenv("CARGO_MANIFEST_DIR");
  EXPECT_EQ(derive("struct fn;").tokens, R"(compile_error ! { "expected an identifier" })");
  EXPECT_EQ(derive("struct S;").panic, "CARGO_MANIFEST_DIR is not defined.");
}

}  // namespace
}  // namespace quarn_animation_macros::test
