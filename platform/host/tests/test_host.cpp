/*
 * Plays the compiler's side of the interface for tests. `expand` lexes a source into trees,
 * describes the top level to the macro's entry, and lets the entry call back through the four
 * `on_` functions, which share one `abi::Call`. Describing a level adds its trees to a table, and
 * the index there is the handle by which the macro names a token later. The answer's steps are
 * replayed on a stack into trees and printed into the `Outcome`, which also holds a panic if there
 * was one.
 */
#include "platform/host/tests/test_host.hpp"

#include <cctype>
#include <forward_list>
#include <stdexcept>
#include <utility>

#include "platform/host/connection.hpp"

namespace quarn::host {
namespace {

// Both tables follow the order of `Delimiter`, since an index here is cast to that type and back.
constexpr std::string_view kOpeners[] = {"(", "{", "[", "«"};
constexpr std::string_view kClosers[] = {")", "}", "]", "»"};
constexpr std::string_view kPunctuation = "=<>!~+-*/%^&|@.,;:#$?";

struct Tree {
  Kind kind;
  std::string text = {};
  Spacing spacing = Spacing::Alone;
  Delimiter delimiter = Delimiter::None;
  std::vector<const Tree*> children = {};
  std::optional<size_t> offset = {};  // None at the call site.
  std::optional<size_t> closing_offset = {};
};

// Which of the delimiters the text begins with.
std::optional<Delimiter> delimiter_at(std::string_view text, const std::string_view (&table)[4]) {
  for (int i = 0; i < 4; ++i) {
    if (text.starts_with(table[i])) return static_cast<Delimiter>(i);
  }
  return std::nullopt;
}

// The length in bytes of the word at the start, or 0 if there is none. A prefix is stepped over
// first, because its `#` or `$` would end the loop: `$crate::a` starts at 1 and stops at 6.
size_t word_size(std::string_view text) {
  size_t size = text.starts_with("r#") ? 2 : text.starts_with("$crate") ? 1 : 0;
  for (; size < text.size(); ++size) {
    const unsigned char c = text[size];
    const bool non_ascii = c >= 0x80 && c != 0xC2;  // « and » begin with C2.
    if (!std::isalnum(c) && c != '_' && !non_ascii) break;
  }
  return size;
}

// The identifier, punctuation or literal that the text begins with. Strings have no escapes.
std::optional<Tree> leaf_at(std::string_view text) {
  const auto leaf = [&](Kind kind, size_t size, bool joint = false) {
    return Tree{kind, std::string(text.substr(0, size)), joint ? Spacing::Joint : Spacing::Alone};
  };
  if (const size_t size = word_size(text)) {
    if (text[0] < '0' || text[0] > '9') return leaf(Kind::Ident, size);
    // A dot with a blank behind it joins the number: `0. f` begins with the literal `0.`, but
    // `0.f` with `0`.
    return leaf(Kind::Literal, text.substr(size).starts_with(". ") ? size + 1 : size);
  }
  if (text[0] == '"' && text.find('"', 1) != text.npos) {
    return leaf(Kind::Literal, text.find('"', 1) + 1);
  }
  // The quote is joint whatever follows, so `'a` is a quote joined to an identifier.
  if (text[0] == '\'') return leaf(Kind::Punct, 1, true);
  if (kPunctuation.find(text[0]) == text.npos) return std::nullopt;
  return leaf(Kind::Punct, 1, text.size() > 1 && kPunctuation.find(text[1]) != text.npos);
}

void print(const std::vector<const Tree*>& trees, bool with_spans, std::string& out) {
  const auto put = [&](std::string_view text, std::optional<size_t> offset, Spacing spacing) {
    out += text;
    if (with_spans && offset) out.append("@").append(std::to_string(*offset));
    if (spacing == Spacing::Alone) out += ' ';
  };
  for (const Tree* tree : trees) {
    if (tree->kind != Kind::Group) {
      put(tree->text, tree->offset, tree->spacing);
      continue;
    }
    put(kOpeners[static_cast<int>(tree->delimiter)], tree->offset, Spacing::Alone);
    print(tree->children, with_spans, out);
    put(kClosers[static_cast<int>(tree->delimiter)], tree->closing_offset, Spacing::Alone);
  }
}

std::string printed(const std::vector<const Tree*>& trees, bool with_spans) {
  std::string out;
  print(trees, with_spans, out);
  if (out.ends_with(' ')) out.pop_back();
  return out;
}

}  // namespace

struct abi::Call {
  // An invisible group around the text's tokens, or null if it does not lex.
  const Tree* lex(std::string_view text, bool with_offsets) {
    // The bottom of this stack is the group that is returned, and its top is the innermost group
    // still open, which receives new trees. The pointers stay good because a forward list does not
    // move its elements.
    std::vector<Tree*> groups = {&trees.emplace_front(Tree{Kind::Group})};
    for (size_t at = 0; (at = text.find_first_not_of(" \n", at)) != text.npos;) {
      const std::string_view rest = text.substr(at);
      const auto offset = with_offsets ? std::optional(at) : std::nullopt;
      const auto add = [&](Tree tree) {
        tree.offset = offset;
        groups.back()->children.push_back(&trees.emplace_front(std::move(tree)));
        return &trees.front();
      };
      if (const auto opener = delimiter_at(rest, kOpeners)) {
        groups.push_back(add({.kind = Kind::Group, .delimiter = *opener}));
        at += kOpeners[static_cast<int>(*opener)].size();
      } else if (const auto closer = delimiter_at(rest, kClosers)) {
        // Without the size test, a stray `»` would match the outermost group, whose delimiter is
        // also `None`, and pop it.
        if (groups.size() == 1 || groups.back()->delimiter != *closer) return nullptr;
        groups.back()->closing_offset = offset;
        groups.pop_back();
        at += kClosers[static_cast<int>(*closer)].size();
      } else if (auto leaf = leaf_at(rest)) {
        at += add(std::move(*leaf))->text.size();
      } else {
        return nullptr;
      }
    }
    // More than one group left means an opener without its closer, as in `(a`.
    return groups.size() == 1 ? groups.front() : nullptr;
  }

