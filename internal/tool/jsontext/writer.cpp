/*
 * Writes JSON as compact or indented text, or compares it with a given text piece by piece without
 * keeping it all. Values and keys pass through Separate, which places commas and line breaks from
 * the item counts in open_, one count per open container. Faults do not stop the writing: Fail
 * records the first one, and Finish or Matches reports failure at the end. Raw and Write feed
 * encoded text and value trees through the same methods, so their layout follows the same style.
 */
#include "internal/tool/jsontext/writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "internal/tool/jsontext/byte_runs.hpp"
#include "internal/tool/jsontext/parse.hpp"
#include "internal/tool/jsontext/token_reader.hpp"
#include "internal/tool/jsontext/utf8_scan.hpp"

namespace vantrel::tool::jsontext {

namespace {

// Per escaping, whether a byte is written as it is (1) or needs a look (0):
// escapes for ASCII, a UTF-8 check for every byte from 0x80 on.
using ByteTable = std::array<bool, 256>;

// Controls and bytes from 0x80 on stay false in every table. Plain also marks 0x7F for a look, and
// HTMLSafe marks the three characters that matter in markup.
constexpr ByteTable MakeTable(Escaping e) {
  ByteTable t{};
  for (int c = 0x20; c < 0x80; ++c) t[c] = c != '"' && c != '\\';
  if (e == Escaping::Plain) t[0x7F] = false;
  if (e == Escaping::HTMLSafe) t['<'] = t['>'] = t['&'] = false;
  return t;
}

constexpr ByteTable kPlain = MakeTable(Escaping::Plain);
constexpr ByteTable kHTMLSafe = MakeTable(Escaping::HTMLSafe);
constexpr ByteTable kStandard = MakeTable(Escaping::Standard);

const ByteTable& TableOf(Escaping e) {
  switch (e) {
    case Escaping::Plain:
      return kPlain;
    case Escaping::HTMLSafe:
      return kHTMLSafe;
    case Escaping::Standard:
      return kStandard;
  }
  return kPlain;
}

void AppendU(std::string& out, unsigned code) {
  static constexpr char kHex[] = "0123456789abcdef";
  const char b[6] = {'\\',
                     'u',
                     kHex[code >> 12 & 0xF],
                     kHex[code >> 8 & 0xF],
                     kHex[code >> 4 & 0xF],
                     kHex[code & 0xF]};
  out.append(b, 6);
}

template <class T>
void AppendNumber(std::string& out, T n) {
  // The longest 64-bit integers take 20 characters, sign included, so the conversion always fits
  // and ec needs no check.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, end);
}

}  // namespace

Writer::Writer(Style style, std::size_t reserve) : style_(style) {
  out_.reserve(reserve);
  open_.reserve(kMaxDepth);
}

// Keeps the first error and drops later ones.
void Writer::Fail(base::Error e) {
  if (!error_) error_ = std::move(e);
}

// What is written is compared in pieces about this large.
constexpr std::size_t kPiece = 64 * 1024;

Writer Writer::Against(Style style, std::string_view text) {
  // The buffer is tested only before a value or key, so it can grow past kPiece; the extra room
  // takes up small overruns without a new allocation.
  Writer w(style, kPiece + 1024);
  w.against_ = text;
  return w;
}

// Compares the buffered output with the front of the text still unmatched, then drops both. After
// the first difference the output is only thrown away.
void Writer::Drain() {
  if (!differs_) {
    const std::string_view left = *against_;
    differs_ = !left.starts_with(out_);
    // substr throws when its start lies past the end, so the step is capped: with 10 bytes written
    // and 4 left, it moves by 4.
    against_ = left.substr(std::min(out_.size(), left.size()));
  }
  out_.clear();
}

// Drains first, as the last piece is usually still in the buffer. Output that is merely a prefix
// of the text does not match, nor does an unfinished or failed document.
bool Writer::Matches() {
  if (!against_) return false;
  Drain();
  return !differs_ && against_->empty() && !error_ && open_.empty() && !after_key_;
}

// Must run once before each value or key. A value right after its key takes neither comma nor line
// break, since the key was already counted as the item; a top-level value gets nothing either.
void Writer::Separate() {
  if (against_ && out_.size() >= kPiece) Drain();
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (open_.empty()) return;
  // The count rises with each item and is tested at its old value, so the first item gets no
  // comma.
  if (open_.back()++ > 0) out_ += ',';
  if (style_.indent) {
    out_ += '\n';
    out_.append(2 * open_.size(), ' ');
  }
}

void Writer::Open(char bracket) {
  // Runs before the new count is pushed, so the container is counted as an item of its parent.
  Separate();
  out_ += bracket;
  open_.push_back(0);
}

void Writer::Close(char bracket) {
  if (open_.empty()) {
    Fail(base::Error::New("the JSON writer closed more than it opened"));
    return;
  }
  // Read before the pop. An empty container closes on the same line, as [] even when indenting,
  // and otherwise the closer is indented to the parent's depth.
  const bool any = open_.back() > 0;
  open_.pop_back();
  if (any && style_.indent) {
    out_ += '\n';
    out_.append(2 * open_.size(), ' ');
  }
  out_ += bracket;
}

void Writer::BeginObject() { Open('{'); }
void Writer::EndObject() { Close('}'); }
void Writer::BeginArray() { Open('['); }
void Writer::EndArray() { Close(']'); }

void Writer::Key(std::string_view name) {
  Separate();
  Quote(name);
  EndKey();
}

void Writer::EndKey() {
  out_ += ':';
  if (style_.indent) out_ += ' ';
  after_key_ = true;
}

void Writer::String(std::string_view text) {
  Separate();
  Quote(text);
}

void Writer::Bool(bool b) {
  Separate();
  out_ += b ? "true" : "false";
}

void Writer::Null() {
  Separate();
  out_ += "null";
}

void Writer::Int(std::int64_t n) {
  Separate();
  AppendNumber(out_, n);
}

void Writer::Uint(std::uint64_t n) {
  Separate();
  AppendNumber(out_, n);
}

void Writer::Number(std::string_view literal) {
  if (!IsNumber(literal)) {
    Fail(base::Errorf("{:?} is not a JSON number", literal));
    literal = "0";
  }
  Separate();
  out_ += literal;
}

// Copies text in runs: i looks ahead while run marks the first byte not yet written, and the
// pending run is flushed just before each replacement. Most text thus goes out in a few large
// appends.
void Writer::Quote(std::string_view text) {
  const ByteTable& plain = TableOf(style_.escaping);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  out_.reserve(out_.size() + n + 2);
  out_ += '"';
  std::size_t run = 0;  // start of the bytes not yet copied
  std::size_t i = 0;
  while (i < n) {
    i = detail::VerbatimEnd(text.data(), i, n);
    if (i == n) break;
    if (plain[p[i]]) {
      ++i;
      continue;
    }
    const unsigned char c = p[i];
    if (c >= 0x80) {
      const std::size_t w = detail::SequenceWidth(p + i, n - i);
      // A width of 3 is tested first, which guarantees that the two bytes after c can be read. The
      // sequences meant are U+2028 and U+2029, escaped in every style.
      const bool separator =
          w == 3 && c == 0xE2 && p[i + 1] == 0x80 && (p[i + 2] == 0xA8 || p[i + 2] == 0xA9);
      if (w != 0 && !separator) {
        i += w;
        continue;
      }
      out_.append(text.data() + run, i - run);
      if (separator) {
        AppendU(out_, p[i + 2] == 0xA8 ? 0x2028 : 0x2029);
      } else if (style_.escaping == Escaping::Plain) {
        out_ += "\xEF\xBF\xBD";
      } else {
        out_ += "\\ufffd";
      }
      // An invalid byte is passed over alone, so a valid sequence right after it is still found
      // and kept.
      i += w == 0 ? 1 : w;
      run = i;
      continue;
    }
    out_.append(text.data() + run, i - run);
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        AppendU(out_, c);
    }
    run = ++i;
  }
  out_.append(text.data() + run, n - run);
  out_ += '"';
}

