#include "platform/toml/document.hpp"

#include "platform/system/utf8.hpp"
#include "platform/toml/scanner.hpp"

namespace quarn::toml {

// The structure of a document: its tables and keys, and the rules on defining each just once.
class Parser {
 public:
  Parser(Document& document, std::string_view text) : document_(document), in_(text) {}

  Item& document() {
    Item& root = new_item();
    Item* section = &root;
    in_.eat("\xEF\xBB\xBF");  // A byte-order mark.
    for (in_.skip_blank_lines(); !in_.at_end(); in_.skip_blank_lines()) {
      if (in_.eat("[[")) {
        section = &table_array_header(root);
      } else if (in_.eat("[")) {
        section = &table_header(root);
      } else {
        key_value(*section, 0);
      }
      in_.end_of_line();
    }
    return root;
  }

 private:
  using Kind = Item::Kind;

  Item& table_header(Item& root) {
    Item& table = key(root, enter_by_header);
    in_.expect("]");
    require(table.kind_ == Kind::Implied);
    table.kind_ = Kind::Header;
    return table;
  }

  Item& table_array_header(Item& root) {
    Item& array = key(root, enter_by_header);
    in_.expect("]]");
    require(is_new(array) || array.kind_ == Kind::TableArray);
    array.kind_ = Kind::TableArray;
    array.entries_.clear();  // Nothing can refer to the earlier tables any more.
    return array;
  }

  void key_value(Item& table, int nesting) {
    Item& item = key(table, enter_by_dotted_key);
    require(is_new(item));
    item.kind_ = Kind::Value;
    in_.expect("=");
    in_.skip_blanks();
    value(item, nesting);
  }

  // Follows a key down from the table, making what is missing, to the item of its last part.
  Item& key(Item& table, void (*enter)(Item&)) {
    Item* item = &simple_key(table);
    for (int parts = 1; in_.eat("."); ++parts) {
      require(parts < kMaxKeyParts);
      enter(*item);
      item = &simple_key(*item);
    }
    return *item;
  }

  Item& simple_key(Item& table) {
    in_.skip_blanks();
    std::string decoded;
    std::string_view name = in_.key(decoded);
    if (!decoded.empty()) name = document_.texts_.emplace_front(std::move(decoded));
    in_.skip_blanks();

    Item*& entry = table.entries_[name];
    if (!entry) entry = &new_item();
    return *entry;
  }

  void value(Item& item, int nesting) {
    if (in_.eat("[")) {
      elements("]", nesting, [&] {
        Item unnamed;
        value(unnamed, nesting + 1);
      });
    } else if (in_.eat("{")) {
      elements("}", nesting, [&] { key_value(item, nesting + 1); });
    } else {
      in_.scalar();
    }
  }

  // The inside of an array or an inline table.
  void elements(std::string_view closer, int nesting, auto element) {
    require(nesting < kMaxNesting);
    do {
      in_.skip_blank_lines();
      if (in_.eat(closer)) return;
      element();
      in_.skip_blank_lines();
    } while (in_.eat(","));
    in_.expect(closer);
  }

  static void enter_by_header(Item& table) { require(table.kind_ != Kind::Value); }

  static void enter_by_dotted_key(Item& table) {
    require(table.kind_ == Kind::Implied || table.kind_ == Kind::Dotted);
    table.kind_ = Kind::Dotted;
  }

  // Whether the key just read made the item: an older implied table holds whatever implied it.
  static bool is_new(const Item& item) {
    return item.kind_ == Kind::Implied && item.entries_.empty();
  }

  Item& new_item() { return document_.items_.emplace_front(); }

  Document& document_;
  Scanner in_;
};

const Item* Item::get(std::string_view key) const {
  if (kind_ == Kind::TableArray) return nullptr;
  const auto entry = entries_.find(key);
  return entry == entries_.end() ? nullptr : entry->second;
}

std::optional<Document> Document::parse(std::string text) {
  if (!system::is_utf8(text)) return std::nullopt;
  Document document;
  Parser parser(document, document.texts_.emplace_front(std::move(text)));
  try {
    document.root_ = &parser.document();
  } catch (const Invalid&) {
    return std::nullopt;
  }
  return document;
}

}  // namespace quarn::toml
