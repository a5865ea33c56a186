// A report holding every finding body, built to keep every rule, and a check
// that jq reads a document the tests wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "internal/adapter/file/temp_dir_for_test.hpp"
#include "internal/adapter/render/json_form.hpp"
#include "internal/core/report/fixture_test.hpp"
#include "internal/core/report/verdict.hpp"
#include "internal/tool/jsontext/parse.hpp"
#include "internal/tool/jsontext/writer.hpp"

namespace vantrel::adapter::render::testing {

namespace report = core::report;
namespace fixture = core::report::fixture;
using core::layer::ID;
using core::status::Status;

// All ten bodies, texts that need escaping (HTML characters, a control
// character, U+2028, a broken byte), times with offsets and fractions, and
// every kind of null the document has.
inline report::Report Full() {
  report::Report r = fixture::Assembled();
  // The last two arguments are a quarter of a second in nanoseconds and an offset of one hour in
  // seconds.
  r.Run.StartedAt = base::Instant::FromCivil(2026, 3, 1, 11, 15, 2, 250000000, 3600);
  // A millisecond and a half, which a whole number of milliseconds cannot hold exactly.
  r.Run.Duration = std::chrono::microseconds(1500);
  // The last three bytes are U+2028, a line separator that JSON allows unescaped inside a string.
  r.Run.Target = "https://intranet.example.com/a?b=<c>&d=\xe2\x80\xa8";
  r.Run.Platform.Container = report::Tristate::No;

  report::Finding unset = fixture::With(fixture::Variable(), [](report::Finding& f) {
    f.Summary = report::NotSetSummary("NO_PROXY");
    f.Source = report::Source::Default;
    // Replaces the whole body and not one field, so a value held by the fixture's variable is gone
    // and only the name is left.
    f.EnvironmentVariable = report::EnvironmentVariable{.Name = "NO_PROXY"};
  });
  report::Finding odd = fixture::With(fixture::Variable(), [](report::Finding& f) {
    // A tab, the start of a terminal colour sequence, and a byte that occurs in no valid UTF-8.
    // The space after \xff also ends the escape: the b of "byte" is a hex digit and would be read
    // into it.
    f.EnvironmentVariable->Value = "tab\there \x1b[31m red \xff byte";
  });
  report::Finding incomplete = fixture::With(fixture::Handshake(), [](report::Finding& f) {
    f.Summary = "no TLS with 192.0.2.11";
    // A fresh body with three fields set; nothing of the completed handshake in the fixture is
    // carried over.
    f.TLSHandshake = report::TLSHandshake{
        .Address = "192.0.2.11", .Port = 443, .NotCompleted = "the server closed the connection"};
  });
  // The chain is written through without a check, so the fixture has to bring one with at least
  // one certificate. The year 9999 end is the date X.509 uses for a certificate without a
  // well-defined expiry.
  report::Finding handshake = fixture::Handshake();
  (*handshake.TLSHandshake->Chain)[0].NotBefore =
      base::Instant::FromCivil(2026, 1, 1, 2, 0, 0, 900000000, 7200);
  (*handshake.TLSHandshake->Chain)[0].NotAfter = base::Instant::FromCivil(9999, 12, 31, 23, 59, 59);
  (*handshake.TLSHandshake->Chain)[0].DNSNames =
      std::vector<std::string>{"example.com", "www.example.com"};

  // Turns the platform store into a runtime's store that refers to another one by runtime and
  // instance; fields not set here keep the fixture's values.
  report::Finding deferring = fixture::With(fixture::PlatformStore(), [](report::Finding& f) {
    f.Summary = "python defers to the system store";
    f.TrustStore->Runtime = "python";
    f.TrustStore->Instance = "/usr/bin/python3";
    f.TrustStore->Variant = "cpython";
    f.TrustStore->Architecture = "amd64";
    f.TrustStore->Backend = "openssl";
    f.TrustStore->DefersTo = report::StoreRef{.Runtime = "system-store", .Instance = "linux"};
  });
  report::Finding authority = fixture::Authority();
  authority.SigningAuthority->Inspection =
      report::Inspection{.Product = "Acme Inspect", .MatchedAttribute = "O"};
  report::Finding stack = fixture::Stack();
  stack.ProxyStack->AutoDetect = report::Tristate::Yes;
  stack.ProxyStack->Caveats = std::vector<std::string>{"the list is read as curl reads it"};
  report::Finding script = fixture::Script();
  script.PACScript->Asked = std::vector<std::string>{"example.com"};
  report::Finding second = fixture::With(fixture::Handshake(), [](report::Finding& f) {
    f.Summary = "TLS 1.3 with 192.0.2.12";
    f.TLSHandshake->Address = "192.0.2.12";
    f.TLSHandshake->ALPN = "h2";
    f.TLSHandshake->ChainComplete = false;
    // No list at all, which is not the same as an empty one; the finding before it in the row has
    // a chain, so both states occur.
    f.TLSHandshake->Chain.reset();
    f.TLSHandshake->MatchesFirstAddress = true;
  });

  // The rows are reached by index 0 to 5 without a check, so the assembled fixture has to bring at
  // least six. Tests address these places by number, such as layers.4.findings.0 for the handshake
  // with a chain, so reordering rows or findings breaks their paths.
  auto& rows = *r.Layers;
  // Only the findings of the first row are replaced; its other fields stay as the fixture made
  // them, while the next five rows are built anew.
  rows[0].Findings = std::vector<report::Finding>{fixture::Variable(), odd, unset};
  rows[1] = fixture::Row(ID::L1, Status::Pass);
  rows[1].Findings = std::vector<report::Finding>{fixture::SystemAnswer(), fixture::DirectAnswer()};
  rows[2] = fixture::Row(ID::L2, Status::Pass);
  rows[2].Findings =
      std::vector<report::Finding>{stack, fixture::StackComparison(), script, fixture::Challenge()};
  rows[3] = fixture::Row(ID::L3, Status::Pass);
  rows[3].Findings = std::vector<report::Finding>{fixture::Connect()};
  rows[4] = fixture::Row(ID::L4, Status::Pass);
  rows[4].Findings = std::vector<report::Finding>{handshake, second, incomplete};
  rows[5] = fixture::Row(ID::L5, Status::Fail, "curl refuses the chain");
  rows[5].Findings = std::vector<report::Finding>{fixture::PlatformStore(),
                                                  fixture::RefusingStore(), deferring, authority};
  // One note names a field, the other a layer and a reason, so each leaves unset what the other
  // sets.
  r.Notes = std::vector<report::Note>{{.Kind = report::NoteKind::Reduced,
                                       .Field = "findings[].name_resolution.resolver",
                                       .Detail = "shown <short>"},
                                      {.Kind = report::NoteKind::Undetermined,
                                       .Layer = ID::L3,
                                       .Reason = core::status::Reason::Timeout,
                                       .Detail = "one address was not tried"}};
  // Assessed last, from the finished rows; taken earlier, the verdict would miss the failing L5
  // row.
  r.Verdict = report::Assess(*r.Layers);
  return r;
}

// jq reads the document as JSON.
inline void ExpectJqReads(const std::string& document) {
  file::TempDir dir;
  const std::string path = dir.Write("report.json", document);
  // Output is thrown away and only the exit status counts. A machine without jq fails here too,
  // since the shell then returns a nonzero status.
  const std::string command = "jq . '" + path + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << "jq refused:\n" << document;
}

using tool::jsontext::Value;

// The value at a dotted path: names for members (the last of a repeated
// name), numbers for elements, such as "layers.4.findings.0.tls_handshake".
inline Value& At(Value& root, std::string_view path) {
  // Walks by pointer, so the result lies inside root and can be assigned through; an empty path
  // gives root itself. Growing or shrinking a list on the way to it can leave the reference
  // dangling.
  Value* v = &root;
  while (!path.empty()) {
    const std::size_t dot = path.find('.');
    const std::string step(path.substr(0, dot));
    // For "run.duration_ms" the first step is "run" and the rest "duration_ms"; the second finds
    // no dot, so the path becomes empty and the loop ends.
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    if (v->Kind == tool::jsontext::Kind::Array) {
      // Both calls throw on a bad step: stoul when it is not a number, at when the index is past
      // the end.
      v = &v->Items.at(std::stoul(step));
      continue;
    }
    Value* next = nullptr;
    for (auto& m : v->Members) {
      // No break here, or the first of a repeated name would win.
      if (m.Name == step) next = &m.Value;
    }
    if (next == nullptr) throw std::out_of_range("no member " + step);
    v = next;
  }
  return *v;
}

// The document of a report, as a value.
inline Value DocumentOf(const report::Report& r) {
  auto text = Encode(r);
  EXPECT_TRUE(text.has_value());
  // EXPECT records a failure and goes on, so a failed encoding still needs some text to parse.
  auto parsed = tool::jsontext::Parse(text.value_or("null"));
  EXPECT_TRUE(parsed.has_value());
  return parsed ? parsed->Value : Value{};
}

// The document of Full() with a change made to it, written indented; jq
// reads it.
inline std::string Changed(const std::function<void(Value&)>& change) {
  Value doc = DocumentOf(Full());
  // The change works on the tree and not on the report, so it can make what the report types
  // cannot hold, such as a member given twice or a value of the wrong kind.
  change(doc);
  std::string text =
      tool::jsontext::Encode(doc, {.escaping = tool::jsontext::Escaping::HTMLSafe, .indent = true})
          .value();
  // This asks only for valid JSON: a document with a wrong shape or a repeated name still passes.
  ExpectJqReads(text);
  return text;
}

}  // namespace vantrel::adapter::render::testing
