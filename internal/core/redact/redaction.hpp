// The masking of every text a report or a failure message quotes from this
// machine. Credentials are always masked; in the names mode host names and
// resolver addresses also become numbered pseudonyms ([host-1],
// [resolver-1]), one per name, stable within one redaction. Pseudonyms are
// issued as names are met, so a redaction belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/core/redact/sensitive.hpp"

namespace vantrel::core::redact {

enum class Mode : std::uint8_t {
  kCredentials = 0,  // credentials only
  kNames = 1,        // also host names and resolver addresses
};

struct TargetShown {
  std::string text;
  bool removed = false;
};

struct SettingShown {
  std::string value;
  bool carried_credentials = false;
};

class Redaction {
 public:
  // Entries with an empty text are dropped; the rest are kept longest
  // first, so a name is replaced before any shorter name inside it.
  Redaction(redact::Mode mode, std::vector<Sensitive> sensitive);

  redact::Mode Mode() const { return mode_; }
  bool MasksNames() const { return mode_ == redact::Mode::kNames; }

  // Free text: names first (names mode), then credentials.
  std::string Text(std::string_view text);
  // A host with an optional port: the host by its pseudonym (names mode),
  // then credentials. The sensitive names are not searched.
  std::string Authority(std::string_view text);
  // The target as typed, reduced to what is safe to show. The parts it
  // hides are remembered for HideTargetParts.
  TargetShown Target(std::string_view url);
  // Text that may repeat the target's URL or pieces of it (what a PAC
  // script was asked about and answered): its path, its query and each
  // query value are shown as Target shows them. Pieces shorter than four
  // bytes are left, since they would hide ordinary words and numbers.
  std::string HideTargetParts(std::string_view text) const;
  // A setting's value, and whether a credential was taken out of it.
  SettingShown SettingValue(std::string_view name, std::string_view value);
  // Whether credential masking would change the text.
  static bool CarriedCredentials(std::string_view text);

 private:
  void MaskNames(std::string& text);
  void ReplaceSensitive(const Sensitive& entry, std::string& text);
  void MaskHostsInURLs(std::string& text);
  std::string PseudonymFor(std::string_view kind, std::string_view text);

  redact::Mode mode_;
  std::vector<Sensitive> sensitive_;
  std::map<std::string, std::string> pseudonyms_;  // by lower-cased name
  std::map<std::string, std::string> spellings_;   // lower-cased spelling to name
  std::set<std::string, std::less<>> issued_;
  std::map<std::string, int, std::less<>> counts_;
  // What Target hid, longest first, and what stands in its place.
  std::vector<std::pair<std::string, std::string>> target_parts_;
};

inline Redaction New(Mode mode, std::vector<Sensitive> sensitive) {
  return Redaction(mode, std::move(sensitive));
}

// The host and the port (with its colon) of "host:port" or "[v6]:port".
struct HostPort {
  std::string_view host;
  std::string_view port;
};
HostPort SplitPort(std::string_view text);

}  // namespace vantrel::core::redact