// Replays the tokens of encoded text through this writer, so white space is laid out anew while
// names, strings and numbers keep their exact spelling, escapes included. UTF-8 is checked first
// because TokenReader checks only the grammar.
void Writer::Raw(std::string_view encoded) {
  if (const std::size_t bad = detail::FirstInvalidUTF8(encoded); bad != std::string_view::npos) {
    Fail(base::Errorf("the embedded JSON is not valid UTF-8 at byte {}", bad + 1));
    return;
  }
  TokenReader reader(encoded);
  Token t;
  if (!reader.Next(t) || t.kind == TokenKind::End) {
    Fail(base::Error::New("the embedded JSON is not one JSON value"));
    return;
  }
  // Ends once the depth is back at 0: after one pass for a plain value, after the matching closer
  // for a container.
  do {
    switch (t.kind) {
      case TokenKind::BeginObject:
        BeginObject();
        break;
      case TokenKind::EndObject:
        EndObject();
        break;
      case TokenKind::BeginArray:
        BeginArray();
        break;
      case TokenKind::EndArray:
        EndArray();
        break;
      case TokenKind::Name:
        Separate();
        out_ += reader.Text(t);
        EndKey();
        break;
      default:
        Separate();
        out_ += reader.Text(t);
    }
  } while (reader.Depth() > 0 && reader.Next(t));
  // A depth above 0 means a token failed inside the container. Otherwise the next token must be
  // End, which turns down a second value, as in 1 2.
  if (reader.Depth() > 0 || !reader.Next(t) || t.kind != TokenKind::End) {
    Fail(base::Error::New("the embedded JSON is not one JSON value"));
  }
}

