/*
 * Turns a parsed JSON document into a report by walking it from the top object down. A Fields
 * wraps one object and knows the object around it, and small functions, one per record type, read
 * members through it and hand nested objects to each other. Failures never stop the walk: a failed
 * value is replaced by a default and noted in the Conversion that all Fields of one walk share.
 * Objects are read in a fixed order, which decides the order of the noted problems and which wrong
 * number counts as the first.
 */
#include "internal/adapter/render/report_from.hpp"

#include <limits>
#include <optional>
#include <string>
#include <iterator>
#include <type_traits>
#include <utility>

#include "internal/base/instant.hpp"
#include "internal/base/quote.hpp"

namespace vantrel::adapter::render::detail {

namespace {

namespace report = core::report;
namespace jsontext = tool::jsontext;
using jsontext::Value;

// Raw hands out references, so a missing member needs a null value that outlives the call; this
// one lasts as long as the program.
const Value kNull{};

// Converts to what `make` returns, so emplace_back builds the element in
// place: a finding is large, and moving each one into its list costs as
// much as reading it.
template <class F>
struct InPlace {
  // Called when the list builds its element, not when the InPlace is made. It must run once per
  // element, because reading also records problems and a second run would record them twice.
  F make;
  operator std::invoke_result_t<F>() const { return make(); }  // NOLINT: implicit on purpose
};
template <class F>
InPlace(F) -> InPlace<F>;

// One object of the document at its path; every member read through it
// converts as the document's table says, and a member the object lacks
// reads as null. The path is spelled out only for a problem, from the
// fields of the objects around this one, which outlive it.
class Fields {
 public:
  // The document's top level.
  Fields(const Value& v, Conversion& c) : v_(v), c_(c) {}
  // Member `name` of `outer`, or element `index` of that member.
  Fields(const Value& v, const Fields& outer, std::string_view name,
         std::optional<std::size_t> index = std::nullopt)
      : v_(v), outer_(&outer), name_(name), index_(index), c_(outer.c_) {}

  // Members are read in about the order they are written, often twice in a
  // row, so the last one found and the one after it are tried first. Either
  // is the only member of its name: a checked document repeats none.
  const Value& Raw(std::string_view name) const {
    // A Fields may stand over null, as when a whole nested object is missing. Its members then all
    // read as null, so callers get defaults without testing for the object first.
    if (v_.Kind != jsontext::Kind::Object) return kNull;
    const jsontext::List<jsontext::Member>& members = v_.Members;
    // After "name" is found at 0, reading "value" tries 1 and then 0. A test with IsNull followed
    // by a read of the same member hits on the second try. The positions are bounds-checked
    // because found_ + 1 may lie past the end, and found_ itself is out of range before the first
    // hit.
    for (std::size_t i : {found_ + 1, found_}) {
      if (i < members.size() && members[i].Name == name) return At(i);
    }
    // Members out of the expected order, or absent, cost a full scan. A failed scan leaves found_
    // where it was, so one optional member left out does not spoil the guess for the next.
    for (std::size_t i = members.size(); i-- > 0;) {
      if (members[i].Name == name) return At(i);
    }
    return kNull;
  }
  // A member that is missing and one written as null give the same answer, and the optional
  // readers below depend on that.
  bool IsNull(std::string_view name) const { return Raw(name).Kind == jsontext::Kind::Null; }
  // The top level's members are named without a leading full stop.
  std::string Path(std::string_view name) const {
    // Place and Path call each other up the chain of outer objects. For a port inside the first
    // finding of the third layer the result is "layers[2].findings[0].tcp_connect.port"; for a
    // member of the top level Place is empty and the name stands alone.
    std::string path = Place();
    if (!path.empty()) path += '.';
    path += name;
    return path;
  }
  // The result points back to this Fields, so it must not outlive it. Keep the outer object in a
  // named variable, or use the result within the same full expression, as the calls that pass it
  // straight to a converter do.
  Fields Object(std::string_view name) const { return Fields(Raw(name), *this, name); }

