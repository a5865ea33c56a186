// The catalogue of offline tools: what each is called, how it is found, and
// which inputs it takes with their limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/word.hpp"

namespace vantrel::tool::spec {

class Category : public base::Word<Category> {
 public:
  using Word::Word;
  static const Category Certificates, Proxy, Tokens;
};

inline const Category Category::Certificates{"certificates"};
inline const Category Category::Proxy{"proxy"};
inline const Category Category::Tokens{"tokens"};

// How an input is read: "bytes" (a whole file or standard input) or "line".
class Shape : public base::Word<Shape> {
 public:
  using Word::Word;
  static const Shape Bytes, Line;
};

inline const Shape Shape::Bytes{"bytes"};
inline const Shape Shape::Line{"line"};

struct Input {
  std::string Name{};  // the key in the inputs map, the request and messages
  spec::Shape Shape{};
  std::int64_t MaxBytes = 0;
  std::string File{};  // the example file name in help and usage lines
  bool MayBeEmpty = false;
  bool Visible = false;  // typed or pasted input may be echoed
};

struct Tool {
  std::string ID{};  // lower-case letters only
  spec::Category Category{};
  std::string Title{};
  std::string Summary{};
  std::vector<std::string> Keywords{};
  std::vector<spec::Input> Inputs{};  // the first is the main input

  // "file" for the first input, "<name>-file" for the others. The position
  // must be valid.
  std::string FileSwitch(std::size_t i) const;
  // The input called `name`, or nullptr.
  const spec::Input* Input(std::string_view name) const;
  // Whether every word of the query occurs, ignoring case, in the tool's ID,
  // title, summary, keywords and the extra words. No words match every tool.
  bool Match(std::string_view query, std::span<const std::string> extra = {}) const;
};

// cert, csr, noproxy, jwt, in the order of the tool list.
const std::vector<Tool>& All();
// certificates, proxy, tokens.
const std::vector<Category>& Categories();
// The tool whose ID is exactly `id`, or nullptr.
const Tool* Find(std::string_view id);

}  // namespace vantrel::tool::spec
