#include "internal/adapter/probe/git/scanner.hpp"

#include "internal/adapter/probe/git/key_chars.hpp"

namespace vantrel::adapter::probe::git {
namespace {

constexpr std::string_view kUTF8BOM = "\xEF\xBB\xBF";

// git's white space is these four bytes (no vertical tab or form feed).
bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Scanner {
 public:
  explicit Scanner(std::string_view data) : data_(data) {}

  Parsed Run() {
    if (data_.starts_with(kUTF8BOM)) {
      pos_ = kUTF8BOM.size();
    } else if (data_.starts_with(kUTF8BOM.substr(0, 1))) {
      return Fail(1, "a partial byte order mark");
    }
    bool comment = false;
    for (;;) {
      const int c = Next();
      if (c == '\n') {
        if (eof_) return std::move(parsed_);
        comment = false;
        continue;
      }
      if (comment || IsSpace(c)) continue;
      const int begun = line_;
      if (c == '#' || c == ';') {
        comment = true;
      } else if (c == '[') {
        if (!Section()) return Fail(begun, "a section header git cannot read");
      } else if (!IsAlpha(c)) {
        return Fail(begun, "a line git cannot read");
      } else if (!Variable(c)) {
        return Fail(begun, "a key git cannot read");
      }
    }
  }

 private:
  // A carriage return before a line feed is dropped; past the end every
  // read is a line feed with eof_ set.
  int Next() {
    if (pos_ >= data_.size()) {
      eof_ = true;
      return '\n';
    }
    int c = static_cast<unsigned char>(data_[pos_++]);
    if (c == '\r' && pos_ < data_.size() && data_[pos_] == '\n') c = data_[pos_++];
    if (c == '\n') ++line_;
    return c;
  }

  Parsed Fail(int line, std::string error) {
    return Parsed{{}, line, std::move(error)};
  }

  // After "[": the name up to "]" or up to the blank before a subsection.
  bool Section() {
    std::string name;
    for (;;) {
      const int c = Next();
      if (eof_) return false;
      if (c == ']') break;
      if (IsSpace(c)) return Subsection(name, c);  // git takes [ "sub"] too
      if (!IsKeyChar(c) && c != '.') return false;
      name += Lower(c);
    }
    if (name.empty()) return false;
    prefix_ = name + ".";
    return true;
  }

  // [name "sub"]: the subsection keeps its case; a backslash takes the next
  // byte as it is; the header may not run past its line.
  bool Subsection(const std::string& name, int c) {
    do {
      if (c == '\n') return false;
      c = Next();
    } while (IsSpace(c));
    if (c != '"') return false;
    std::string sub;
    for (;;) {
      c = Next();
      if (c == '\n') return false;
      if (c == '"') break;
      if (c == '\\') {
        c = Next();
        if (c == '\n') return false;
      }
      sub += static_cast<char>(c);
    }
    if (Next() != ']') return false;
    prefix_ = name + "." + sub + ".";
    return true;
  }

  bool Variable(int first) {
    Entry entry{prefix_, "", false};
    entry.key += Lower(first);
    int c = Next();
    while (!eof_ && IsKeyChar(c)) {
      entry.key += Lower(c);
      c = Next();
    }
    while (c == ' ' || c == '\t') c = Next();
    if (c != '\n') {
      if (c != '=' || !Value(entry.value)) return false;
      entry.hasValue = true;
      // git hands a value on as a C string: a NUL ends it.
      if (const std::size_t nul = entry.value.find('\0'); nul != std::string::npos) entry.value.resize(nul);
    }
    parsed_.entries.push_back(std::move(entry));
    return true;
  }

  // Each blank outside quotes is kept as a space, and blanks at either end
  // vanish; a comment outside quotes runs to the end of the line.
  bool Value(std::string& out) {
    bool quoted = false;
    bool comment = false;
    std::size_t blanks = 0;
    for (;;) {
      int c = Next();
      if (c == '\n') return !quoted;
      if (comment) continue;
      if (!quoted && IsSpace(c)) {
        if (!out.empty()) ++blanks;
        continue;
      }
      if (!quoted && (c == ';' || c == '#')) {
        comment = true;
        continue;
      }
      out.append(blanks, ' ');
      blanks = 0;
      if (c == '"') {
        quoted = !quoted;
      } else if (c == '\\') {
        if (!Escape(out)) return false;
      } else {
        out += static_cast<char>(c);
      }
    }
  }

  bool Escape(std::string& out) {
    switch (Next()) {
      case '\n':  // the value goes on at the next line
        return true;
      case 't':
        out += '\t';
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'n':
        out += '\n';
        return true;
      case '"':
        out += '"';
        return true;
      case '\\':
        out += '\\';
        return true;
      default:
        return false;
    }
  }

  std::string_view data_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool eof_ = false;
  std::string prefix_;  // the current section and subsection, each with its dot
  Parsed parsed_;
};

}  // namespace

Parsed ParseConfig(std::string_view data) { return Scanner(data).Run(); }

}  // namespace vantrel::adapter::probe::git
