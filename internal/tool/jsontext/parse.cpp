/*
 * Turns JSON text into a tree of Values and places faults by byte. Parse and both Document makers
 * go through Read, which checks the UTF-8 and then runs one Parser over the tokens by recursive
 * descent. Given an arena, the tree borrows its texts from the input or the arena and keeps its
 * lists in arena blocks. A Document holds arena and tree together on the heap, so moving it leaves
 * every borrowed view in place.
 */
#include "internal/tool/jsontext/parse.hpp"

#include <functional>
#include <iterator>
#include <unordered_set>

#include "internal/tool/jsontext/arena.hpp"
#include "internal/tool/jsontext/token_reader.hpp"
#include "internal/tool/jsontext/utf8_scan.hpp"

namespace vantrel::tool::jsontext {

std::string Error::Text() const { return fmt::format("{} at byte {}", Problem, Offset); }

namespace {

base::Error Failure(std::int64_t offset, std::string problem) {
  Error e{offset, std::move(problem)};
  // The sentence is made before `e` is moved from, which would take its Problem away.
  std::string text = e.Text();
  return base::Error::Typed(std::move(text), std::move(e));
}

// Larger objects look names up in a hash set of member indices rather than
// by walking every earlier member.
constexpr std::size_t kLinearNames = 16;

// Hashes the name behind an index. It points at the vector and not at its elements, so the set
// still works after the growing vector has moved its members.
struct NameHash {
  const std::vector<Member>* members;
  std::size_t operator()(std::size_t i) const {
    return std::hash<std::string_view>{}((*members)[i].Name.view());
  }
};
struct NameEqual {
  const std::vector<Member>* members;
  bool operator()(std::size_t a, std::size_t b) const {
    return (*members)[a].Name == (*members)[b].Name;
  }
};
using NameSet = std::unordered_set<std::size_t, NameHash, NameEqual>;

// Reads into values that own what they hold, or, given an arena, into
// values that borrow the data's text and the arena's blocks.
class Parser {
 public:
  Parser(std::string_view data, Arena* arena, Taker* taker = nullptr)
      : data_(data), reader_(data), arena_(arena), taker_(taker) {}

  base::Result<Parsed> Run() {
    Parsed out;
    Token t;
    if (!reader_.Next(t)) return base::Fail(TokenFault());
    if (t.kind == TokenKind::End)
      return base::Fail(Failure(Size(), "ends before its JSON value does"));
    if (!ReadValue(out.Value, t, 0)) return base::Fail(error_);
    // Noted before the next token is tried, for text that makes no token: in `{} x` the value ends
    // at 2, so the fault is at byte 3.
    const std::size_t value_end = reader_.Consumed();
    if (!reader_.Next(t))
      return base::Fail(
          Failure(static_cast<std::int64_t>(value_end) + 1, "goes on after its JSON value"));
    // In `1 2` the extra token ends at 3, so the fault is at byte 4.
    if (t.kind != TokenKind::End) {
      return base::Fail(
          Failure(static_cast<std::int64_t>(t.end) + 1, "goes on after its JSON value"));
    }
    out.Duplicates = std::move(duplicates_);
    return out;
  }

 private:
  std::int64_t Size() const { return static_cast<std::int64_t>(data_.size()); }

  base::Error TokenFault() const {
    const Fault& f = reader_.fault();
    // The fault's position counts from 1, so one on the last byte is still
    // inside the input.
    if (f.at_end || f.position > data_.size())
      return Failure(Size(), "ends before its JSON value does");
    return Failure(static_cast<std::int64_t>(f.position), "is not valid JSON");
  }

  // Keeps the error for Run to return and gives false, which each caller passes up until the
  // recursion is unwound.
  bool Fail(base::Error e) {
    error_ = std::move(e);
    return false;
  }

  bool NextToken(Token& t) { return reader_.Next(t) || Fail(TokenFault()); }

  // Text of the data itself: a view when reading into an arena.
  Str Keep(std::string_view text) const { return arena_ ? Str::Borrowed(text) : Str(text); }

  // Gives a string token's text without its quotes. An escaped body is built in `decoded_`, which
  // the next escaped string overwrites, so the result must be copied out of it and not viewed
  // there.
  Str Decode(const Token& t) {
    const std::string_view body = data_.substr(t.begin + 1, t.end - t.begin - 2);
    if (!t.escaped) return Keep(body);
    decoded_.clear();
    AppendUnescaped(decoded_, body);
    if (!arena_) return Str(decoded_);
    char* copy = static_cast<char*>(arena_->Allocate(decoded_.size()));
    decoded_.copy(copy, decoded_.size());
    return Str::Borrowed({copy, decoded_.size()});
  }