  // Frees the previous level, for a sanitizer to see whether it is still used.
  Level describe(const Tree& group) {
    // Handles keep growing through the call: if the input has 3 tokens, they are 0 to 2, and the
    // next level described starts at 3.
    const auto first = static_cast<Handle>(table.size());
    descriptions = std::vector<Description>();
    names = std::vector<char>();
    for (const Tree* tree : group.children) {
      if (tree->kind == Kind::Ident)
        names.insert(names.end(), tree->text.begin(), tree->text.end());
      // The last value is the size after this name went in, so a token that is no identifier
      // repeats the end before it.
      descriptions.push_back(
          {tree->kind, tree->delimiter, tree->spacing, tree->text[0], names.size()});
      table.push_back(tree);
    }
    return {descriptions.data(), descriptions.size(), first, names.data()};
  }

  // Runs one step of the answer on the stack. A handle that was never given out makes `at` throw,
  // which `serve` turns into a panic.
  void build(const Step& step, std::vector<const Tree*>& stack) {
    if (step.push == Step::Push::Original) return stack.push_back(table.at(step.operand));
    Tree tree{Kind::Ident, std::string(step.text.data, step.text.size)};
    if (step.push == Step::Push::Punct) {
      tree = {Kind::Punct, {static_cast<char>(step.operand)}, step.spacing};
    } else if (step.push == Step::Push::String) {
      tree = {Kind::Literal, '"' + tree.text + '"'};
    } else if (step.push == Step::Push::Braces) {
      tree = {.kind = Kind::Group, .delimiter = Delimiter::Brace};
      // The topmost trees become the children, in their order: with `a b c` on the stack, an
      // operand of 2 leaves `a` and a group of `b c`.
      tree.children.assign(stack.end() - step.operand, stack.end());
      stack.resize(stack.size() - step.operand);
    }
    // Without a token in its span, a tree has no offset and prints without `@`. A group made by a
    // step has one offset for both of its delimiters.
    if (step.span.token != kNoHandle) {
      const Tree& place = *table.at(step.span.token);
      tree.offset = tree.closing_offset =
          step.span.closing_delimiter ? place.closing_offset : place.offset;
    }
    stack.push_back(&trees.emplace_front(std::move(tree)));
  }

  // Like the real host, keeps a request's failure from unwinding into the caller.
  Status serve(auto request) noexcept {
    try {
      return request();
    } catch (const std::exception& error) {
      outcome.panic = error.what();
      return Status::Panicked;
    }
  }

  std::forward_list<Tree> trees;
  std::vector<const Tree*> table;
  std::vector<Description> descriptions;
  std::vector<char> names;
  test::Outcome outcome;
};

namespace test {
namespace {

using abi::Status;

Status on_open(abi::Call* call, Handle group, abi::Level* contents) {
  return call->serve([&] {
    ++call->outcome.opened;
    if (call->table.at(group)->kind != Kind::Group) throw std::logic_error("not a group");
    *contents = call->describe(*call->table[group]);
    return Status::Done;
  });
}

Status on_lex(abi::Call* call, abi::Text borrowed, abi::Level* tokens) {
  return call->serve([&] {
    const std::string& text = call->outcome.lexed.emplace_back(borrowed.data, borrowed.size);
    if (text == kTextThatPanics) throw std::runtime_error(text);
    // No offsets, since these tokens have no place in the test's source.
    const Tree* group = call->lex(text, false);
    if (!group) return Status::Refused;
    *tokens = call->describe(*group);
    return Status::Done;
  });
}

Status on_answer(abi::Call* call, const abi::Step* steps, size_t size) {
  return call->serve([&] {
    std::vector<const Tree*> stack;
    // What is on the stack after the last step is the answer's top level.
    for (size_t i = 0; i < size; ++i) call->build(steps[i], stack);
    call->outcome.spans = printed(stack, true);
    call->outcome.tokens = printed(stack, false);
    return Status::Done;
  });
}

Status on_panic(abi::Call* call, abi::Text message) {
  call->outcome.panic.emplace(message.data, message.size);
  return Status::Panicked;
}

}  // namespace

Outcome expand(void (*entry)(const abi::Host*, const abi::Level*), std::string_view source) {
  abi::Call call;
  const Tree* group = call.lex(source, true);
  if (!group) throw std::invalid_argument("the test's source does not lex");
  const abi::Level input = call.describe(*group);
  const abi::Host host{&call, on_open, on_lex, on_answer, on_panic};
  entry(&host, &input);
  return std::move(call.outcome);
}

Outcome run(const std::function<TokenStream(TokenStream)>& macro, std::string_view source) {
  // `serve` takes a plain function pointer, so the lambda cannot capture the macro and reads it
  // from here. A nested run overwrites this, but by then the outer run has already read it.
  thread_local const std::function<TokenStream(TokenStream)>* current;
  current = &macro;
  return expand(
      [](const abi::Host* host, const abi::Level* input) {
        serve(*host, *input, [](TokenStream tokens) { return (*current)(std::move(tokens)); });
      },
      source);
}

}  // namespace test
}  // namespace quarn::host
