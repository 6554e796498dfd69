// A TOML 1.1.0 reader. It checks all of a document, and keeps only which keys each table holds.
#pragma once

#include <forward_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quarn::toml {

// Arrays and inline tables, counted together, nest at most this deep.
inline constexpr int kMaxNesting = 80;
// A dotted key has at most this many parts.
inline constexpr int kMaxKeyParts = 81;

// What a key stands for: a table or a value.
class Item {
 public:
  // The entry under the decoded key, or null. Only tables and inline tables have entries.
  const Item* get(std::string_view key) const;

 private:
  friend class Parser;

  // How the item came to be, which decides what may still be added to it.
  enum class Kind {
    Implied,     // `a` of `[a.b]`; it may yet be defined.
    Header,      // `[a]`
    Dotted,      // `a` of `a.b = 1`
    TableArray,  // `[[a]]`; the entries are those of its last table.
    Value,       // `a = 1`, `a = [1]` or `a = { b = 1 }`; nothing may be added.
  };

  Kind kind_ = Kind::Implied;
  std::map<std::string_view, Item*> entries_;
};

// A parsed document: read-only, and the owner of its text and its items.
class Document {
 public:
  // The document; nothing if the text is not valid TOML or exceeds one of the limits.
  static std::optional<Document> parse(std::string text);

  Document(Document&&) = default;
  Document& operator=(Document&&) = default;

  // The top-level table.
  const Item& root() const { return *root_; }

 private:
  friend class Parser;

  Document() = default;

  // Lists, because items point into them, and because freeing one does not recurse, however deep
  // the tables nest.
  std::forward_list<std::string> texts_;  // The source, and each key that had to be decoded.
  std::forward_list<Item> items_;
  const Item* root_ = nullptr;
};

}  // namespace quarn::toml
