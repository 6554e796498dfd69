//! The compiler's side of the C interface, whose records abi.hpp describes. It carries tokens and
//! panics across, and decides nothing.
//!
//! Cargo compiles this file without optimisation, and every token passes through it: plain loops
//! and matches cost a fraction of what iterator adapters do.

use proc_macro::{Group, Ident, Literal, Punct, TokenStream, TokenTree};
use std::fmt::Write;
use std::panic::{self, AssertUnwindSafe};
use std::{slice, str, thread};

/// The C++ entry of a macro. It does not unwind, uses the host only on this thread and until it
/// returns, and passes only valid records to the host's requests.
pub type Entry = extern "C" fn(host: &Host, input: &Level);

/// Runs one call of a macro, and returns its answer or resumes its panic.
pub fn expand(entry: Entry, input: TokenStream) -> TokenStream {
    // Room for a common item, since growing is slow.
    let mut call = Call {
        table: Vec::with_capacity(128),
        descriptions: Vec::with_capacity(128),
        names: String::with_capacity(512),
        outcome: Ok(TokenStream::new()),
    };
    let input = call.describe(input);
    let host = Host {
        call: &raw mut call,
        open,
        lex,
        answer,
        panic,
    };
    entry(&host, &input);
    call.outcome.unwrap_or_else(|p| panic::resume_unwind(p))
}

/// All the state of one call.
struct Call {
    /// Every token that the C++ has been told of; a handle is an index into it.
    table: Vec<TokenTree>,
    /// What the latest `Level` points to.
    descriptions: Vec<Description>,
    names: String,
    outcome: thread::Result<TokenStream>,
}

extern "C" fn open(call: &mut Call, group: Handle, contents: &mut Level) -> Status {
    call.serve(|call| {
        *contents = call.describe(call.group(group).stream());
        Status::Done
    })
}

extern "C" fn lex(call: &mut Call, text: Text, tokens: &mut Level) -> Status {
    call.serve(|call| match text.as_str().parse() {
        Ok(stream) => {
            *tokens = call.describe(stream);
            Status::Done
        }
        Err(_) => Status::Refused,
    })
}

extern "C" fn answer(call: &mut Call, steps: *const Step, size: usize) -> Status {
    // SAFETY: the C++ lends `size` steps for the length of the request.
    let steps = unsafe { lent(steps, size) };
    call.serve(|call| {
        call.outcome = Ok(call.build(steps));
        Status::Done
    })
}

extern "C" fn panic(call: &mut Call, message: Text) -> Status {
    call.serve(|_| panic!("{}", message.as_str()))
}

impl Call {
    /// Serves a request. A panic must not unwind into the C++, so it is kept for `expand`.
    fn serve(&mut self, request: impl FnOnce(&mut Self) -> Status) -> Status {
        panic::catch_unwind(AssertUnwindSafe(|| request(self))).unwrap_or_else(|payload| {
            self.outcome = Err(payload);
            Status::Panicked
        })
    }

    /// Puts a stream's tokens into the table, and describes them for the C++.
    fn describe(&mut self, stream: TokenStream) -> Level {
        let first = self.table.len() as Handle;
        self.descriptions.clear();
        self.names.clear();
        let trees = stream.into_iter();
        self.table.reserve(trees.size_hint().0);
        self.descriptions.reserve(trees.size_hint().0);
        for tree in trees {
            let mut description = Description {
                kind: Kind::Literal,
                delimiter: Delimiter::None,
                spacing: Spacing::Alone,
                punct: 0,
                name_end: 0,
            };
            match &tree {
                TokenTree::Ident(ident) => {
                    let _ = write!(self.names, "{ident}");
                    description.kind = Kind::Ident;
                    description.name_end = self.names.len();
                }
                TokenTree::Punct(punct) => {
                    description.kind = Kind::Punct;
                    description.punct = punct.as_char() as u8;
                    if let proc_macro::Spacing::Joint = punct.spacing() {
                        description.spacing = Spacing::Joint;
                    }
                }
                TokenTree::Group(group) => {
                    description.kind = Kind::Group;
                    description.delimiter = match group.delimiter() {
                        proc_macro::Delimiter::Parenthesis => Delimiter::Parenthesis,
                        proc_macro::Delimiter::Brace => Delimiter::Brace,
                        proc_macro::Delimiter::Bracket => Delimiter::Bracket,
                        proc_macro::Delimiter::None => Delimiter::None,
                    };
                }
                TokenTree::Literal(_) => {}
            }
            self.descriptions.push(description);
            self.table.push(tree);
        }
        Level {
            tokens: self.descriptions.as_ptr(),
            size: self.descriptions.len(),
            first,
            names: self.names.as_ptr(),
        }
    }

