#include "internal/tool/spec/request.hpp"

#include <gtest/gtest.h>

namespace vantrel::tool::spec {
namespace {

// The request read for `tool`, as "name=form:value" per input, or its error.
std::string Read(std::string_view tool, std::string_view data) {
  auto req = ReadRequest(data, *Find(tool));
  if (!req) return req.error().Message();
  std::string out;
  for (const auto& [name, in] : req->Inputs) {
    if (!out.empty()) out += " ";
    out += name + "=";
    if (in.Text) out += "text:" + *in.Text;
    if (in.Bytes) out += "bytes:" + *in.Bytes;
    if (in.Path) out += "path:" + *in.Path;
  }
  return out;
}

// A noproxy request with the given inputs object.
std::string NoProxy(std::string_view inputs) {
  return Read("noproxy",
              fmt::format(R"({{"schema_version":"1.0","tool":"noproxy","inputs":{}}})", inputs));
}

TEST(ReadRequest, ReadsEachFormOfInput) {
  EXPECT_EQ(NoProxy(R"({"list":{"text":""},"address":{"text":"a.example"}})"),
            "address=text:a.example list=text:");
  EXPECT_EQ(
      NoProxy(R"({"list":{"path":"/tmp/l","text":null},"address":{"base64":"YS5l\neGFtcGxl"}})"),
      "address=bytes:a.example list=path:/tmp/l");
  EXPECT_EQ(Read("cert", R"(
    {"inputs": {"certificates": {"base64": ""}}, "tool": "cert", "schema_version": "1.0"})"),
            "certificates=bytes:");
  // Keys of the contract match as the standard decoder matches them.
  EXPECT_EQ(Read("jwt", R"({"SCHEMA_VERSION":"1.0","Tool":"jwt","iNpUtS":{"token":{"TEXT":"t"}}})"),
            "token=text:t");
  EXPECT_EQ(Read("jwt",
                 "{\"\xc5\xbf"
                 R"(chema_version":"1.0","tool":"jwt","inputs":{"token":{"text":"t"}}})"),
            "token=text:t");
}

TEST(ReadRequest, RefusesWhatIsNotAStrictDocument) {
  EXPECT_EQ(Read("jwt", ""), "the request: the document ends before its JSON value does at byte 0");
  EXPECT_EQ(Read("jwt", R"({"tool" "jwt"})"),
            "the request: the document is not valid JSON at byte 9");
  EXPECT_EQ(Read("jwt", "{\"tool\":\"\xff\"}"),
            "the request: the document is not valid UTF-8 at byte 10");
  EXPECT_EQ(Read("jwt", R"({"tool":"jwt"} x)"),
            "the request: the document goes on after its JSON value at byte 15");
  EXPECT_EQ(Read("cert", R"({"schema_version":"1.0","tool":"cert","tool":"cert"})"),
            R"(the request: the document carries the name "tool" twice (at ""))");
  EXPECT_EQ(NoProxy(R"({"list":{"text":"a"},"address":{"text":"b","text":"c"}})"),
            R"(the request: the document carries the name "text" twice (at "/inputs/address"))");
  // Only exact repeats are; names that differ in case fill one field, the last winning.
  EXPECT_EQ(
      Read(
          "jwt",
          R"({"schema_version":"1.0","tool":"cert","TOOL":"jwt","inputs":{"token":{"text":"t"}}})"),
      "token=text:t");
}

TEST(ReadRequest, RefusesWhatDoesNotHaveTheShapeOfTheContract) {
  const std::string shape = "the request: the document does not have the shape of the contract: ";
  EXPECT_EQ(Read("jwt", "[]"),
            shape + "the top level is an array, and the contract has an object there");
  EXPECT_EQ(Read("jwt", "null"),
            shape + "the top level is null, and the contract has an object there");
  EXPECT_EQ(Read("jwt", R"({"schema_version":1.0})"),
            shape + "schema_version is a number, and the contract has a string there");
  EXPECT_EQ(Read("jwt", R"({"schema_version":"1.0","extra":true})"),
            shape + R"(the top level has the key "extra", which the contract does not have)");
  EXPECT_EQ(Read("jwt", R"({"inputs":[]})"),
            shape + "inputs is an array, and the contract has an object there");
  EXPECT_EQ(NoProxy(R"({"list":["a"]})"),
            shape + "inputs.list is an array, and the contract has an object there");
  EXPECT_EQ(NoProxy(R"({"list":{"txt":"a"}})"),
            shape + R"(inputs.list has the key "txt", which the contract does not have)");
  EXPECT_EQ(NoProxy(R"({"list":{"path":7}})"),
            shape + "inputs.list.path is a number, and the contract has a string there");
}

TEST(ReadRequest, ChecksTheRequestInOrder) {
  struct Case {
    std::string tool, data, want;
  };
  const Case cases[] = {
      {"jwt", R"({"schema_version":"2.0","tool":"cert"})",
       R"(the request has schema_version "2.0", and this program reads "1.0")"},
      {"jwt", R"({"tool":"jwt"})",
       R"(the request has schema_version "", and this program reads "1.0")"},
      {"jwt", R"({"schema_version":null,"tool":"jwt"})",
       R"(the request has schema_version "", and this program reads "1.0")"},
      {"cert", R"({"schema_version":"1.0","tool":"csr","inputs":{"csr":{"text":"x"}}})",
       R"(the request is for the tool "csr", and this is cert)"},
      {"noproxy",
       R"({"schema_version":"1.0","tool":"noproxy","inputs":{"zeta":null,"alpha":{},"list":{}}})",
       R"(the request gives "alpha", which noproxy does not take)"},
      {"noproxy", R"({"schema_version":"1.0","tool":"noproxy"})",
       R"(the request gives no "list", which noproxy needs)"},
      {"noproxy", R"({"schema_version":"1.0","tool":"noproxy","inputs":null})",
       R"(the request gives no "list", which noproxy needs)"},
      {"noproxy", R"({"schema_version":"1.0","tool":"noproxy","inputs":{"list":{"text":""}}})",
       R"(the request gives no "address", which noproxy needs)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.tool, c.data), c.want) << c.data;
}

TEST(ReadRequest, EachInputIsGivenExactlyOneWay) {
  struct Case {
    std::string list, want;
  };
  const Case cases[] = {
      {R"({"text":null})",
       R"(the request gives "list" 0 ways - give it as exactly one of text, base64 and path)"},
      {R"({})",
       R"(the request gives "list" 0 ways - give it as exactly one of text, base64 and path)"},
      {R"(null)",
       R"(the request gives "list" 0 ways - give it as exactly one of text, base64 and path)"},
      {R"({"text":"","path":""})",
       R"(the request gives "list" 2 ways - give it as exactly one of text, base64 and path)"},
      {R"({"text":"a","path":"p","base64":"YQ=="})",
       R"(the request gives "list" 3 ways - give it as exactly one of text, base64 and path)"},
      {R"({"path":""})", R"(the request gives "list" as an empty path)"},
      {R"({"base64":"YQ"})", R"(the request gives "list" as base64 that is not standard base64)"},
      {R"({"base64":"YR=="})", R"(the request gives "list" as base64 that is not standard base64)"},
      {R"({"base64":"Y Q=="})",
       R"(the request gives "list" as base64 that is not standard base64)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoProxy(fmt::format(R"({{"list":{},"address":{{"text":"a"}}}})", c.list)), c.want)
        << c.list;
  }
}

}  // namespace
}  // namespace vantrel::tool::spec
