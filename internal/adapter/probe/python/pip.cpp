/*
 * Works out which certificates the pip inside an interpreter verifies against and fills a report
 * row with the verdict on the presented chain. PipStore drives it: it picks the variant from pip's
 * release and settings, then the file that a variable or option names, then rules out address
 * targets that pip cannot reach. After that, one of three judges reads the files, builds a bundle
 * and fills the row. A step that cannot be settled writes its reason into NotAssessed and ends the
 * work, so the order of the checks decides which reason is shown.
 */
#include "internal/adapter/probe/python/pip.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "internal/adapter/probe/ca_directories.hpp"
#include "internal/adapter/probe/file_end.hpp"
#include "internal/adapter/probe/python/store.hpp"
#include "internal/adapter/probe/python/targets.hpp"
#include "internal/adapter/probe/verify.hpp"
#include "internal/base/quote.hpp"
#include "internal/tool/certfacts/certificate.hpp"
#include "internal/tool/certfacts/openssl.hpp"
#include "internal/tool/certfacts/pem.hpp"

namespace vantrel::adapter::probe::python {
namespace {

using core::report::StoreForm;
using core::report::TrustStore;

// From this release on pip reads this machine's store by default.
constexpr Release kTruststoreRelease{24, 2};
constexpr std::string_view kKeyUsage = "2.5.29.15";
constexpr std::string_view kBasicConstraints = "2.5.29.19";
constexpr tool::certfacts::KeyUsageBits kCertSign = 32;  // keyCertSign, as the reader numbers the bits

// The parts compare as numbers, so 24.10 is not before 24.2.
bool Before(const Release& r, const Release& than) {
  return r.major < than.major || (r.major == than.major && r.minor < than.minor);
}

bool Holds(const std::vector<std::string>& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

std::string Unread(const std::string& file, const base::Error& err) {
  return fmt::format("this pip reads {}, which could not be read ({}), so what it makes of the chain is undetermined",
                     file, err);
}

// The answer as pip's own connections see it: none of the interpreter's
// certificates, and the flags pip's context verifies with.
Answer ViewOf(const Answer& a, std::int64_t flags) {
  Answer view = a;
  view.DER.clear();
  view.Flags = flags;
  return view;
}

// Callers have read the file by the time they come here, so a row whose file could not be read
// keeps the System form that PipStore gave it.
void Place(const Machine& m, TrustStore& row, const std::string& path) {
  row.StoreForm = StoreForm::File;
  row.StorePath = Spelled(m, path);
  row.FileEnd = ReadEndOf(m.source, path);
}

void OnCertifi(const Machine& m, TrustStore& row, const Answer& a, const PipAnswer& p, const std::string& named,
               const core::trust::Chain& chain, base::Instant now) {
  if (!p.LegacyFlags) {
    row.NotAssessed = "this pip did not report the flags its connections verify with, so what it makes of the chain is undetermined";
    return;
  }
  // In this variant a named file replaces the certifi bundle; the two truststore judges add it to
  // the bundle instead.
  const std::string file = named.empty() ? p.Certifi : named;
  auto bytes = FileOf(m, file);
  if (!bytes) {
    row.NotAssessed = Unread(file, bytes.error());
    return;
  }
  Place(m, row, file);
  const Answer view = ViewOf(a, *p.LegacyFlags);
  // The view carries no certificates of the interpreter, so the bundle holds just this file.
  // Undecided gets empty directory details because this variant reads no hashed directory.
  Judge(row, view, Bundle(view, {*bytes}), chain, now);
  Undecided(row, view, "", "", {});
}

// Windows: pip's own list first; what it does not close is left to the
// account's store.
void OnWindows(const Machine& m, TrustStore& row, const Answer& a, const PipAnswer& p, const std::string& named,
               const core::trust::Chain& chain, base::Instant now) {
  // Both lists count here, and the named file goes last because files.back() is later reported as
  // the store path.
  std::vector<std::string> files{p.Certifi};
  if (!named.empty()) files.push_back(named);
  std::vector<std::string> texts;
  for (const std::string& file : files) {
    auto bytes = FileOf(m, file);
    if (!bytes) {
      row.NotAssessed = Unread(file, bytes.error());
      return;
    }
    texts.push_back(std::move(*bytes));
  }
  const Answer view = ViewOf(a, 0);
  // Certificates that OpenSSL would not take as authorities are removed first, so an ordinary
  // server certificate in one of the files does not become an anchor.
  const std::string anchors = AuthoritiesOnly(Bundle(view, {texts.begin(), texts.end()}));
  Judge(row, view, anchors, chain, now);
  // The verdict is optional: a refusal and a missing verdict both go on to the check below.
  if (row.TrustsPresentedChain == true) {
    row.StoreForm = StoreForm::File;
    row.StorePath = files.back();
    return;
  }
  // A refusal is handed on to the account's store. With no verdict, what Judge left in the row
  // stands if some block could end a chain; a list that cannot end one is handed on as well.
  if (row.TrustsPresentedChain.has_value() || !EndsAChain(anchors)) {
    Undetermined(row, "its own list does not close the chain, and pip then takes the answer of Windows, which judges by system-store CurrentUser");
    row.DefersTo = core::report::StoreRef{"system-store", "CurrentUser"};
  }
}

void OnTruststore(const Machine& m, TrustStore& row, const Answer& a, const PipAnswer& p, const std::string& named,
                  const core::trust::Chain& chain, base::Instant now) {
  if (!p.TruststoreLoads) {
    row.NotAssessed = "this pip's truststore did not say which files it loads, so what it makes of the chain is undetermined";
    return;
  }
  std::string loaded;
  Directories dirs;
  // An entry without a value stands for OpenSSL's default paths, which bring in the interpreter's
  // default file and its hashed directories. A load of /etc/other.pem alone leaves dirs empty, so
  // the defaults do not count.
  for (const std::optional<std::string>& load : *p.TruststoreLoads) {
    if (load) {
      loaded = *load;
    } else {
      if (a.CAFile) loaded = *a.CAFile;
      dirs = DirectoriesOf(a, m.platform);
    }
  }
  std::vector<std::string> texts;
  // Empty names are skipped, but one file that cannot be read ends the assessment, since a verdict
  // from part of the list could be wrong.
  for (const std::string& file : {loaded, p.Certifi, named}) {
    if (file.empty()) continue;
    auto bytes = FileOf(m, file);
    if (!bytes) {
      row.NotAssessed = Unread(file, bytes.error());
      return;
    }
    texts.push_back(std::move(*bytes));
  }
  const Hashed hashed = HashedAnchors(m.source, m.files, dirs.dirs);
  texts.push_back(hashed.anchors);
  const Answer view = ViewOf(a, 0);
  Judge(row, view, Bundle(view, {texts.begin(), texts.end()}), chain, now);
  Undecided(row, view, dirs.relative, hashed.failedDirectory, hashed.err);
  // The named file is shown before the loaded one. When both are empty the anchors came from
  // certifi or the directories, and the row stays in the System form.
  const std::string& file = named.empty() ? loaded : named;
  if (!file.empty()) Place(m, row, file);
}

// Whether OpenSSL counts the certificate as an authority.
bool Authority(const tool::certfacts::Certificate& c, long version) {
  const auto& ext = c.Extensions;
  const bool keyUsage = std::find(ext.begin(), ext.end(), kKeyUsage) != ext.end();
  // A key usage without certificate signing rules the certificate out, even if its basic
  // constraints say CA.
  if (keyUsage && (c.KeyUsage & kCertSign) == 0) return false;
  if (std::find(ext.begin(), ext.end(), kBasicConstraints) != ext.end()) return c.IsCA;
  // No basic constraints here. Above version 1, a key usage is enough, since it has already passed
  // the signing check; a version 1 certificate (field 0) counts when its subject equals its
  // issuer.
  if (version != 0) return keyUsage;
  return c.RawSubject == c.RawIssuer;
}

// The X.509 version field (0 for version 1), or none when OpenSSL cannot
// read the certificate.
std::optional<long> VersionOf(const Der& der) {
  tool::certfacts::StartOpenSSL();
  // d2i_X509 moves the pointer it is given, so it gets a copy and not the buffer's own.
  const unsigned char* at = der.data();
  tool::certfacts::X509Ptr cert(d2i_X509(nullptr, &at, static_cast<long>(der.size())));
  if (!cert) {
    (void)tool::certfacts::TakeOpenSSLError();
    return std::nullopt;
  }
  return X509_get_version(cert.get());
}

}  // namespace

std::optional<Release> ReleaseOf(std::string_view version) {
  int parts[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const std::size_t dot = version.find('.');
    if (i == 0 && dot == std::string_view::npos) return std::nullopt;
    // When no dot is left, substr(0, npos) takes the whole rest, which is how the 2 of "24.2" is
    // read.
    const std::string_view part = version.substr(0, dot);
    std::size_t n = 0;
    while (n < part.size() && part[n] >= '0' && part[n] <= '9') {
      // Checked before the multiplication: the largest value that passes gives 100000000 * 10 + 9
      // = 1000000009, which fits a 32-bit int. Longer numbers give no release.
      if (parts[i] > 100000000) return std::nullopt;
      parts[i] = parts[i] * 10 + (part[n] - '0');
      ++n;
    }
    if (n == 0) return std::nullopt;
    version = dot == std::string_view::npos ? std::string_view{} : version.substr(dot + 1);
  }
  return Release{parts[0], parts[1]};
}

// Exactly one of the two fields is filled, and PipStore takes a non-empty sentence as the sign
// that there is no variant.
Variant VariantOf(const PipAnswer& pip) {
  const std::optional<Release> release = ReleaseOf(pip.Version);
  if (!release) {
    return {"", fmt::format("this pip reports the version {}, which this program cannot place before or after 24.2, where pip began to read this machine's store",
                            base::Quote(pip.Version))};
  }
  if (Before(*release, kTruststoreRelease)) {
    if (Holds(pip.Features, "truststore")) {
      return {"", "this pip reads this machine's store only because --use-feature=truststore asks it to, which this program has not measured"};
    }
    return {"certifi", ""};
  }
  // Both conditions are needed: a pip from 24.2 on that carries no truststore, or was told to use
  // legacy-certs, falls through to certifi.
  if (!Holds(pip.Deprecated, "legacy-certs") && pip.Truststore) return {"truststore", ""};
  return {"certifi", ""};
}

Named VerifyOf(const PipAnswer& pip) {
  const std::optional<Release> release = ReleaseOf(pip.Version);
  // From 24.2 on the two variables are passed over once a proxy is set or the proxy environment is
  // ignored. A release that cannot be placed follows the same rule.
  const bool variablesCount = (release && Before(*release, kTruststoreRelease)) || (!pip.Proxy && !pip.NoProxyEnv);
  // A variable set to the empty string counts as not set, so the next source gets its turn.
  const auto set = [](const std::optional<std::string>& v) { return v && !v->empty(); };
  if (variablesCount && set(pip.RequestsCABundle)) return {*pip.RequestsCABundle, "REQUESTS_CA_BUNDLE"};
  if (variablesCount && set(pip.CurlCABundle)) return {*pip.CurlCABundle, "CURL_CA_BUNDLE"};
  // PIP_CERT decides just the label; the path comes from Cert in both cases.
  if (set(pip.Cert) && set(pip.PipCert)) return {*pip.Cert, "PIP_CERT"};
  if (set(pip.Cert)) return {*pip.Cert, "cert"};
  return {};
}

std::string AddressRefused(bool addressed, std::string_view variant, const std::optional<std::string>& urllib3) {
  if (!addressed || variant != "truststore") return "";
  if (!urllib3) {
    return "this pip runs on truststore and did not say which urllib3 it connects through, and before urllib3 2 an https connection to an IP address is refused before any certificate is read, so what this pip makes of this target is undetermined";
  }
  const std::optional<Release> release = ReleaseOf(*urllib3);
  if (!release) {
    return fmt::format("this pip connects through urllib3 {}, which this program cannot place before or after 2, and before 2 an https connection to an IP address is refused before any certificate is read, so what this pip makes of this target is undetermined",
                       base::Quote(*urllib3));
  }
  // The major number alone decides: 1.26.18 is refused, 2.2.1 passes.
  if (release->major < 2) {
    return fmt::format("this pip runs on truststore with urllib3 {}, which opens https to an IP address without the server's name, and truststore refuses that before any certificate is read - so this pip cannot reach this target whatever it trusts. pip 26.1 or later, a host name in place of the address, or --use-deprecated=legacy-certs reaches it",
                       *urllib3);
  }
  return "";
}

base::Result<std::string> FileOf(const Machine& m, const std::string& path) {
  if (!Absolute(path, m.platform)) return base::Fail(base::Errorf("{} is not an absolute path", base::Quote(path)));
  return file::ReadFrom(m.source, path);
}

std::string AuthoritiesOnly(std::string_view pem) {
  std::string out;
  for (auto next = tool::certfacts::DecodePEM(pem); next.block; next = tool::certfacts::DecodePEM(next.rest)) {
    const tool::certfacts::PEMBlock& block = *next.block;
    auto cert = tool::certfacts::ParseCertificate(block.Bytes);
    const std::optional<long> version = VersionOf(block.Bytes);
    // Authority needs both readings, so it is asked when both succeeded; a block that either
    // reader fails on is kept.
    if (!cert || !version || Authority(*cert, *version)) out += tool::certfacts::EncodePEM(block.Type, block.Bytes);
  }
  return out;
}

bool EndsAChain(std::string_view pem) {
  for (auto next = tool::certfacts::DecodePEM(pem); next.block; next = tool::certfacts::DecodePEM(next.rest)) {
    if (!tool::certfacts::ParseCertificate(next.block->Bytes) || SelfSigned(next.block->Bytes)) return true;
  }
  return false;
}

TrustStore PipStore(const Machine& m, const Interpreter& in, const core::trust::Chain& chain, base::Instant now) {
  TrustStore row;
  row.Runtime = "pip";
  row.Instance = in.path;
  row.SelectedBy = in.selectedBy;
  row.StoreForm = StoreForm::System;
  // Precondition: the interpreter has a reply and the reply has pip facts, as both are
  // dereferenced without a check.
  const Answer& a = *in.reply;
  const PipAnswer& p = *a.Pip;
  if (!p.Failed.empty()) {
    row.NotAssessed = fmt::format("this interpreter has pip, and pip's own code could not say what it reads - the step {}", p.Failed);
    return row;
  }
  const Variant variant = VariantOf(p);
  if (!variant.sentence.empty()) {
    row.NotAssessed = variant.sentence;
    return row;
  }
  row.Variant = variant.variant;
  const Named named = VerifyOf(p);
  if (!named.by.empty()) {
    // Added before the path is checked, so a row that ends as not assessed still shows which
    // setting named the file.
    row.SelectedBy->push_back(named.by);
    if (!Absolute(named.path, m.platform)) {
      row.NotAssessed = fmt::format("{} names {}, a relative path pip looks up from wherever it starts, so what this pip makes of the chain is undetermined",
                                    named.by, named.path);
      return row;
    }
  }
  // Comes before any file is opened, because no list matters when the connection itself is
  // refused.
  if (std::string refused = AddressRefused(m.addressed, variant.variant, p.Urllib3); !refused.empty()) {
    row.NotAssessed = std::move(refused);
    return row;
  }
  // The certifi variant works alike on each platform; the platform matters just for truststore.
  if (variant.variant == "certifi") {
    OnCertifi(m, row, a, p, named.path, chain, now);
  } else if (m.platform == "windows") {
    OnWindows(m, row, a, p, named.path, chain, now);
  } else if (m.platform == "darwin") {
    row.NotAssessed = "this pip asks macOS through truststore, which this program does not read, so what it makes of the chain is undetermined";
  } else {
    OnTruststore(m, row, a, p, named.path, chain, now);
  }
  return row;
}

}  // namespace vantrel::adapter::probe::python
