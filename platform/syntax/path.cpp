#include "platform/syntax/path.hpp"

#include "platform/syntax/quote.hpp"
#include "platform/syntax/type.hpp"

namespace quarn::syntax {
namespace {

// These paths are for code in any edition, so the newer keywords are no names here, `try` apart.
bool at_newer_keyword(const Cursor& in) { return in.at_any({"async", "await", "dyn", "gen"}); }

void segment(Cursor& in) {
  if (!at_path_segment(in) || at_newer_keyword(in)) in.fail("an identifier");
  in.take();
  if (in.at("::") && in.at("<", 2)) in.eat("::");
  if (in.at("<")) skip_generic_arguments(in);
}

}  // namespace

PathSegment PathSegment::parse(const TokenStream& tokens) {
  Cursor in(tokens);
  segment(in);
  if (!in.at_end()) in.fail("the end of the segment");
  return {tokens};
}

Path Path::parse(const TokenStream& tokens) {
  Cursor in(tokens);
  in.eat("::");
  do {
    segment(in);
  } while (in.eat("::"));
  if (!in.at_end()) in.fail("the end of the path");
  return {tokens};
}

void Path::push(const PathSegment& segment) {
  append(tokens, "::");
  append(tokens, segment.tokens);
}

}  // namespace quarn::syntax