    fn build(&self, steps: &[Step]) -> TokenStream {
        let mut stack = Vec::with_capacity(steps.len());
        let call_site = proc_macro::Span::call_site();
        for step in steps {
            let mut tree = match step.push {
                Push::Original => self.table[step.operand as usize].clone(),
                Push::Ident => TokenTree::Ident(Ident::new(step.text.as_str(), call_site)),
                Push::Punct => {
                    let spacing = match step.spacing {
                        Spacing::Alone => proc_macro::Spacing::Alone,
                        Spacing::Joint => proc_macro::Spacing::Joint,
                    };
                    TokenTree::Punct(Punct::new(step.operand as u8 as char, spacing))
                }
                Push::String => TokenTree::Literal(Literal::string(step.text.as_str())),
                Push::Braces => {
                    let contents = stack.split_off(stack.len() - step.operand as usize);
                    TokenTree::Group(Group::new(
                        proc_macro::Delimiter::Brace,
                        TokenStream::from_iter(contents),
                    ))
                }
            };
            if !matches!(step.push, Push::Original) && step.span.token != NO_HANDLE {
                tree.set_span(self.span(&step.span));
            }
            stack.push(tree);
        }
        TokenStream::from_iter(stack)
    }

    fn span(&self, span: &Span) -> proc_macro::Span {
        if span.closing_delimiter {
            self.group(span.token).span_close()
        } else {
            self.table[span.token as usize].span()
        }
    }

    fn group(&self, handle: Handle) -> &Group {
        match &self.table[handle as usize] {
            TokenTree::Group(group) => group,
            other => panic!("`{other}` is not a group"),
        }
    }
}

type Handle = u32;
const NO_HANDLE: Handle = Handle::MAX;

#[repr(u8)]
enum Kind {
    Ident,
    Punct,
    Literal,
    Group,
}

#[repr(u8)]
enum Delimiter {
    Parenthesis,
    Brace,
    Bracket,
    None,
}

#[repr(u8)]
enum Spacing {
    Alone,
    Joint,
}

#[repr(C)]
struct Span {
    token: Handle,
    closing_delimiter: bool,
}

#[repr(C)]
struct Text {
    data: *const u8,
    size: usize,
}

#[repr(C)]
struct Description {
    kind: Kind,
    delimiter: Delimiter,
    spacing: Spacing,
    punct: u8,
    name_end: usize,
}

#[repr(C)]
pub struct Level {
    tokens: *const Description,
    size: usize,
    first: Handle,
    names: *const u8,
}

#[repr(u8)]
#[expect(dead_code, reason = "only the C++ makes these")]
enum Push {
    Original,
    Ident,
    Punct,
    String,
    Braces,
}

#[repr(C)]
struct Step {
    push: Push,
    spacing: Spacing,
    operand: u32,
    span: Span,
    text: Text,
}

#[repr(u8)]
enum Status {
    Done,
    Refused,
    Panicked,
}

#[repr(C)]
pub struct Host {
    call: *mut Call,
    open: extern "C" fn(&mut Call, Handle, &mut Level) -> Status,
    lex: extern "C" fn(&mut Call, Text, &mut Level) -> Status,
    answer: extern "C" fn(&mut Call, *const Step, usize) -> Status,
    panic: extern "C" fn(&mut Call, Text) -> Status,
}

impl Text {
    fn as_str(&self) -> &str {
        // SAFETY: the C++ lends `size` bytes of UTF-8 for the length of the request.
        unsafe { str::from_utf8_unchecked(lent(self.data, self.size)) }
    }
}

/// An array of the C++'s, which may put an empty one at null.
///
/// # Safety
///
/// `size` values must lie at `data`, unchanged for as long as the slice is used.
unsafe fn lent<'a, T>(data: *const T, size: usize) -> &'a [T] {
    match size {
        0 => &[],
        // SAFETY: the caller's promise.
        _ => unsafe { slice::from_raw_parts(data, size) },
    }
}
