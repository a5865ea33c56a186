// The text of a JSON value: a view of text that lives elsewhere (a
// document's input, a literal) or a copy of its own. A document's tree is
// mostly views, so reading one copies almost nothing; a copy of a text always
// owns its bytes, so a copied value outlives the document it came from.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vantrel::tool::jsontext {

class Str {
 public:
  Str() = default;
  Str(std::string_view text) { Copy(text); }  // NOLINT: a text converts on purpose
  Str(const std::string& text) : Str(std::string_view(text)) {}  // NOLINT
  Str(const char* text) : Str(std::string_view(text)) {}         // NOLINT

  // Text that outlives every value holding it: a literal.
  static Str Static(std::string_view text) { return Str(text, Hold::Static); }
  // Text that its owner keeps for as long as the value is read.
  static Str Borrowed(std::string_view text) { return Str(text, Hold::Borrowed); }

  Str(const Str& other) : data_(other.data_), size_(other.size_) {
    if (other.hold_ != Hold::Static) Copy(other.view());
  }
  Str(Str&& other) noexcept : data_(other.data_), size_(other.size_), hold_(other.hold_) {
    other.Forget();
  }
  Str& operator=(const Str& other) {
    if (this != &other) *this = Str(other);
    return *this;
  }
  Str& operator=(Str&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = other.data_;
      size_ = other.size_;
      hold_ = other.hold_;
      other.Forget();
    }
    return *this;
  }
  ~Str() { Release(); }

  std::string_view view() const { return {data_, size_}; }
  operator std::string_view() const { return view(); }  // NOLINT
  operator std::string() const { return std::string(view()); }  // NOLINT

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }
  char operator[](std::size_t i) const { return data_[i]; }

  friend bool operator==(const Str& a, const Str& b) { return a.view() == b.view(); }
  friend bool operator==(const Str& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const Str& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const Str& a, const char* b) { return a.view() == b; }
  friend std::strong_ordering operator<=>(const Str& a, const Str& b) {
    return a.view() <=> b.view();
  }
  friend std::strong_ordering operator<=>(const Str& a, std::string_view b) {
    return a.view() <=> b;
  }

 private:
  enum class Hold : std::uint8_t { Static, Borrowed, Owned };

  Str(std::string_view text, Hold hold)
      : data_(text.data()), size_(Size(text.size())), hold_(hold) {}

  // Texts hold fewer than 4 GiB, as do the documents they come from.
  static std::uint32_t Size(std::size_t n);
  void Copy(std::string_view text);
  void Release() {
    if (hold_ == Hold::Owned) delete[] data_;
  }
  void Forget() {
    data_ = nullptr;
    size_ = 0;
    hold_ = Hold::Static;
  }

  const char* data_ = nullptr;
  std::uint32_t size_ = 0;
  Hold hold_ = Hold::Static;
};

// For fmt and for test messages.
inline std::string_view format_as(const Str& s) { return s.view(); }
std::ostream& operator<<(std::ostream& out, const Str& s);

}  // namespace vantrel::tool::jsontext
