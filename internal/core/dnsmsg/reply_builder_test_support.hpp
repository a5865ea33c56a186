// A DNS reply written byte by byte for tests: a header with QR set, then
// whatever questions and answers the test adds, counted as they are added.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "internal/core/dnsmsg/dnsmsg.hpp"

namespace vantrel::core::dnsmsg::testing {

class ReplyBuilder {
 public:
  explicit ReplyBuilder(std::uint16_t id)
      : bytes_{static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id), 0x81, 0x80, 0, 0, 0, 0, 0, 0, 0, 0} {}

  ReplyBuilder& Code(std::uint8_t rcode) {
    bytes_[3] = static_cast<std::uint8_t>((bytes_[3] & 0xF0) | rcode);
    return *this;
  }
  ReplyBuilder& Truncated() {
    bytes_[2] |= 0x02;
    return *this;
  }
  ReplyBuilder& NotAResponse() {
    bytes_[2] &= 0x7F;
    return *this;
  }
  // A question whose name is written label by label, as given.
  ReplyBuilder& Question(std::string_view name, Type type) { return QuestionNamed(Labels(name), type); }
  // A question whose name is the given raw bytes (a pointer, a broken label).
  ReplyBuilder& QuestionNamed(std::vector<std::uint8_t> name, Type type) {
    Append(name);
    Put16(type.value);
    Put16(1);
    Bump(4);
    return *this;
  }
  // An answer record owned by the first question's name (a pointer to 12).
  ReplyBuilder& Answer(Type type, std::vector<std::uint8_t> data, std::uint16_t cls = 1) {
    Append({0xC0, 0x0C});
    Put16(type.value);
    Put16(cls);
    Append({0, 0, 0x0E, 0x10});
    Put16(static_cast<std::uint16_t>(data.size()));
    Append(data);
    Bump(6);
    return *this;
  }
  ReplyBuilder& Raw(std::vector<std::uint8_t> bytes) {
    Append(bytes);
    return *this;
  }
  ReplyBuilder& Count(std::size_t at, std::uint16_t value) {
    bytes_[at] = static_cast<std::uint8_t>(value >> 8);
    bytes_[at + 1] = static_cast<std::uint8_t>(value);
    return *this;
  }
  std::vector<std::uint8_t> Bytes() const { return bytes_; }

  static std::vector<std::uint8_t> Labels(std::string_view name) {
    std::vector<std::uint8_t> out;
    while (!name.empty()) {
      std::size_t dot = name.find('.');
      std::string_view label = name.substr(0, dot);
      out.push_back(static_cast<std::uint8_t>(label.size()));
      out.insert(out.end(), label.begin(), label.end());
      name = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    }
    out.push_back(0);
    return out;
  }

 private:
  void Append(const std::vector<std::uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
  void Put16(std::uint16_t v) { Append({static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}); }
  void Bump(std::size_t at) { Count(at, static_cast<std::uint16_t>((bytes_[at] << 8 | bytes_[at + 1]) + 1)); }

  std::vector<std::uint8_t> bytes_;
};

}  // namespace vantrel::core::dnsmsg::testing