  // A text; null reads as the empty text.
  std::string Text(std::string_view name) const {
    // The text is copied out, so the finished report does not depend on the document staying
    // alive.
    const Value& m = Raw(name);
    return m.Kind == jsontext::Kind::String ? std::string(m.Text) : std::string();
  }
  template <class W>
  W Word(std::string_view name) const {
    // W is built from whatever text is there, and this function does not test whether the word is
    // a known one. Null gives a W built from the empty text.
    return W(Text(name));
  }
  // A boolean; null reads as false.
  bool Bool(std::string_view name) const { return Raw(name).Text == "true"; }
  // Keeps "not stated" apart from false, which Bool alone would merge. Use it where the report
  // must tell an unknown answer from a negative one.
  std::optional<bool> Answer(std::string_view name) const {
    if (IsNull(name)) return std::nullopt;
    return Bool(name);
  }
  report::Tristate Tristate(std::string_view name) const {
    // Null has to be caught before Bool is asked, since Bool would turn it into a definite no.
    if (IsNull(name)) return report::Tristate::Undetermined;
    return report::Tristate::Of(Bool(name));
  }

  // A whole number the field can hold; null reads as 0.
  std::int64_t Int(std::string_view name) const { return Whole<std::int64_t>(name); }
  // The narrower readers check against their own type, so 3000000000 is refused here although Int
  // accepts it, and 70000 is refused by Uint16.
  int Int32(std::string_view name) const { return Whole<int>(name); }
  std::uint16_t Uint16(std::string_view name) const { return Whole<std::uint16_t>(name); }

  // A list of texts; null reads as no list.
  report::OptionalList<std::string> Texts(std::string_view name) const {
    // The elements are plain texts, not objects, so the value under the item is read directly
    // instead of through a member name.
    return List<std::string>(name, [](const Fields& item) { return std::string(item.v_.Text); });
  }

  // Each element converted from its own fields; null reads as no list.
  template <class T, class F>
  report::OptionalList<T> List(std::string_view name, F of) const {
    const Value& m = Raw(name);
    // An empty array passes this test and gives a list with no elements, which is not the same as
    // no list. Code that prints findings treats the two differently.
    if (m.Kind != jsontext::Kind::Array) return std::nullopt;
    std::vector<T> out;
    // Reserving the exact size keeps the vector from growing, which would move elements already
    // built.
    out.reserve(m.Items.size());
    for (std::size_t i = 0; i < m.Items.size(); ++i) {
      // The element's Fields is a temporary that lives until `of` returns, so `of` must not keep a
      // reference to it. The index goes into the path, giving places such as
      // "chain[0].not_before".
      out.emplace_back(InPlace{[&] { return of(Fields(m.Items[i], *this, name, i)); }});
    }
    return out;
  }

  // A nested record converted; null reads as absent.
  template <class F>
  auto Record(std::string_view name, F of) const
      -> std::optional<decltype(of(std::declval<Fields>()))> {
    // Without this test a null record would come out as a present record full of empty texts and
    // zeros.
    if (IsNull(name)) return std::nullopt;
    return of(Fields(Raw(name), *this, name));
  }

  // A time; a text that is not one is a problem.
  base::Instant Time(std::string_view name) const {
    // Null is not excused here: it arrives as the empty text and goes to the parser like any
    // other.
    const std::string text = Text(name);
    auto t = base::ParseRFC3339(text);
    if (t) return *t;
    // The default instant returned below is a filler that lets the walk go on and collect later
    // problems as well. It must not be used once Problems has an entry.
    Problem(base::Errorf("{} is not a time: {}", Path(name), base::Quote(text)));
    return {};
  }

  // Can be const because c_ is a reference: the Fields stays unchanged while the shared Conversion
  // grows.
  void Problem(base::Error e) const { c_.Problems.push_back(std::move(e)); }

