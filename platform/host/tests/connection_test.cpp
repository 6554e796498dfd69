/*
 * Runs small macros against the in-process host and compares what it recorded: the printed answer
 * with its source offsets, the panic, and how many groups were opened.
 */
#include "platform/host/connection.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/host/panic.hpp"
#include "platform/host/tests/test_host.hpp"

namespace quarn::host::test {
namespace {

TEST(Connection, TokensGoBackAsTheyCameWithoutBeingOpened) {
  const Outcome outcome = run([](TokenStream input) { return input; }, "r#é::«$crate» (1 \"x\")");
  // Offsets count bytes: `r#é` takes four and `«` two, so `$crate` is at 8.
  EXPECT_EQ(outcome.spans, "r#é@0 :@4:@5 «@6 $crate@8 »@14 (@17 1@18 \"x\"@20 )@23");
  EXPECT_EQ(outcome.opened, 0);
}

TEST(Connection, AJointColonIsPartedFromASeparatorBehindIt) {
  EXPECT_EQ(run([](TokenStream input) { return input; }, "T:::a").spans, "T@0 :@1 :@2:@3 a@4");
}

TEST(Connection, WhateverIsThrownReachesTheHostAsAPanic) {
  const std::pair<void (*)(), std::string_view> cases[] = {
      {[] { panic("a {} text"); }, "a {} text"},
      {[] { throw std::bad_alloc(); }, "out of memory"},
      {[] { throw std::length_error("too long"); }, "too long"},
      {[] { throw 7; }, "unknown C++ exception"},
      {[] { lex(kTextThatPanics); }, kTextThatPanics},
  };
  for (const auto& test : cases) {
    // Each case throws before the comma's right side is reached, so no answer is sent and `tokens`
    // stays empty.
    const Outcome outcome = run([&](TokenStream input) { return test.first(), input; }, "x");
    EXPECT_EQ(outcome.panic, test.second);
    EXPECT_EQ(outcome.tokens, "");
  }
}

TEST(Connection, LastsForOneCallAndRestoresTheEarlierOne) {
  const Outcome outer = run([](TokenStream) {
    // This returns normally, because the inner `serve` catches the panic.
    run([](TokenStream) -> TokenStream { panic("inner"); });
    return *lex("outer");
  });
  EXPECT_EQ(outer.tokens, "outer");
  // No call is running now, so there is no host to ask.
  EXPECT_THROW(lex("x"), Panic);
}

}  // namespace
}  // namespace quarn::host::test
