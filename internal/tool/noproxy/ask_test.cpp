/*
 * Runs Ask from raw text to finished outcome and pins its sentences, the order of its record and
 * the grouping of its page. The helpers asked and block fetch an outcome and find a block by
 * title. The last test skips Ask and feeds Agreement hand-made answers, to reach mixes of direct,
 * proxied and mixed programs.
 */
#include <gtest/gtest.h>

#include "internal/tool/jsontext/writer.hpp"
#include "internal/tool/noproxy/asked.hpp"
#include "internal/tool/noproxy/noproxy.hpp"

namespace vantrel::tool::noproxy {
namespace {

using core::proxy::Basis;
using core::proxy::Decision;
using core::proxy::Rule;
using core::status::Status;

// EXPECT is used because ASSERT cannot stand in a function that returns a value. On failure the
// caller gets an empty outcome and goes on.
spec::Outcome asked(std::string_view list, std::string_view address) {
  auto out = Ask(list, address);
  EXPECT_TRUE(out) << out.error().Message();
  return out ? *out : spec::Outcome{};
}

// The pointer leads into out.View, so the outcome has to outlive it; the tests keep each outcome
// in a named variable. Null means the page has no such block.
const spec::Block* block(const spec::Outcome& out, std::string_view title) {
  for (const spec::Block& b : out.View) {
    if (b.Title == title) return &b;
  }
  return nullptr;
}

std::vector<std::string> titles(const spec::Outcome& out) {
  std::vector<std::string> all;
  for (const spec::Block& b : out.View) all.push_back(b.Title);
  return all;
}

TEST(Ask, AgreementOverTheReadings) {
  // Each input is list|address, split at the first bar. The third case has an empty list, and the
  // second shows that an IPv6 host gets its brackets back in the sentence.
  const std::pair<std::string, std::string> cases[] = {
      {".build.lan|http://build.lan",
       "The programs disagree about build.lan: 5 of the 7 go to it directly, 1 through the proxy "
       "and for 1 it depends on the release."},
      {"[::1]|http://[::1]",
       "The programs disagree about [::1]: 4 of the 7 go to it directly and 3 through the proxy."},
      {"|http://build.lan",
       "Every program that reads NO_PROXY goes to build.lan through the proxy."},
      {"build.lan|build.lan",
       "Every program that reads NO_PROXY goes to build.lan directly, without the proxy."},
  };
  for (const auto& [input, sentence] : cases) {
    const std::size_t bar = input.find('|');
    const spec::Outcome out = asked(input.substr(0, bar), input.substr(bar + 1));
    // ASSERT guards the Checks[0] lookups below, which would be out of range on an empty vector.
    ASSERT_EQ(out.Checks.size(), 1u) << input;
    EXPECT_EQ(out.Checks[0].ID, "agreement");
    // Both agreeing sentences begin with "Every", so the expected status can be taken from the
    // text.
    EXPECT_EQ(out.Checks[0].Status, sentence.starts_with("Every") ? Status::Pass : Status::Warn);
    EXPECT_EQ(out.Checks[0].Summary, sentence) << input;
  }
}

TEST(Ask, RecordHoldsEveryReadingInOrder) {
  const spec::Outcome out = asked("NO_PROXY=::1", "http://[::1]");
  const std::string json = jsontext::Compact(*out.Data).value_or("");
  // Comparing the start of the text pins the order of the members as well as their values. The
  // port is null because the address names none.
  EXPECT_TRUE(json.starts_with(R"({"address":{"scheme":"http","host":"::1","port":null},)"
                               R"("readings":[{"program":"curl","name":"curl and git",)"
                               R"("versions":"8.23.0","condition":null,"direct":true,)"
                               R"("entry":"::1","basis":"entry"},)"))
      << json;
  const jsontext::Value& readings = *out.Data->Get("readings");
  // The count and the indexes below depend on NoProxyRules, so adding or moving a rule means
  // changing them.
  ASSERT_EQ(readings.Items.size(), 14u);
  const jsontext::Value& go = readings.Items[3];
  EXPECT_EQ(go.Get("program")->Text, "go");
  // Go settles ::1 as a local address, so its entry is null even though the list holds ::1.
  EXPECT_EQ(go.Get("basis")->Text, "local");
  EXPECT_EQ(go.Get("entry")->Kind, jsontext::Kind::Null);
  const jsontext::Value& dotnet = readings.Items[1];
  // A JSON boolean keeps its spelling in Text, so it is compared as a string.
  EXPECT_EQ(dotnet.Get("direct")->Text, "false");
  EXPECT_EQ(dotnet.Get("basis")->Text, "no_entry");
  EXPECT_EQ(dotnet.Get("entry")->Kind, jsontext::Kind::Null);
  EXPECT_EQ(readings.Items[13].Get("condition")->Text, "NODE_USE_ENV_PROXY=1");
  // The note quotes the prefix in the case it was typed in.
  EXPECT_EQ(out.Notes, std::vector<std::string>{R"(Took off "NO_PROXY=" in front of the list.)"});
}

TEST(Ask, PageGroupsTheReadings) {
  // A lone * splits the programs: both .NET readings still use the proxy, which fills both groups
  // on the page.
  const spec::Outcome out = asked("*", "http://build.lan");
  EXPECT_EQ(titles(out),
            (std::vector<std::string>{"Address", "Directly, without the proxy", "Through the proxy",
                                      "When this applies", "Java"}));
  const spec::Block& address = *block(out, "Address");
  ASSERT_EQ(address.Fields.size(), 3u);
  // The third row is the port. The address gives none, so 80 is filled in from http and the note
  // says so.
  EXPECT_EQ(address.Fields[2].Value, "80");
  EXPECT_EQ(address.Fields[2].Note, "the http default - the address names none");
  const spec::Block& direct = *block(out, "Directly, without the proxy");
  ASSERT_FALSE(direct.Fields.empty());
  EXPECT_EQ(direct.Fields[0].Label, "curl and git");
  EXPECT_EQ(direct.Fields[0].Value, "the whole list is *");
  EXPECT_EQ(direct.Fields[0].Note, "8.23.0");
  const spec::Field& go = direct.Fields[1];
  EXPECT_EQ(go.Label, "Go");
  EXPECT_EQ(go.Value, "entry \"*\"");
  // A reading that depends on a setting carries its condition in the note, after its versions.
  const spec::Field& last = direct.Fields.back();
  EXPECT_EQ(last.Label, "Node.js fetch");
  EXPECT_EQ(last.Note, "26.11 and later, only with NODE_USE_ENV_PROXY=1");
  const spec::Block& proxied = *block(out, "Through the proxy");
  ASSERT_EQ(proxied.Fields.size(), 2u);  // the two .NET releases, told apart by versions
  EXPECT_EQ(proxied.Fields[0].Note, "10 and earlier");
  EXPECT_EQ(proxied.Fields[1].Note, "11 and later");
  EXPECT_EQ(proxied.Fields[0].Value, "no entry applies");
}

TEST(Ask, LocalAnswersAndDefaults) {
  // With an empty list no entry can match, so the one direct row comes from a program's built-in
  // rule for loopback addresses.
  const spec::Outcome loopback = asked("", "[::1]:8443");
  const spec::Block& direct = *block(loopback, "Directly, without the proxy");
  ASSERT_EQ(direct.Fields.size(), 1u);
  EXPECT_EQ(direct.Fields[0].Value, "a loopback address is never proxied");
  EXPECT_EQ(block(loopback, "Address")->Fields[2].Value, "8443");
  // The port was written in the address, so there is no default to explain and the note is empty.
  EXPECT_EQ(block(loopback, "Address")->Fields[2].Note, "");

  const spec::Outcome name = asked("", "localhost");
  EXPECT_EQ(block(name, "Directly, without the proxy")->Fields[0].Value,
            "localhost is never proxied");
  // Without a scheme the address is read as https, which makes the default port 443 and not 80.
  EXPECT_EQ(block(name, "Address")->Fields[2].Value, "443");
  EXPECT_EQ(block(name, "Address")->Fields[2].Note, "the https default - the address names none");

  const spec::Outcome all = asked("build.lan", "build.lan");
  // A group without readings has no block at all, so the lookup gives null rather than an empty
  // block.
  EXPECT_EQ(block(all, "Through the proxy"), nullptr);
}

TEST(Ask, RefusalsComeFromTheListFirst) {
  // Both inputs are bad, a line break in the list and an ftp scheme in the address. Ask reads the
  // list first, so its refusal is the one returned.
  auto out = Ask("a\nb", "ftp://h");
  ASSERT_FALSE(out);
  const auto* r = base::As<spec::Refusal>(out.error());
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->Reason.starts_with("the list breaks onto a new line")) << r->Reason;
}

// The sentence's parts over made-up answers, as no real list gives every mix.
TEST(Agreement, PartsOfTheDisagreement) {
  // Nine readings make seven programs, since the two .NET readings share a program key and so do
  // the two Requests ones.
  const Rule readings[] = {
      Rule::NoProxyCurl,         Rule::NoProxyDotnet,   Rule::NoProxyDotnet11,
      Rule::NoProxyGo,           Rule::NoProxyPython,   Rule::NoProxyRequests,
      Rule::NoProxyRequests2_34, Rule::NoProxyNodeHTTP, Rule::NoProxyNodeFetch};
  // Flag i answers for readings[i], so a call may pass at most nine flags. Agreement looks only at
  // the direct flag of each decision; the basis is filled in to match it.
  auto with = [&](std::vector<bool> direct) {
    Asked a;
    // The host is stored without brackets, as ReadAddress stores it, so the brackets in the
    // sentences come from ShownHost.
    a.address.target.Host = "2001:db8::1";
    for (std::size_t i = 0; i < direct.size(); ++i) {
      a.answers.push_back(
          {readings[i], Decision{direct[i], "", direct[i] ? Basis::Entry : Basis::NoEntry}});
    }
    return Agreement(a).Summary;
  };
  //        curl  dotnet x2    go    python requests x2  node_http node_fetch
  EXPECT_EQ(with({true, true, false, true, true, true, false, false, false}),
            "The programs disagree about [2001:db8::1]: 3 of the 7 go to it directly, 2 through "
            "the proxy and for 2 it depends on the release.");
  // .NET and Requests each have one true and one false, so two are mixed and the other five are
  // proxied. With no direct program, the proxied part comes first and carries the total.
  EXPECT_EQ(with({false, true, false, false, false, true, false, false, false}),
            "The programs disagree about [2001:db8::1]: 5 of the 7 go to it through the proxy and "
            "for 2 it depends on the release.");
  // A count of one takes "goes", and only in the first part, as the later ones have no verb to
  // agree.
  EXPECT_EQ(with({true, false, false, false, false, false, false, false, false}),
            "The programs disagree about [2001:db8::1]: 1 of the 7 goes to it directly and 6 "
            "through the proxy.");
  // No program is proxied throughout, so that part is dropped and the mixed part follows the
  // direct one.
  EXPECT_EQ(with({true, true, false, true, true, true, false, true, true}),
            "The programs disagree about [2001:db8::1]: 5 of the 7 go to it directly and for 2 it "
            "depends on the release.");
}

}  // namespace
}  // namespace vantrel::tool::noproxy