 private:
  template <class T>
  T Whole(std::string_view name) const {
    const Value& m = Raw(name);
    // Null is settled before the number is parsed, so an absent count is 0 and not an error.
    if (m.Kind == jsontext::Kind::Null) return 0;
    base::Error e;
    if constexpr (std::is_signed_v<T>) {
      auto n = m.Int64();
      // The number is parsed at 64 bits first and narrowed only after the comparison, so the cast
      // cannot change its value. For a 64-bit T the bounds hold for whatever was parsed.
      if (n && *n >= std::numeric_limits<T>::min() && *n <= std::numeric_limits<T>::max())
        return static_cast<T>(*n);
      // There are two ways to fail: the number was parsed but does not fit T, or the parse itself
      // failed and brings its own error, such as for a fraction.
      e = n ? base::Errorf("is {}, which is out of range", m.Text) : n.error();
    } else {
      auto n = m.Uint64();
      if (n && *n <= std::numeric_limits<T>::max()) return static_cast<T>(*n);
      e = n ? base::Errorf("is {}, which is out of range", m.Text) : n.error();
    }
    // Only the first such error is kept, and the path is spelled out just for that one. Returning
    // 0 keeps the walk going, so later problems are still added even though WrongKind takes
    // precedence over them.
    if (!c_.WrongKind) c_.WrongKind = base::Wrapf(e, "{} {}", Path(name), e);
    return 0;
  }

  // This object's own path: "" for the top level.
  std::string Place() const {
    // No outer object means this is where the walk began, which is the whole document for
    // ReportFrom and a single finding for ReadFinding.
    if (!outer_) return {};
    std::string path = outer_->Path(name_);
    if (index_) fmt::format_to(std::back_inserter(path), "[{}]", *index_);
    return path;
  }

  // All successful lookups go through here, so found_ cannot drift from the member last handed
  // out. The index must already be checked against the size.
  const Value& At(std::size_t i) const {
    found_ = i;
    return v_.Members[i].Value;
  }

