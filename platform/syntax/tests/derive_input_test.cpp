/*
 * Checks which items `DeriveInput::parse` accepts, where it finds the end of each part, and where
 * it points when it refuses one. Sources go through `parse`, which runs the parser inside the test
 * host and returns the printed tokens, their spans and a count of opened groups. Fields, defaults
 * and discriminants do not show in the printed header. The tests therefore put them in front of
 * something that must still parse, or that must fail in a known way, so that a part which ends too
 * early or too late is noticed.
 */
#include "platform/syntax/derive_input.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/host/tests/test_host.hpp"
#include "platform/syntax/quote.hpp"
#include "platform/system/tests/text.hpp"

namespace quarn::syntax {
namespace {

using system::test::repeated;
using system::test::squeezed;
using testing::HasSubstr;
using testing::StartsWith;

// Answers with the header of an implementation for the item, or with a compile error.
host::test::Outcome parse(std::string_view source) {
  return host::test::run(
      [](TokenStream input) {
        try {
          const DeriveInput item = DeriveInput::parse(input);
          const SplitGenerics split = split_for_impl(item.generics);
          // Attributes before the item, its visibility and its body are left out, as are a trait
          // and `for`: the tests compare the name and the generics alone.
          return quote("impl", split.impl_generics, item.ident, split.type_generics,
                       split.where_clause);
        } catch (const Error& error) {
          // An error becomes ordinary output, so one `Outcome` serves both the tests that expect a
          // header and those that expect a refusal.
          return to_compile_error(error);
        }
      },
      source);
}

void expect_header(const std::string& source, const std::string& header) {
  // If the source is refused, the left side holds the tokens of `compile_error!`, so the failure
  // shows the parser's message.
  EXPECT_EQ(squeezed(parse(source).tokens), squeezed(header)) << source;
}

TEST(Item, NameAndGenericsArePrintedForAnImplementation) {
  // The first cases are about names: `r#fn` keeps its prefix, and `union`, `dyn` and `É` are names
  // like others. The rest are about the lists. An empty `<>` and a `where` without predicates
  // vanish, defaults go, and commas stay as written. In `<T, const N: u8, 'a, U, 'b>` both
  // lifetimes move to the front, and `'b`, which was last and had no comma, gets one. In `A +=B`
  // the `+` still belongs to the bounds, while the `=` begins the default.
  const std::pair<std::string, std::string> cases[] = {
      {"#[a] pub(in a::b) struct r#fn;", "impl r#fn"},
      {"pub(crate) union union<> where { a: u8 }", "impl union"},
      {"««»» enum dyn { «» async, try(), gen {} }", "impl dyn"},
      {"«pub(crate)» struct É(pub (u8, u8), pub(self) u8, pub (crate::A), «» «u8», «u8»,);",
       "impl É"},
      {"struct S<'a:, 'b: 'a + 'static +, T:, U: = u8,>;",
       "impl<'a, 'b: 'a + 'static +, T, U,> S<'a, 'b, T, U,>"},
      {"struct S<#[x] 'a, #[y] T: A = u8, #[z] const N: u8 = 1>;",
       "impl<#[x] 'a, #[y] T: A, #[z] const N: u8> S<'a, T, N>"},
      {"struct S<T, const N: u8, 'a, U, 'b>;",
       "impl<'a, 'b, T, const N: u8, U,> S<'a, 'b, T, N, U,>"},
      {"struct S<F: Fn() -> Vec<u8>= X, G: A +=B<C<D>>>;",
       "impl<F: Fn() -> Vec<u8>, G: A +> S<F, G>"},
      {"struct S<const A: u8 = { 1 << 2 }, const B: i8 = -1, const C: u8 = A, const D: «u8» = "
       "«1»>;",
       "impl<const A: u8, const B: i8, const C: u8, const D: «u8»> S<A, B, C, D>"},
      {"struct S<const A: u8 = unsafe { f() }, const B: u8 = 'a: { 1 }, const C: u8 = «'a»: «{}»>;",
       "impl<const A: u8, const B: u8, const C: u8> S<A, B, C>"},
      {"struct S<«'a»: «'b», T: «A» + «'a» = «u8»>;", "impl<«'a»: «'b», T: «A» + «'a»> S<«'a», T>"},
      {"struct S<T>(T) where T:, 'a: 'b, «'a»:,;", "impl<T> S<T> where T:, 'a: 'b, «'a»:,"},
      {"enum S where for<'x> &'x T: A + {}", "impl S where for<'x> &'x T: A +"},
      {"struct S where m! {}: Fn() -> ! { unsafe a: u8 = 1 }", "impl S where m! {}: Fn() -> !"},
  };
  for (const auto& [source, header] : cases) expect_header(source, header);
}

TEST(Item, TypesAreParsedWhereverTheyStand) {
  // Several of these turn on a word that is a keyword only in some places. `dyn A<B>` is a trait
  // object, but `dyn`, `dyn<A>`, `dyn::A` and `dyn!()` are read as paths, since no bound that
  // counts follows the word. `'a + A` is a type because of its `+`; a lifetime alone is not.
  for (const std::string type :
       {"::a::B<'a, C<D>, 1, -1, -«1», true, { N }, «1», E = F, G<'a> = &'a H, I: J + K,>::L",
        "Vec::<u8>",
        "A<>",
        "$crate::A",
        "self::A",
        "Self",
        "<T>::A",
        "<<T as A>::B as «C»>::D<E>",
        "A<<T as B>::C>",
        "&'a mut &&T",
        "&«'a» «T»",
        "&«T»",
        "*const *mut T",
        "(A, B)",
        "[T; 3]",
        "!",
        "_",
        "fn()",
        "for<'a> unsafe extern \"C\" fn(&'a u8) -> fn() -> !",
        "extern fn()",
        "extern «\"C\"» fn()",
        "dyn A<B> + Send + 'a",
        "dyn for<'a> Fn(&'a u8) -> u8 + Send",
        "dyn (A) + (B)",
        "dyn 'a + A",
        "dyn ::A",
        "&dyn A",
        "impl A + use<'a, T>",
        "A + B",
        "'a + A",
        "B<'a + A>",
        "&pin mut T",
        "unsafe<'a> &'a T",
        "B<«'a» + A>",
        "(A) + B",
        "for<'a> A<'a> + B",
        "Fn::(A) -> B",
        "dyn",
        "dyn::A",
        "dyn<A>",
        "dyn::<A>",
        "async::try",
        "m!(,)",
        "a::m![]",
        "«m»! {}",
        "dyn!()",
        "A<f(..): Send>"}) {
    // The type stands before a `,` as a default and as a field, and before a `:` in the where
    // clause. If it ended early, what is left of it would stand where one of these must follow,
    // and the item would be refused.
    expect_header("struct S<T = " + type + ", U>(" + type + ", u8) where " + type + ": A;",
                  "impl<T, U> S<T, U> where " + type + ": A");
  }
}

TEST(Item, BoundsAreKeptAsWritten) {
  // `for<> ?A` and `?for<'x> A` have the binder on different sides of the modifier, which is why
  // `bound` looks for one both before and after the modifiers. Modifiers that are unstable, such
  // as `~const`, are kept and not refused.
  for (const std::string bounds :
       {"?Sized", "(?Sized) + 'a +", "for<'x, #[a] 'y: 'x,> A<'x>", "for<> ?A", "?for<'x> A",
        "?«A»", "::A", "async", "async::<u8>", "async::(A) -> B", "async Fn()",
        "~const A + const B + [const] C + !D", "A<B:::C>"}) {
    // The same bounds have to end at a `>` in the parameter list and at a `{` in the where clause.
    expect_header("struct S<T:" + bounds + "> where T:" + bounds + " {}",
                  "impl<T:" + bounds + "> S<T> where T:" + bounds);
  }
}

TEST(Item, ADiscriminantEndsAtItsOwnComma) {
  // The values differ in what a `<`, a `|` or a comma means in them. The comma in `f::<1, 2>()`
  // belongs to the arguments, but the one that follows `A < B` ends the value, as `<` compares
  // there. After `as`, a `<` opens arguments, as in `Alias<A, B>`, while `<=` stays an operator.
  // `a ||x, y: u8| x` is `a |` and then a closure with two parameters, whereas `async | 1` has no
  // closure at all.
  for (const std::string value : {"1 << 4",
                                  "-!*&mut &&raw const X",
                                  "A < B",
                                  "A > B >> 1",
                                  "f::<1, 2>()",
                                  "::a::<B, C>::d",
                                  "<T as Tr<A, B>>::C",
                                  "1 < <A<B, C>>::D",
                                  "9 as Alias<A, B> + 1",
                                  "9 as u8 <= 3",
                                  "9 as u8 != 3",
                                  "9 as «u8» < 3",
                                  "x as dyn != y",
                                  "«1 + 2» * «3»",
                                  "m!(1) | «m»! {}",
                                  "if K < 1 { 7 } else if A { 8 } else «{ 9 }»",
                                  "match x { _ => 1 } as u8",
                                  "if let | A::<B, C>(ref x) | y @ 1..=2 = z { 1 } else { 2 }",
                                  "for x in 0.. {}",
                                  "'a: loop {}",
                                  "«'a»: while x {}",
                                  "break 'a 1",
                                  "break 'a: {}",
                                  "return",
                                  "continue 'a < 1",
                                  "break 'a ::B",
                                  "return != 1",
                                  "unsafe { 1 } + const { 2 }",
                                  "S { a: 1 }.a.0.f::<A, B>()?[0].await",
                                  "T.0. pow(2) + T.0. 1. f::<A, B>()",
                                  "..",
                                  "....",
                                  "1..",
                                  "..=2",
                                  "|a, b: A<B, C>| a",
                                  "move || -> A<B, C> { 1 }",
                                  "async |a, b| a",
                                  "async move {}",
                                  "async | 1",
                                  "async | 1 << 2 | 3",
                                  "if let 5.. | 0 = K { 1 } else { 2 }",
                                  "if let 5.. | 0 = K || L { 1 } else { 2 }",
                                  "..|a, b: A<B, C>| a",
                                  "return || -> A<B, C> { 1 }",
                                  "1 <<P<A, B>>::C",
                                  "1 <<<P<A, B>>::C",
                                  "a ||x, y: u8| x",
                                  "raw & try",
                                  "#[a] true",
                                  "_ = x <<= 1"}) {
    // The value stands once before a comma and once at the end of the list. The header shows
    // nothing of it, so this proves only that the whole list is accepted.
    expect_header("enum S { A = " + value + ", B(u8) = " + value + " }", "impl S");
    // Were the comma swallowed, the nonsense behind it would go unseen.
    EXPECT_THAT(parse("enum S { A = " + value + ", 1 }").tokens,
                HasSubstr("expected an identifier"))
        << value;
  }
}

// A part that is cut short by the end of a group is reported at the closing delimiter, as in
// `struct S { a ^}`. At the end of the whole input there is no such token, hence the call site.
// The last case has its fault behind `1 << 2` and `a || b`, and the error must still point at the
// fault and not at these.
TEST(Item, WhatIsNoItemIsRefusedAtTheOffendingToken) {
  // `^` marks where the error points; without one, that is the call site.
  const std::pair<std::string, std::string> cases[] = {
      {"", "`struct`, `enum` or `union`"},
      {"^fn f() {}", "`struct`, `enum` or `union`"},
      {"pub ^(u8) struct S;", "`struct`, `enum` or `union`"},
      {"pub(in a ^b) struct S;", "`)`"},
      {"# ^struct S;", "`[`"},
      {"struct S", "`{`, `(` or `;`"},
      {"struct S; ^x", "the end of the item"},
      {"struct ^fn;", "an identifier"},
      {"struct S(u8) ^{}", "`;`"},
      {"union S^(u8);", "`{`"},
      {"enum S^;", "`{`"},
      {"struct S<T ^U>;", "`,` or `>`"},
      {"struct S<^,>;", "a generic parameter"},
      {"struct S<'a: ^T>;", "`,` or `>`"},
      {"struct S<const N^>;", "`:`"},
      {"struct S<const N: u8 = ^>;", "a literal, a block or an identifier"},
      {"struct S<const N: u8 = unsafe ^1>;", "`{`"},
      {"struct S<T: A + ^+ B>;", "`,` or `>`"},
      {"struct S<T: for ^A>;", "`<`"},
      {"struct S where T^;", "`:`"},
      {"struct S where T: A ^B;", "`{` or `;`"},
      {"struct S { a ^}", "`:`"},
      {"struct S { a: u8 ^b: u8 }", "`,`"},
      {"struct S { a: ^}", "a type"},
      {"struct S { a: ^'a }", "a type"},
      {"struct S(u8, ^,);", "a type"},
      {"struct S(*^u8);", "`const` or `mut`"},
      {"struct S(A<B^);", "`,` or `>`"},
      {"struct S(A::^);", "an identifier"},
      {"struct S(<A>^);", "`::`"},
      {"struct S(fn ^u8);", "`(`"},
      {"enum S { A ^B }", "`,`"},
      {"enum S { A { b ^} }", "`:`"},
      {"enum S { A = ^}", "an expression"},
      {"enum S { A = 1 + ^, B }", "an expression"},
      {"enum S { A = 1 ^B = 2 }", "`,`"},
      {"enum S { A = 1 << 2, B = a || b, C ^D }", "`,`"},
  };
  // A copy, because the `^` is erased from the source before it is parsed.
  for (auto [source, expected] : cases) {
    const size_t offset = source.find('^');
    std::erase(source, '^');
    // The text before the mark does not move when the mark goes, so its offset is that of the
    // offending token: `struct S<T ^U>;` gives `@11`, where `U` then stands.
    const std::string at = offset == source.npos ? "" : "@" + std::to_string(offset);
    const std::string spans = parse(source).spans;
    // Start and end are matched apart, which leaves open what the message says before `expected`.
    // Together they require the same span on the name, the `!`, both braces and the message.
    EXPECT_THAT(spans, StartsWith("compile_error" + at + " !" + at + " {" + at + " \"")) << source;
    EXPECT_THAT(spans, testing::EndsWith("expected " + expected + "\"" + at + " }" + at)) << source;
  }
}

TEST(Item, AbsurdNestingIsAnsweredOrRefused) {
  const std::pair<std::string_view, std::string_view> layers[] = {
      {"A<", ">"},          {"&", ""},          {"fn() -> ", ""}, {"<", ">::A"}, {"A<B: ", ">"},
      {"dyn Fn() -> ", ""}, {"for<T: ", "> A"},
  };
  for (const auto& layer : layers) {
    // With the layer `A<` and `>`, a depth of 2 gives `struct S(A<A<A>>);`.
    const auto item = [&](int depth) {
      return "struct S(" + repeated(layer.first, depth) + "A" + repeated(layer.second, depth) +
             ");";
    };
    EXPECT_EQ(parse(item(500)).tokens, "impl S") << layer.first;
    // The depth must end in an `Error` and not in an exhausted stack. `type` and `bound` each hold
    // a `Cursor::Nesting` while they recurse.
    EXPECT_THAT(parse(item(50'000)).tokens, HasSubstr("nested less deeply")) << layer.first;
  }
  // Expressions are accepted at a depth at which the types above are refused.
  expect_header("enum S { A = " + repeated("-|x| if ", 50'000) + "1 }", "impl S");
  // Each `||` can be read in two ways, and both lead to the next.
  EXPECT_THAT(parse("enum S { A = a" + repeated("|| a | a", 5'000) + ", 1 }").tokens,
              HasSubstr("expected an identifier"));
  // Empty groups around empty groups hold no token that counts, so the item behind them is still
  // found.
  expect_header(repeated("«", 50'000) + repeated("»", 50'000) + "struct S;", "impl S");
}

TEST(Item, OnlyTheBodyIsOpened) {
  // The one group opened is the body in braces. The parentheses and brackets of attributes, bounds
  // and types are passed over as single tokens, without a look at what they hold.
  EXPECT_EQ(parse("#[a] struct S<T: Fn(u8)> { #[b] pub a: [u8; 1], b: (m!(), fn()) }").opened, 1);
}

}  // namespace
}  // namespace quarn::syntax
