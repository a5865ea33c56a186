// The report every text form's golden pages are made of: each layer with
// its kinds of finding, control characters and broken bytes in free texts,
// unset defaults, a ten-certificate chain, a fix command longer than a line
// and notes with line breaks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "internal/core/report/report.hpp"

namespace vantrel::adapter::render::testing {

namespace report = core::report;
using core::layer::ID;
using core::status::Status;
using report::Finding;
using report::FindingKind;

namespace fixture_detail {

using core::status::Reason;
using report::Source;

// Without a value the finding is marked Default whatever source was passed, and takes the standard
// summary for unset variables. An empty string passed as the value still counts as set, because
// the test is on the optional and not on the text.
inline Finding Env(std::string name, std::optional<std::string> value, Source source = Source::Detected) {
  Finding f;
  f.Kind = FindingKind::EnvironmentVariable;
  f.Source = value ? source : Source::Default;
  f.Summary = value ? name + " is set" : report::NotSetSummary(name);
  // An unset variable gets an empty Value, so the third field is what separates it from a variable
  // set to nothing.
  f.EnvironmentVariable = report::EnvironmentVariable{name, value.value_or(""), value.has_value(), false};
  return f;
}

// Takes the body whole and by value. The callers fill it by position, so a change in the field
// order of NameResolution reaches every call.
inline Finding Resolution(std::string summary, report::NameResolution body) {
  Finding f{FindingKind::NameResolution, std::move(summary), Source::Detected};
  f.NameResolution = std::move(body);
  return f;
}

inline Finding Connect(std::string address, report::ConnectOutcome outcome, std::int64_t ms) {
  Finding f{FindingKind::TCPConnect, address + " " + outcome.String(), Source::Detected};
  f.TCPConnect = report::TCPConnect{address, 443, outcome, ms};
  return f;
}

// The serial is also the day of January in both dates, so it has to stay between 1 and 31.
inline report::Certificate Cert(std::string subject, std::string issuer, std::vector<std::string> names, bool ca,
                         int serial) {
  report::Certificate c;
  c.Subject = std::move(subject);
  c.Issuer = std::move(issuer);
  // An empty list leaves DNSNames unset, not present and empty.
  if (!names.empty()) c.DNSNames = std::move(names);
  c.NotBefore = base::Instant::FromCivil(2025, 1, serial, 0, 0, 0, 0, 7200);
  c.NotAfter = base::Instant::FromCivil(2027, 1, serial, 23, 59, 59, 999000000);
  // Builds 64 characters that look like a hex digest: 62 copies of a letter from a to f, then the
  // serial in two digits. Serial 1 gives 62 times b and then 01, serial 10 gives 62 times e and
  // then 10. A serial of 100 or more would make the text too long.
  c.FingerprintSHA256 = std::string(62, static_cast<char>('a' + serial % 6)) + fmt::format("{:02d}", serial);
  c.IsCA = ca;
  return c;
}

// One leaf, two certificates without a subject, six issuing authorities and a root make ten. The
// summary of the handshake finding in FullReport states that number, so both have to change
// together.
inline std::vector<report::Certificate> LongChain() {
  std::vector<std::string> leaf_names;
  for (int i = 1; i <= 9; ++i) leaf_names.push_back(fmt::format("service-{}.intranet.example.com", i));
  std::vector<report::Certificate> chain;
  // The leaf carries nine names, a list too long for a short line, and its subject hides a
  // terminal escape sequence.
  chain.push_back(Cert("CN=intranet.example.com,O=Example\x1b[2J Corp", "CN=Inspect Issuing CA 9", leaf_names,
                       false, 1));
  // With no subject, this certificate can be named only by its DNS name. The next one has no DNS
  // name either.
  chain.push_back(Cert("", "CN=Inspect Issuing CA 8", {"relay.example.com"}, false, 2));
  chain.push_back(Cert("", "CN=Inspect Issuing CA 7", {}, false, 3));
  // The loop variable is also the serial. At 4 it gives subject CA 9 and issuer CA 8, and at 9 it
  // gives CA 4 and CA 3.
  for (int i = 4; i <= 9; ++i) {
    chain.push_back(Cert(fmt::format("CN=Inspect Issuing CA {}", 13 - i),
                         fmt::format("CN=Inspect Issuing CA {}", 12 - i), {}, true, i));
  }
  // Subject and issuer are equal, as in a self-signed root, and both contain two bytes that never
  // occur in UTF-8.
  chain.push_back(Cert("CN=Inspect Root \xff\xfe CA", "CN=Inspect Root \xff\xfe CA", {}, true, 10));
  return chain;
}

// Everything here is a fixed value, with nothing taken from the clock or the machine, so pages
// made from it can be compared byte for byte. The layers are filled from L0 to L5, and any change
// to a value shows up in the pages.
inline report::Report FullReport() {
  report::Report r;
  r.Tool = {"vantrel", "0.3.0"};
  r.Run.StartedAt = base::Instant::FromCivil(2026, 3, 1, 10, 15, 2, 500000000, 3600);
  // This is 2 minutes and 3.2504 seconds. The part below a millisecond makes a form that shows
  // milliseconds drop or round something.
  r.Run.Duration = std::chrono::nanoseconds(123250400000);
  // The escape sequence would switch a terminal to red if a form passed it through.
  r.Run.Target = "https://intranet.example.com/api?q=\x1b[31m";
  r.Run.PrivilegeLevel = report::PrivilegeLevel::User;
  r.Run.Platform = {"linux", "amd64", report::Tristate::Undetermined};
  r.Verdict.Status = Status::Fail;
  r.Verdict.Sentence =
      "The server at intranet.example.com presented a chain that was re-signed on the way here by an "
      "inspection product, and no trust store on this machine holds the authority that signed it, so every "
      "runtime will refuse the connection.";
  // L4 is the only layer below with status Fail, and the verdict has to name it and carry the
  // matching exit code.
  r.Verdict.Layer = ID::L4;
  r.Verdict.ExitCode = core::exitcode::Code::Diagnosis;

  // Collected here and assigned to the report at the end. Each layer is copied in by push_back, so
  // its findings must be set before that call; later changes to the local would be lost.
  std::vector<report::LayerResult> layers;

  // L0: set variables, control characters and broken bytes in values, and
  // unset defaults folded into one line.
  report::LayerResult l0{ID::L0, Status::Warn, {}, "HTTPS_PROXY sends this target through a proxy.", {}};
  std::vector<Finding> env;
  env.push_back(Env("HTTPS_PROXY", "http://[redacted]@proxy.corp.example:3128", Source::Configured));
  // Tab, line break, escape and bell in one value: printed raw, they would break the row and could
  // set the title of a terminal window.
  env.push_back(Env("NO_PROXY", ".corp.example,\tlocalhost\n,\x1b]0;title\x07"));
  // The byte c3 opens a two-byte sequence that 28 cannot finish, so the text is broken UTF-8. The
  // literal is split because the c and e of certs are hex digits and would be read as part of the
  // \x28 escape.
  env.push_back(Env("SSL_CERT_FILE", "/etc/ssl/\xc3\x28" "certs.pem"));
  // These thirteen names keep the standard summary and the Default source, which is what allows
  // them to be folded together.
  for (const char* name : {"HTTP_PROXY", "http_proxy", "https_proxy", "ALL_PROXY", "all_proxy", "no_proxy",
                           "SSL_CERT_DIR", "REQUESTS_CA_BUNDLE", "CURL_CA_BUNDLE", "NODE_EXTRA_CA_CERTS",
                           "NODE_TLS_REJECT_UNAUTHORIZED", "GIT_SSL_CAINFO", "JAVA_TOOL_OPTIONS"}) {
    env.push_back(Env(name, std::nullopt));
  }
  // Unset but not by default: an ordinary row.
  Finding odd = Env("PIP_CERT", std::nullopt);
  // The source stays Default as Env set it. Only this summary differs from the standard one, so a
  // form that folds by source alone would wrongly swallow the row.
  odd.Summary = "PIP_CERT is not set, and pip.conf names no cert either";
  env.push_back(odd);
  l0.Findings = env;
  layers.push_back(l0);

  // L1: both views, a duration without addresses, and no answer at all.
  report::LayerResult l1{ID::L1, Status::Pass, {}, "", {}};
  // The three cases are an answer with an IPv4 and an IPv6 address, an NXDOMAIN answer whose
  // address list is empty but whose duration is 12, and a server that timed out and so has neither
  // a response code nor a duration.
  l1.Findings = std::vector<Finding>{
      Resolution("system view of intranet.example.com",
                 {"intranet.example.com", report::ResolutionView("system"), "", "", "", {},
                  std::vector<std::string>{"10.20.30.40", "2001:db8::40"}, 3, report::Divergence("agree")}),
      Resolution("10.0.0.53 answered NXDOMAIN for AAAA",
                 {"intranet.example.com", report::ResolutionView("direct"), "10.0.0.53", "AAAA", "NXDOMAIN",
                  {}, std::vector<std::string>{}, 12, {}}),
      Resolution("10.0.0.54 did not answer", {"intranet.example.com", report::ResolutionView("direct"),
                                               "10.0.0.54", "A", "", report::NoAnswer("timeout"), {}, 0, {}}),
  };
  layers.push_back(l1);

  // L2: values too wide for columns, so every row of the layer flows.
  report::LayerResult l2{ID::L2, Status::Warn, {},
                         "The proxy settings of this machine disagree:\nthe environment names a proxy "
                         "and the PAC script sends this target DIRECT.",
                         {}};
  Finding stack{FindingKind::ProxyStack, "the environment names proxy.corp.example:3128 for https",
                Source::Configured};
  report::ProxyStack sb;
  sb.Stack = "environment";
  sb.Read = true;
  sb.Selected = report::ProxyServer{"https", "http", "proxy.corp.example:3128", true};
  // Copies the selected server, so Selected has to be set before this line.
  sb.Servers = std::vector<report::ProxyServer>{*sb.Selected};
  // Only python differs from the others, so a form cannot print one result for all four clients.
  sb.BypassRules = std::vector<report::ProxyBypassRule>{
      {"curl", false}, {"go", false}, {"python", true}, {"node", false}};
  sb.Caveats = std::vector<std::string>{"The proxy setting carried a user name and password, which were cut out."};
  stack.ProxyStack = sb;
  Finding divergence{FindingKind::StackDivergence, "the environment and the PAC script disagree", Source::Derived};
  divergence.StackDivergence = report::StackDivergence{"conflicting", std::vector<std::string>{"environment", "pac"}};
  Finding pac{FindingKind::PACScript, "http://wpad.corp.example/wpad.dat answered", Source::Detected};
  report::PACScript pb;
  pb.URL = "http://wpad.corp.example/wpad.dat";
  pb.Fetched = true;
  pb.Outcome = "answered";
  pb.Answer = "DIRECT; PROXY backup.corp.example:8080";
  // The same two directives as in the answer text above, split into parts. They are written by
  // hand, so the answer, this list and Selected must be kept in step.
  pb.Directives = std::vector<report::PACDirective>{{"DIRECT", "", true}, {"PROXY", "backup.corp.example:8080", true}};
  // The second directive is selected, so a form that marks the first one by habit is caught.
  pb.Selected = report::PACDirective{"PROXY", "backup.corp.example:8080", true};
  // The escape byte sits inside a host name, a place where a form may not expect one.
  pb.Asked = std::vector<std::string>{"intranet.example.com", "wpad\x1b.corp.example"};
  pb.Caveats = std::vector<std::string>{"The script asked for names while it ran; the answers it got are the ones "
                                        "this machine's resolver gave at that moment and may differ later."};
  pac.PACScript = pb;
  Finding asked{FindingKind::ProxyChallenge, "proxy.corp.example:3128 wants credentials", Source::Detected};
  report::ProxyChallenge cb;
  cb.Endpoint = "proxy.corp.example:3128";
  cb.Asked = true;
  cb.Query = "CONNECT intranet.example.com:443";
  cb.Status = 407;
  // Only Basic has a second value, so the page has to show schemes both with and without it.
  cb.Schemes = std::vector<report::ProxyAuthScheme>{{"Negotiate", ""}, {"NTLM", ""}, {"Basic", "corp"}};
  asked.ProxyChallenge = cb;
  Finding not_asked{FindingKind::ProxyChallenge, "backup.corp.example:8080 was not asked", Source::Derived};
  // The counterpart of the challenge above: only the endpoint and the reason are filled in, and
  // everything else keeps its default.
  report::ProxyChallenge nb;
  nb.Endpoint = "backup.corp.example:8080";
  nb.Detail = "the layer ran out of time";
  not_asked.ProxyChallenge = nb;
  l2.Findings = std::vector<Finding>{stack, divergence, pac, asked, not_asked};
  layers.push_back(l2);

  report::LayerResult l3{ID::L3, Status::Pass, {}, "", {}};
  l3.Findings = std::vector<Finding>{Connect("10.20.30.40", report::ConnectOutcome("connected"), 4),
                                     Connect("2001:db8::40", report::ConnectOutcome("refused_by_rule"), 0)};
  layers.push_back(l3);

  // L4: a ten-certificate chain, and an address whose handshake failed.
  report::LayerResult l4{ID::L4, Status::Fail, {},
                         "The chain was re-signed on the way here by Inspect Root CA.", {}};
  Finding shake{FindingKind::TLSHandshake, "10.20.30.40 presented 10 certificates", Source::Detected};
  report::TLSHandshake hb;
  hb.Address = "10.20.30.40";
  hb.Port = 443;
  hb.Completed = true;
  hb.Version = "TLS 1.3";
  hb.CipherSuite = 0x1301;
  hb.CipherSuiteName = "TLS_AES_128_GCM_SHA256";
  hb.ALPN = "h2";
  // Set before hb is copied into the finding on the next line; a later assignment to hb would not
  // reach the report.
  hb.Chain = LongChain();
  shake.TLSHandshake = hb;
  Finding failed{FindingKind::TLSHandshake, "2001:db8::40 was never connected", Source::Detected};
  // The body has to exist before the next lines write through the arrow. The node finding in L5 is
  // built the same way.
  failed.TLSHandshake = report::TLSHandshake{};
  failed.TLSHandshake->Address = "2001:db8::40";
  failed.TLSHandshake->Port = 443;
  // Gives the reason in words, while Completed, the version, the cipher suite and the chain are
  // left at their defaults.
  failed.TLSHandshake->NotCompleted = "no connection";
  l4.Findings = std::vector<Finding>{shake, failed};
  layers.push_back(l4);

  // L5: a fix with a command longer than the page, and the signing authority.
  report::LayerResult l5{ID::L5, Status::Unknown, Reason::Timeout,
                         "The Java probe did not finish within its time limit.", {}};
  Finding store{FindingKind::TrustStore, "curl (/usr/bin/curl) refuses the chain", Source::Detected};
  report::TrustStore tb;
  tb.Runtime = "curl";
  tb.Instance = "/usr/bin/curl";
  tb.StorePath = "/etc/ssl/certs/ca-certificates.crt";
  tb.TrustsPresentedChain = false;
  tb.TrustFailure = report::TrustFailure("unknown_authority");
  // The placeholder in the list is spelled exactly as it is in the command, so a reader can find
  // what to replace. The command has to stay longer than a line, because its wrapping is part of
  // what the pages show.
  tb.Fix = report::Fix{
      "cp /path/to/inspect-root.pem /usr/local/share/ca-certificates/inspect-root.crt && update-ca-certificates "
      "--fresh --verbose",
      std::vector<std::string>{"/path/to/inspect-root.pem"}, true,
      "The system store under /usr/local/share/ca-certificates belongs to root.",
      "Only add this authority when your organisation runs the inspection product; otherwise the connection is "
      "being intercepted by someone else."};
  store.TrustStore = tb;
  Finding node{FindingKind::TrustStore, "node (/usr/bin/node) trusts the chain", Source::Detected};
  // Only the runtime and its trust are set, so a row without instance, store path or fix appears
  // too.
  node.TrustStore = report::TrustStore{};
  node.TrustStore->Runtime = "node";
  node.TrustStore->TrustsPresentedChain = true;
  Finding authority{FindingKind::SigningAuthority, "Inspect Root CA signed the leaf", Source::Derived};
  report::SigningAuthority ab;
  ab.Issuer = "CN=Inspect Issuing CA 9";
  ab.LeafFingerprint = std::string(64, 'a');
  ab.HeldBy = report::AnchorHolding("some_stores");
  // Two stores trust and five refuse, in line with the node and curl findings above and with the
  // holding "some_stores".
  ab.TrustingStores = std::vector<std::string>{"node /usr/bin/node", "python /usr/bin/python3"};
  ab.RefusingStores = std::vector<std::string>{"curl /usr/bin/curl", "git /usr/bin/git", "system-store linux",
                                               "java /usr/lib/jvm/java-17-openjdk-amd64", "pip certifi"};
  ab.Caveat = "Holding an anchor says who is trusted, not whether the product should be.";
  // The three bytes at the end are U+202E, which makes the text after it run from right to left.
  // It is valid UTF-8 and not a control byte, so a filter that looks only for those misses it.
  ab.Inspection = report::Inspection{"Inspect\xe2\x80\xae", "O"};
  authority.SigningAuthority = ab;
  l5.Findings = std::vector<Finding>{store, node, authority};
  layers.push_back(l5);
  r.Layers = layers;

  // The first note has a layer, a reason and a line break in its text. The second has neither
  // layer nor reason and begins with two spaces.
  r.Notes = std::vector<report::Note>{
      {report::NoteKind::Undetermined, ID::L5, "trust_matrix", Reason::Timeout,
       "The Java probe ran out of time,\nso the Java row has no verdict; run again with a larger "
       "--probe-timeout to get one."},
      {report::NoteKind::Reduced, {}, "", {}, "  Host names are shown as the report holds them."},
  };
  return r;
}

// One passing layer without findings, no notes.
inline report::Report MinimalReport() {
  report::Report r;
  r.Tool = {"vantrel", "0.3.0"};
  // The Unix epoch, 1970-01-01 00:00:00 UTC. The duration is not set and keeps its default.
  r.Run.StartedAt = base::Instant::FromUnix(0);
  r.Run.Target = "https://example.com";
  r.Run.PrivilegeLevel = report::PrivilegeLevel::User;
  r.Run.Platform = {"linux", "amd64", {}};
  r.Verdict = {Status::Pass, "Everything passed.", {}, core::exitcode::Code::OK};
  // The layer has no detail and its findings stay unset, as do the notes, so a form meets the
  // absent lists here and the filled ones in FullReport.
  r.Layers = std::vector<report::LayerResult>{{ID::L0, Status::Pass, {}, "", {}}};
  return r;
}

}  // namespace fixture_detail

using fixture_detail::Cert;
using fixture_detail::Env;
using fixture_detail::FullReport;
using fixture_detail::MinimalReport;

}  // namespace vantrel::adapter::render::testing