  // A reference into the document, which must stay alive and unchanged while the Fields is in use.
  const Value& v_;
  // Const reads write this, so one Fields must not be read from two threads at once.
  mutable std::size_t found_ = static_cast<std::size_t>(-1);  // so found_ + 1 is 0
  const Fields* outer_ = nullptr;
  // A view, not a copy. The names passed in this code are string literals, so they outlast the
  // Fields; a name built at run time would have to be kept alive by the caller.
  std::string_view name_;
  std::optional<std::size_t> index_;
  Conversion& c_;
};

// This and the converters after it list their members in braces, which C++ evaluates from left to
// right. Keeping that order close to the document's order makes the lookup in Raw hit on its first
// try.
report::EnvironmentVariable EnvironmentVariableFrom(const Fields& f) {
  return {.Name = f.Text("name"),
          .Value = f.Text("value"),
          .Set = f.Bool("set"),
          .CarriedCredentials = f.Bool("carried_credentials")};
}

report::NameResolution NameResolutionFrom(const Fields& f) {
  return {.Name = f.Text("name"),
          .View = f.Word<report::ResolutionView>("view"),
          .Resolver = f.Text("resolver"),
          .QueryType = f.Text("query_type"),
          .ResponseCode = f.Text("response_code"),
          .NoAnswer = f.Word<report::NoAnswer>("no_answer"),
          .Addresses = f.Texts("addresses"),
          .DurationMS = f.Int("duration_ms"),
          .Divergence = f.Word<report::Divergence>("divergence")};
}

report::TCPConnect TCPConnectFrom(const Fields& f) {
  return {.Address = f.Text("address"),
          .Port = f.Int("port"),
          .Outcome = f.Word<report::ConnectOutcome>("outcome"),
          .DurationMS = f.Int("duration_ms")};
}

// The two Answer members stay unset when the document gives null, while Completed and
// ChainComplete fall back to false.
report::TLSHandshake TLSHandshakeFrom(const Fields& f) {
  report::TLSHandshake b{.Address = f.Text("address"),
                         .Port = f.Int("port"),
                         .Completed = f.Bool("completed"),
                         .NotCompleted = f.Text("not_completed"),
                         .Version = f.Text("version"),
                         .CipherSuite = f.Uint16("cipher_suite"),
                         .CipherSuiteName = f.Text("cipher_suite_name"),
                         .ALPN = f.Text("alpn"),
                         .ServerName = f.Text("server_name"),
                         .ClientCertificateRequested = f.Bool("client_certificate_requested"),
                         .LeafFingerprintSHA256 = f.Text("leaf_fingerprint_sha256"),
                         .ChainComplete = f.Bool("chain_complete"),
                         .MatchesFirstAddress = f.Answer("matches_first_address"),
                         .NameCovered = f.Answer("name_covered")};
  b.Chain = f.List<report::Certificate>("chain", [](const Fields& c) {
    report::Certificate cert{
        .Subject = c.Text("subject"), .Issuer = c.Text("issuer"), .DNSNames = c.Texts("dns_names")};
    // The two times are read in separate statements in document order, so a certificate with both
    // wrong reports not_before ahead of not_after.
    cert.NotBefore = c.Time("not_before");
    cert.NotAfter = c.Time("not_after");
    cert.FingerprintSHA256 = c.Text("fingerprint_sha256");
    cert.IsCA = c.Bool("is_ca");
    return cert;
  });
  return b;
}

report::TrustStore TrustStoreFrom(const Fields& f) {
  return {.Runtime = f.Text("runtime"),
          .Instance = f.Text("instance"),
          .Variant = f.Text("variant"),
          .Architecture = f.Text("architecture"),
          .StorePath = f.Text("store_path"),
          .StoreForm = f.Word<report::StoreForm>("store_form"),
          .Backend = f.Text("backend"),
          .DefersTo = f.Record("defers_to",
                               [](const Fields& r) {
                                 return report::StoreRef{.Runtime = r.Text("runtime"),
                                                         .Instance = r.Text("instance")};
                               }),
          .TrustAnchorCount = f.Int("trust_anchor_count"),
          .TrustsPresentedChain = f.Answer("trusts_presented_chain"),
          .NotAssessed = f.Text("not_assessed"),
          .SelectedBy = f.Texts("selected_by"),
          .TrustFailure = f.Word<report::TrustFailure>("trust_failure"),
          .Fix = f.Record("fix", [](const Fields& x) {
            return report::Fix{.Command = x.Text("command"),
                               .Placeholders = x.Texts("placeholders"),
                               .RequiresElevation = x.Bool("requires_elevation"),
                               .Elevation = x.Text("elevation"),
                               .Caveat = x.Text("caveat")};
          })};
}

report::SigningAuthority SigningAuthorityFrom(const Fields& f) {
  // The document's member name and the field's name differ for the leaf fingerprint: the member
  // carries the ending "_sha256". A change to either must keep this pairing.
  return {.Issuer = f.Text("issuer"),
          .LeafFingerprint = f.Text("leaf_fingerprint_sha256"),
          .HeldBy = f.Word<report::AnchorHolding>("held_by"),
          .TrustingStores = f.Texts("trusting_stores"),
          .RefusingStores = f.Texts("refusing_stores"),
          .Caveat = f.Text("caveat"),
          .Inspection = f.Record("inspection", [](const Fields& i) {
            return report::Inspection{.Product = i.Text("product"),
                                      .MatchedAttribute = i.Text("matched_attribute")};
          })};
}

// Used for the list of servers and for the single selected one, so both accept the same members.
report::ProxyServer ProxyServerFrom(const Fields& s) {
  return {.Protocol = s.Text("protocol"),
          .Scheme = s.Text("scheme"),
          .Address = s.Text("address"),
          .CarriedCredentials = s.Bool("carried_credentials")};
}

report::PACDirective DirectiveFrom(const Fields& d) {
  return {
      .Kind = d.Text("kind"), .Endpoint = d.Text("endpoint"), .Recognised = d.Bool("recognised")};
}

// A list of records, each converted by `of` from its own fields.
template <class T>
report::OptionalList<T> Records(const Fields& f, std::string_view name, T (*of)(const Fields&)) {
  // T is deduced when `of` is a named function. A lambda has to come with T written out, because
  // it converts to a function pointer only once the type is known, and it may not capture
  // anything.
  return f.List<T>(name, of);
}

// A null "servers" leaves the list absent and an empty array gives a present list with no entries;
// "selected" is absent unless the document holds a record there.
report::ProxyStack ProxyStackFrom(const Fields& f) {
  return {.Stack = f.Text("stack"),
          .Read = f.Bool("read"),
          .Detail = f.Text("detail"),
          .Servers = Records(f, "servers", ProxyServerFrom),
          .Selected = f.Record("selected", ProxyServerFrom),
          .Bypass = f.Text("bypass"),
          .BypassSet = f.Bool("bypass_set"),
          .BypassRules = Records<report::ProxyBypassRule>(f, "bypass_rules",
                                                          [](const Fields& r) {
                                                            return report::ProxyBypassRule{
                                                                .Rule = r.Text("rule"),
                                                                .Bypasses = r.Bool("bypasses")};
                                                          }),
          .PACURL = f.Text("pac_url"),
          .AutoDetect = f.Tristate("auto_detect"),
          .Caveats = f.Texts("caveats")};
}

report::StackDivergence StackDivergenceFrom(const Fields& f) {
  return {.Class = f.Text("class"), .Stacks = f.Texts("stacks")};
}

// As with the proxy stack, one converter serves both the list and the selected entry, here for
// directives.
report::PACScript PACScriptFrom(const Fields& f) {
  return {.URL = f.Text("url"),
          .NamedBy = f.Texts("named_by"),
          .Fetched = f.Bool("fetched"),
          .Detail = f.Text("detail"),
          .Outcome = f.Text("outcome"),
          .Answer = f.Text("answer"),
          .Directives = Records(f, "directives", DirectiveFrom),
          .Selected = f.Record("selected", DirectiveFrom),
          .Asked = f.Texts("asked"),
          .Caveats = f.Texts("caveats")};
}

report::ProxyChallenge ProxyChallengeFrom(const Fields& f) {
  return {.Endpoint = f.Text("endpoint"),
          .NamedBy = f.Texts("named_by"),
          .Asked = f.Bool("asked"),
          .Detail = f.Text("detail"),
          .Query = f.Text("query"),
          .Status = f.Int("status"),
          .Schemes = Records<report::ProxyAuthScheme>(f, "schemes",
                                                      [](const Fields& s) {
                                                        return report::ProxyAuthScheme{
                                                            .Scheme = s.Text("scheme"),
                                                            .Realm = s.Text("realm")};
                                                      }),
          .CarriedCredentials = f.Bool("carried_credentials"),
          .Caveats = f.Texts("caveats")};
}

// The records are read independently of the kind: whichever are present are filled, and nothing
// here checks that they match it. Code that prints a finding goes by which records are set.
report::Finding FindingFrom(const Fields& f) {
  return {.Kind = f.Word<report::FindingKind>("kind"),
          .Summary = f.Text("summary"),
          .Source = f.Word<report::Source>("source"),
          .EnvironmentVariable = f.Record("environment_variable", EnvironmentVariableFrom),
          .NameResolution = f.Record("name_resolution", NameResolutionFrom),
          .TCPConnect = f.Record("tcp_connect", TCPConnectFrom),
          .TLSHandshake = f.Record("tls_handshake", TLSHandshakeFrom),
          .TrustStore = f.Record("trust_store", TrustStoreFrom),
          .SigningAuthority = f.Record("signing_authority", SigningAuthorityFrom),
          .ProxyStack = f.Record("proxy_stack", ProxyStackFrom),
          .StackDivergence = f.Record("stack_divergence", StackDivergenceFrom),
          .PACScript = f.Record("pac_script", PACScriptFrom),
          .ProxyChallenge = f.Record("proxy_challenge", ProxyChallengeFrom)};
}

// Findings stays absent when the document gives null. That must be kept, since the terminal form
// prints nothing for an absent list but says that nothing was found for an empty one.
report::LayerResult LayerFrom(const Fields& f) {
  // The name is not read: the writer derives it again from the identifier.
  return {.ID = f.Word<core::layer::ID>("id"),
          .Status = f.Word<core::status::Status>("status"),
          .Reason = f.Word<core::status::Reason>("reason"),
          .Detail = f.Text("detail"),
          .Findings = Records(f, "findings", FindingFrom)};
}

report::Note NoteFrom(const Fields& f) {
  return {.Kind = f.Word<report::NoteKind>("kind"),
          .Layer = f.Word<core::layer::ID>("layer"),
          .Field = f.Text("field"),
          .Reason = f.Word<core::status::Reason>("reason"),
          .Detail = f.Text("detail")};
}

// One more than the most whole milliseconds a span in nanoseconds can hold.
constexpr std::int64_t kMillisecondsBeyondSpan =
    std::numeric_limits<std::int64_t>::max() / 1'000'000 + 1;

base::Duration MillisecondsOf(const Fields& run) {
  const std::int64_t ms = run.Int("duration_ms");
  // The limit works out to 9223372036855. One less gives 9223372036854000000 nanoseconds, which
  // still fits in 64 bits, while the limit itself would overflow when converted. The test
  // therefore has to come before the conversion below.
  if (ms < 0 || ms >= kMillisecondsBeyondSpan) {
    run.Problem(base::Errorf("{} is {}, which is not a length of time a run can take",
                             run.Path("duration_ms"), ms));
    // A number that Int had already refused arrives here as 0 and passes the test, so it is noted
    // once, in WrongKind, and not a second time as a problem.
    return base::Duration{0};
  }
  return std::chrono::milliseconds(ms);
}

// The start time is read before the duration, so their problems are noted in that order.
report::Run RunFrom(const Fields& f) {
  report::Run r;
  r.StartedAt = f.Time("started_at");
  r.Duration = MillisecondsOf(f);
  r.Target = f.Text("target");
  r.PrivilegeLevel = f.Word<report::PrivilegeLevel>("privilege_level");
  // Stays valid because f outlives it; problems inside would be placed under "run.platform".
  const Fields p = f.Object("platform");
  r.Platform = {.OS = p.Text("os"), .Arch = p.Text("arch"), .Container = p.Tristate("container")};
  r.Redacted = f.Bool("redacted");
  r.BudgetExceeded = f.Bool("budget_exceeded");
  return r;
}

}  // namespace

// A Report comes back even when values failed, with defaults in their places. The caller has to
// look at WrongKind and Problems before relying on it.
Conversion ReportFrom(const Value& document) {
  Conversion c;
  // The Fields below refer to c and to each other, so they are named variables that live until the
  // conversion is complete.
  const Fields top(document, c);
  const Fields tool = top.Object("tool");
  const Fields verdict = top.Object("verdict");
  report::Report& r = c.Report;
  r.Tool = {.Name = tool.Text("name"), .Version = tool.Text("version")};
  // The run is read before the verdict and the verdict before the layers. If both run.duration_ms
  // and verdict.exit_code are unusable, WrongKind names the duration, whatever the order in the
  // document.
  r.Run = RunFrom(top.Object("run"));
  r.Verdict = {.Status = verdict.Word<core::status::Status>("status"),
               .Sentence = verdict.Text("sentence"),
               .Layer = verdict.Word<core::layer::ID>("layer"),
               .ExitCode = core::exitcode::Code(verdict.Int32("exit_code"))};
  r.Layers = Records(top, "layers", LayerFrom);
  r.Notes = Records(top, "notes", NoteFrom);
  // Never absent in a document of the schema's shape.
  if (!r.Layers) r.Layers.emplace();
  // Code that receives this report can go through both lists without testing for absence. The
  // findings inside a layer get no such treatment and may still be absent.
  if (!r.Notes) r.Notes.emplace();
  return c;
}

// The finding is the start of the walk here, so a bad port is reported as "tcp_connect.port" with
// no layer in front. Problems are appended, so one Conversion can gather those of several
// findings.
report::Finding ReadFinding(const Value& finding, Conversion& c) {
  return FindingFrom(Fields(finding, c));
}

}  // namespace vantrel::adapter::render::detail