// Calls itself for nested values, so the call stack grows with the depth of the tree.
void Writer::Write(const Value& v) {
  switch (v.Kind) {
    case Kind::Null:
      Null();
      return;
    case Kind::Boolean:
      if (v.Text != "true" && v.Text != "false")
        Fail(base::Errorf("{:?} is not a JSON boolean", v.Text));
      Bool(v.Text == "true");
      return;
    case Kind::Number:
      Number(v.Text);
      return;
    case Kind::String:
      String(v.Text);
      return;
    case Kind::Array:
      BeginArray();
      for (const Value& item : v.Items) Write(item);
      EndArray();
      return;
    case Kind::Object:
      BeginObject();
      for (const Member& m : v.Members) {
        Key(m.Name);
        Write(m.Value);
      }
      EndObject();
      return;
  }
  // Reached only when Kind holds a number outside the enumerators.
  Fail(base::Errorf("a value of kind {} is not JSON", static_cast<int>(v.Kind)));
}

// Moves the buffer out, so call it once, after the last value. An open container or a key without
// its value is an error, unless an earlier one was recorded.
base::Result<std::string> Writer::Finish() {
  if (!error_ && (!open_.empty() || after_key_))
    error_ = base::Error::New("the JSON writer left a value unfinished");
  if (error_) return base::Fail(error_);
  return std::move(out_);
}

base::Result<std::string> Encode(const Value& v, Style style, std::size_t reserve) {
  Writer w(style, reserve);
  w.Write(v);
  return w.Finish();
}

base::Result<std::string> Compact(const Value& v) {
  return Encode(v, Style{Escaping::Plain, false});
}

base::Result<std::string> Indent(const Value& v) { return Encode(v, Style{Escaping::Plain, true}); }

base::Result<std::string> CompactEncoded(std::string_view encoded) {
  // Compacting only drops white space, so the input's size is enough room for the whole result.
  Writer w(Style{Escaping::Plain, false}, encoded.size());
  w.Raw(encoded);
  return w.Finish();
}

}  // namespace vantrel::tool::jsontext