  // Each array's or object's list, in one piece of its final size.
  template <class T>
  List<T> Finish(std::vector<T>& gathered) {
    if (gathered.empty()) return {};
    if (!arena_) return List<T>::Taking(gathered);
    return List<T>::InBlock(arena_->Allocate(List<T>::BlockSize(gathered.size())), gathered);
  }

  // Fills `out`, which must come in as a fresh Value: the Null case returns without touching it.
  // `depth` counts the containers open around the token.
  bool ReadValue(Value& out, const Token& t, int depth) {
    switch (t.kind) {
      case TokenKind::Null:
        return true;
      case TokenKind::True:
      case TokenKind::False:
        out.Kind = Kind::Boolean;
        out.Text = arena_ ? Str::Borrowed(reader_.Text(t))
                          : Str::Static(t.kind == TokenKind::True ? "true" : "false");
        return true;
      case TokenKind::Number:
        out.Kind = Kind::Number;
        out.Text = Keep(reader_.Text(t));
        return true;
      case TokenKind::String:
        out.Kind = Kind::String;
        out.Text = Decode(t);
        return true;
      case TokenKind::BeginArray:
      case TokenKind::BeginObject:
        // The 65th nested bracket arrives with depth 64 and stops here, so the depth passed on is
        // at most 64 and stays a valid index into items_ and members_. The offset has no + 1: 65
        // opening brackets report byte 64.
        if (depth >= kMaxDepth) {
          return Fail(Failure(static_cast<std::int64_t>(t.begin),
                              fmt::format("nests deeper than {} levels", kMaxDepth)));
        }
        return t.kind == TokenKind::BeginArray ? ReadArray(out, depth + 1)
                                               : ReadObject(out, depth + 1);
      default:
        // The reader hands out no other token where a value stands.
        return Fail(Failure(static_cast<std::int64_t>(t.begin) + 1, "is not valid JSON"));
    }
  }

  // Elements and members gather in a buffer kept per depth, so each array
  // and object takes one allocation of its final size.
  bool ReadArray(Value& out, int depth) {
    out.Kind = Kind::Array;
    // Asked before an index is pushed, so the taker sees the path of the array itself.
    const bool taken = taker_ && taker_->Takes(path_);
    // items_ is not resized, and nested arrays gather in deeper slots, so this reference and the
    // element being filled stay put during the recursion.
    std::vector<Value>& items = items_[depth];
    items.clear();
    Token t;
    for (std::size_t i = 0;; ++i) {
      if (!NextToken(t)) return false;
      if (t.kind == TokenKind::EndArray) break;
      // A fault leaves its step on path_, since the parse ends there.
      path_.push_back(PathStep{nullptr, i});
      if (taken) {
        if (!Hand(t, depth)) return false;
      } else if (!ReadValue(items.emplace_back(), t, depth)) {
        return false;
      }
      path_.pop_back();
    }
    // A taken array gathered nothing and so stays in the tree as an empty array.
    out.Items = Finish(items);
    return true;
  }

  // Reads one element for the taker, then gives its space back.
  bool Hand(const Token& t, int depth) {
    // A taker comes in through ParseInPlace, which also gives an arena, so arena_ is not null
    // here.
    const Arena::Mark mark = arena_->Here();
    {
      // The inner scope ends the element's life before the rewind gives up the memory its lists
      // sit in.
      Value element;
      if (!ReadValue(element, t, depth)) return false;
      taker_->Take(element, path_);
    }
    arena_->Rewind(mark);
    return true;
  }

  bool ReadObject(Value& out, int depth) {
    out.Kind = Kind::Object;
    std::vector<Member>& members = members_[depth];
    members.clear();
    NameSet names(0, NameHash{&members}, NameEqual{&members});
    Token t;
    for (;;) {
      if (!NextToken(t)) return false;
      if (t.kind == TokenKind::EndObject) break;
      Member& m = members.emplace_back();
      m.Name = Decode(t);
      // Checked before the member's step is pushed, so Pointer() names the object and not the
      // member. The entry holds strings of its own, which lets it outlast a rewind.
      if (Repeated(members, names)) duplicates_.push_back(Duplicate{Pointer(), m.Name});
      // The pointer to the name holds while the value is read, because nested objects gather in
      // other buffers and this one grows only at the next member.
      path_.push_back(PathStep{&m.Name, 0});
      if (!NextToken(t) || !ReadValue(m.Value, t, depth)) return false;
      path_.pop_back();
    }
    out.Members = Finish(members);
    return true;
  }

