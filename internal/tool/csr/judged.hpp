// What reading a request gives the checks, the data record and the view.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/core/status/status.hpp"
#include "internal/tool/certfacts/der.hpp"
#include "internal/tool/certfacts/request.hpp"
#include "internal/tool/certfacts/usage.hpp"
#include "internal/tool/derinput/derinput.hpp"
#include "internal/tool/spec/outcome.hpp"

namespace vantrel::tool::csr {

namespace der = certfacts::der;

struct input {
  std::string form{};  // "pem", "base64" or "der"
  derinput::Bytes der{};
  certfacts::Request csr{};
  std::vector<derinput::Skipped> skipped{};
  std::vector<std::string> notes{};
};

struct attributes {
  std::vector<std::string> oids{};  // of every attribute that decodes
  bool readable = false;            // every attribute decodes
  bool password = false;            // a challengePassword is present
  bool msNames = false;             // Microsoft's extension request asks for names
};

struct requested {
  certfacts::KeyUsageBits keyUsage = 0;
  certfacts::ExtKeyUsages usages{};
  bool basic = false;
  bool isCA = false;
  std::int64_t maxPathLen = -1;
  std::vector<std::string> broken{};  // extensions that do not decode, in words
  bool names = false;                 // a subject alternative name is asked for
};

enum class Validity { kNotChecked, kVerifies, kDoesNotVerify };

struct judged {
  input in{};
  attributes attrs{};
  requested req{};
  bool tls = false;
  spec::Check signature{};
  Validity valid = Validity::kNotChecked;
};

// Reading.
base::Result<input> read(std::string_view raw);
bool isSignedMessage(certfacts::der::Bytes der);
attributes attributesOf(certfacts::der::Bytes tbs);
bool asksForNames(certfacts::der::Bytes value);
requested requestedOf(const std::vector<certfacts::Extension>& extensions);
std::optional<certfacts::KeyUsageBits> keyUsageOf(certfacts::der::Bytes value);

// Judging.
judged judge(input in);
std::vector<spec::Check> checks(const judged& j);
std::vector<std::string> notes(const judged& j);
const std::vector<std::string>& checkOrder();
certfacts::PublicKey keyOf(const certfacts::Request& c);
std::vector<std::string> hosts(const certfacts::Request& c);

// Names.
spec::Check namesCheck(const judged& j);
std::optional<spec::Check> namesSpellingCheck(const judged& j);
std::optional<spec::Check> commonNameCheck(const judged& j);
std::string nameProblem(std::string_view name);
std::string labelProblem(std::string_view label);
bool amongHosts(const certfacts::Request& c, std::string_view common_name);

// The record and the page.
jsontext::Value data(const judged& j);
std::vector<spec::Block> view(const judged& j);
std::map<std::string, core::status::Status> byID(const judged& j);
std::string authorityWords(bool is_ca, std::int64_t max_path_len);

}  // namespace vantrel::tool::csr
