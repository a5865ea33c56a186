// Reading a request tool outcome in tests.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "internal/base/base64.hpp"
#include "internal/base/error.hpp"
#include "internal/tool/certfacts/pem.hpp"
#include "internal/tool/certfacts/request_fixture_test.hpp"
#include "internal/tool/csr/csr.hpp"
#include "internal/tool/jsontext/writer.hpp"
#include "internal/tool/spec/outcome.hpp"

namespace vantrel::tool::csr::testing {

using Bytes = certfacts::testing::build::Bytes;

using certfacts::testing::AsText;

// Check id to status word.
inline std::map<std::string, std::string> Statuses(const spec::Outcome& out) {
  std::map<std::string, std::string> statuses;
  for (const spec::Check& c : out.Checks) statuses[c.ID] = c.Status.String();
  return statuses;
}

inline std::string Summary(const spec::Outcome& out, std::string_view id) {
  for (const spec::Check& c : out.Checks) {
    if (c.ID == id) return c.Summary;
  }
  return "(no check " + std::string(id) + ")";
}

// A field of the view; nothing when no block has it.
inline std::optional<spec::Field> FieldOf(const spec::Outcome& out, std::string_view label) {
  for (const spec::Block& b : out.View) {
    for (const spec::Field& f : b.Fields) {
      if (f.Label == label) return f;
    }
  }
  return std::nullopt;
}

inline const jsontext::Value& Member(const spec::Outcome& out, std::string_view name) {
  static const jsontext::Value none;
  const jsontext::Value* request = out.Data ? out.Data->Get("request") : nullptr;
  const jsontext::Value* member = request ? request->Get(name) : nullptr;
  return member ? *member : none;
}

inline std::string JSONText(const jsontext::Value& v) { return jsontext::Compact(v).value_or("(not JSON)"); }

// Every text of the outcome in one string, to look for what must not be there.
inline std::string Everything(const spec::Outcome& out) {
  std::string all;
  for (const std::string& n : out.Notes) all += n + "\n";
  for (const spec::Check& c : out.Checks) all += c.Summary + "\n";
  if (out.Data) all += JSONText(*out.Data) + "\n";
  for (const spec::Block& b : out.View) {
    for (const spec::Field& f : b.Fields) all += f.Label + " " + f.Value + " " + f.Note + "\n";
    all += b.Body + "\n";
  }
  return all;
}

// The outcome of input the tool must read; an empty one after a failure.
inline spec::Outcome Decoded(std::string_view raw) {
  auto out = Decode(raw);
  EXPECT_TRUE(out) << out.error().Message();
  return out ? *out : spec::Outcome{};
}
inline spec::Outcome Decoded(const Bytes& der) { return Decoded(AsText(der)); }

inline std::string ReasonOf(const base::Result<spec::Outcome>& r) {
  if (r) return "(an outcome)";
  const spec::Refusal* refusal = base::As<spec::Refusal>(r.error());
  return refusal ? refusal->Reason : "(not a refusal) " + r.error().Message();
}

}  // namespace vantrel::tool::csr::testing