  // Whether the last member's name was given before in the same object.
  static bool Repeated(const std::vector<Member>& members, NameSet& names) {
    const std::size_t last = members.size() - 1;
    if (members.size() <= kLinearNames) {
      for (std::size_t i = 0; i < last; ++i) {
        if (members[i].Name == members[last].Name) return true;
      }
      return false;
    }
    // At the 17th name the set is still empty, so indices 0 to 15 go in first. Inserting `last`
    // then fails exactly when an equal name is already there.
    if (names.empty()) {
      for (std::size_t i = 0; i < last; ++i) names.insert(i);
    }
    return !names.insert(last).second;
  }

  // The JSON Pointer of the object being read.
  std::string Pointer() const {
    std::string p;
    for (const PathStep& s : path_) {
      // A null Name marks an array index: inside `{"b":[0,{}]}` the inner object is at `/b/1`.
      if (!s.Name) {
        p += '/' + std::to_string(s.Index);
        continue;
      }
      AppendPointerToken(p, *s.Name);
    }
    return p;
  }

  std::string_view data_;
  TokenReader reader_;
  Arena* arena_;
  Taker* taker_;
  std::string decoded_;
  std::vector<PathStep> path_;
  // Containers have depths 1 to 64, so 65 slots let the depth serve as the index.
  std::vector<std::vector<Value>> items_ = std::vector<std::vector<Value>>(kMaxDepth + 1);
  std::vector<std::vector<Member>> members_ = std::vector<std::vector<Member>>(kMaxDepth + 1);
  std::vector<Duplicate> duplicates_;
  base::Error error_;
};

base::Result<Parsed> Read(std::string_view data, Arena* arena, Taker* taker = nullptr) {
  // The whole input is checked before any token is read, so `[1,]` followed by a bad byte reports
  // the bad byte at 5 and not the bracket at 4.
  if (const std::size_t bad = detail::FirstInvalidUTF8(data); bad != std::string_view::npos) {
    return base::Fail(Failure(static_cast<std::int64_t>(bad) + 1, "is not valid UTF-8"));
  }
  return Parser(data, arena, taker).Run();
}

}  // namespace

base::Result<Parsed> Parse(std::string_view data) { return Read(data, nullptr); }

// Members are destroyed in reverse order, so the tree goes before the arena and the text it
// borrows from. Keep `parsed` last.
struct Document::Held {
  std::string owned;  // empty for a document read in place
  std::string_view input;
  Arena arena;
  Parsed parsed;
};

// Defaulted here, where Held is complete, as the unique_ptr needs that to destroy it.
Document::Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

const Value& Document::Root() const {
  // Stands in for a default or moved-from Document; being static, it outlives the reference handed
  // out.
  static const Value kNull;
  return held_ ? held_->parsed.Value : kNull;
}

std::span<const Duplicate> Document::Duplicates() const {
  if (!held_) return {};
  return held_->parsed.Duplicates;
}

std::string_view Document::Input() const { return held_ ? held_->input : std::string_view(); }

namespace {

// Blocks about the size of the input: a report's tree takes a little more.
Arena ArenaFor(std::string_view input) {
  constexpr std::size_t kLeastBlock = 64 * 1024;
  // An input of 1,000 bytes gets blocks of 65,536, one of 100,000 bytes gets 150,000.
  return Arena(std::max(kLeastBlock, input.size() + input.size() / 2));
}

}  // namespace

base::Result<Document> ParseDocument(std::string input) {
  Document d;
  // Sized before `input` is moved from on the next line.
  Arena arena = ArenaFor(input);
  d.held_.reset(new Document::Held{std::move(input), {}, std::move(arena), Parsed()});
  // The view is taken once the string is in its final place: a short string may keep its
  // characters inside the object, so an earlier view would not survive the move.
  d.held_->input = d.held_->owned;
  auto parsed = Read(d.held_->input, &d.held_->arena);
  if (!parsed) return base::Fail(parsed.error());
  d.held_->parsed = std::move(*parsed);
  return d;
}

base::Result<Document> ParseInPlace(std::string_view input, Taker* taker) {
  Document d;
  d.held_.reset(new Document::Held{{}, input, ArenaFor(input), Parsed()});
  auto parsed = Read(input, &d.held_->arena, taker);
  if (!parsed) return base::Fail(parsed.error());
  d.held_->parsed = std::move(*parsed);
  return d;
}

void AppendPointerToken(std::string& pointer, std::string_view name) {
  pointer += '/';
  // One pass over the name, so the `~` written for a `/` is not escaped again: `x/y~z` becomes
  // `/x~1y~0z`.
  for (char c : name) {
    if (c == '~') {
      pointer += "~0";
    } else if (c == '/') {
      pointer += "~1";
    } else {
      pointer += c;
    }
  }
}

}  // namespace vantrel::tool::jsontext
