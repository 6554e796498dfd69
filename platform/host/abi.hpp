// The C interface between the host and the C++. Its other side, bridge.rs, mirrors these records
// and the enumerations and `Span` of token.hpp, field for field.
//
// Nothing unwinds across it, in either direction.
#pragma once

#include <cstddef>

#include "platform/host/token.hpp"

namespace quarn::host::abi {

// Borrowed UTF-8.
struct Text {
  const char* data;
  size_t size;
};

// What the host tells of one of its tokens.
struct Description {
  Kind kind;
  Delimiter delimiter;  // Of a group.
  Spacing spacing;      // Of punctuation.
  char punct;           // Of punctuation.
  size_t name_end;      // Of an identifier: where it ends in `Level::names`.
};

// The tokens of a stream, without what its groups hold. Valid until the next request.
struct Level {
  const Description* tokens;
  size_t size;
  Handle first;       // The first token's handle; the others follow in order.
  const char* names;  // The identifiers, back to back.
};

// One step in building the answer, which the host does on a stack of token trees.
struct Step {
  enum class Push : uint8_t {
    Original,  // The host's token whose handle is `operand`.
    Ident,     // The identifier `text`.
    Punct,     // The punctuation character `operand`, with `spacing`.
    String,    // A string literal whose value is `text`.
    Braces,    // A brace-delimited group around the last `operand` trees, which it pops.
  };

  Push push;
  Spacing spacing;
  uint32_t operand;
  Span span;
  Text text;
};

enum class Status : uint8_t {
  Done,
  Refused,   // The text does not lex.
  Panicked,  // The host holds a panic, which it resumes once the call has returned.
};

// The host's state of one call.
struct Call;

// The requests that the host serves during one call. A call ends with `answer`, with `panic`, or
// after any request that says `Panicked`.
struct Host {
  Call* call;
  Status (*open)(Call* call, Handle group, Level* contents);
  Status (*lex)(Call* call, Text text, Level* tokens);
  Status (*answer)(Call* call, const Step* steps, size_t size);
  Status (*panic)(Call* call, Text message);
};

}  // namespace quarn::host::abi
