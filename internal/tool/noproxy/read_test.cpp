/*
 * Pins what the two readers accept, with the exact parts and notes they return, and the full
 * sentence of each refusal. Each test walks a table and prints the raw input on a mismatch. Since
 * the sentences are compared whole, a change of wording in a reader has to be made here too.
 */
#include "internal/tool/noproxy/read.hpp"

#include <gtest/gtest.h>

#include "internal/tool/spec/outcome.hpp"

namespace vantrel::tool::noproxy {
namespace {

// Any other kind of error becomes a text no expected sentence equals, so the comparison fails and
// still shows the message.
std::string refusal(const base::Error& err) {
  const auto* r = base::As<spec::Refusal>(err);
  return r ? r->Reason : "<not a refusal: " + err.Message() + ">";
}

TEST(ReadList, Accepted) {
  struct Case {
    std::string raw, text, note;
  };
  // The prefix needs its equals sign: no_proxy alone stays in the list as an entry, and no_proxy=
  // leaves an empty list, which is allowed. The last row shows that inner and outer blanks
  // survive.
  const Case cases[] = {
      {"", "", ""},
      {"localhost,.corp\n", "localhost,.corp", ""},
      {"localhost,.corp\r\n", "localhost,.corp", ""},
      {"NO_PROXY=localhost,.corp", "localhost,.corp",
       R"(Took off "NO_PROXY=" in front of the list.)"},
      {"no_proxy=", "", R"(Took off "no_proxy=" in front of the list.)"},
      {"no_proxy", "no_proxy", ""},
      {" a,\tb ", " a,\tb ", ""},
  };
  for (const Case& c : cases) {
    auto list = ReadList(c.raw);
    // ASSERT ends the test at the first bad row, because list->text below needs a value.
    ASSERT_TRUE(list) << c.raw << ": " << list.error().Message();
    EXPECT_EQ(list->text, c.text) << c.raw;
    // An empty note in the table stands for no notes at all, not for one empty note.
    EXPECT_EQ(list->notes,
              c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note})
        << c.raw;
  }
}

TEST(ReadList, Refused) {
  const std::string newline = " - NO_PROXY is one line, its entries separated by commas";
  // In "a,b\n\n" only the last break is taken off, so the other is found at character 4. With
  // several bad characters the first is reported: two é before a \x7f give the sentence for
  // character 1.
  const std::pair<std::string, std::string> cases[] = {
      {"a,b\n\n", "the list breaks onto a new line at character 4" + newline},
      {"a\nb\n", "the list breaks onto a new line at character 2" + newline},
      {"a\rb", "the list breaks onto a new line at character 2" + newline},
      {"no_proxy=ab\nc", "the list breaks onto a new line at character 3" + newline},
      {"caf\xc3\xa9.lan,\xc3\xa9",
       "the list has a character outside ASCII at character 4. Each "
       "program turns an international name into ASCII its own way, "
       "so write the name as a program sends it, the xn-- form"},
      {"\xc3\xa9\xc3\xa9,\x7f",
       "the list has a character outside ASCII at character 1. Each "
       "program turns an international name into ASCII its own way, so "
       "write the name as a program sends it, the xn-- form"},
      {"\xc3\xa9",
       "the list has a character outside ASCII at character 1. Each program turns an "
       "international name into ASCII its own way, so write the name as a program "
       "sends it, the xn-- form"},
      {"ab\x7f", "the list has a control character at character 3"},
      {"a\x01", "the list has a control character at character 2"},
  };
  for (const auto& [raw, sentence] : cases) {
    auto list = ReadList(raw);
    ASSERT_FALSE(list) << raw;
    // The table holds the whole sentence with "the list" in front, so the prefix added by Refuse
    // is tested as well.
    EXPECT_EQ(refusal(list.error()), sentence) << raw;
  }
}

TEST(ReadAddress, Accepted) {
  // number is the parsed port beside its text. It and notes have defaults, so rows without a port
  // or notes can leave them out.
  struct Case {
    std::string raw, scheme, host, port;
    int number = 0;
    std::vector<std::string> notes{};
  };
  // The two notes come in a fixed order, the missing scheme before the part set aside, as the row
  // for host/path?x shows.
  const std::string https = "The address names no scheme, so it is read as an https:// address.";
  const std::string aside =
      "Only the scheme, host and port of the address are read - NO_PROXY is decided by them "
      "alone - so what came after them was set aside.";
  // The second row covers several rules at once: blanks around the address go, the scheme is
  // lower-cased, the host keeps its capitals and the final slash brings no note. The last rows sit
  // just outside the number rule: 1e100.net ends in net, and the g in host.0xg is not a
  // hexadecimal digit.
  const Case cases[] = {
      {"http://build.lan", "http", "build.lan", ""},
      {"  HTTPS://Build.Lan:8443/\n", "https", "Build.Lan", "8443", 8443},
      {"build.lan", "https", "build.lan", "", 0, {https}},
      {"host/path?x", "https", "host", "", 0, {https, aside}},
      {"http://host#frag", "http", "host", "", 0, {aside}},
      {"http://host/a@b", "http", "host", "", 0, {aside}},
      {"http://[::1]", "http", "::1", ""},
      {"http://[::1]:8443", "http", "::1", "8443", 8443},
      {"http://[::1]:", "http", "::1", ""},
      {"http://[2001:DB8::1]", "http", "2001:DB8::1", ""},
      {"http://10.0.0.1:65535", "http", "10.0.0.1", "65535", 65535},
      {"http://1e100.net", "http", "1e100.net", ""},
      {"http://host_name.corp", "http", "host_name.corp", ""},
      {"http://host.0xg", "http", "host.0xg", ""},
      {"http://.", "http", ".", ""},
  };
  for (const Case& c : cases) {
    auto a = ReadAddress(c.raw);
    // ASSERT stops before a-> is used on a result without a value.
    ASSERT_TRUE(a) << c.raw << ": " << a.error().Message();
    EXPECT_EQ(a->target.Scheme, c.scheme) << c.raw;
    EXPECT_EQ(a->target.Host, c.host) << c.raw;
    // The port text and the number are compared separately, since ReadAddress fills them from
    // different steps.
    EXPECT_EQ(a->target.Port, c.port) << c.raw;
    EXPECT_EQ(a->port, c.number) << c.raw;
    EXPECT_EQ(a->notes, c.notes) << c.raw;
  }
}

TEST(ReadAddress, Refused) {
  // Sentences used by several rows, or too long for one, are kept here without "the address",
  // which the loop adds.
  const std::string outsideASCII =
      " Each program turns an international name into ASCII its own way, so write the name as a "
      "program sends it, the xn-- form";
  const std::string scheme =
      "has a scheme other than http:// and https://, and NO_PROXY is read for those two";
  const std::string notIPv6 = "has brackets around something that is not an IPv6 address";
  // Both long forms in the table, 0:0::1 and ::0001, shorten to ::1, so they can share one
  // sentence.
  const std::string longForm =
      "has its IPv6 address in a long form. The programs shorten it before comparing it, and not "
      "all of them - write it as [::1]";
  const std::string outside = "asks for a port outside 1 to 65535";
  const std::string number =
      "has a host that ends in a number but is not an IPv4 address written as four numbers from 0 "
      "to 255. Node.js reads 10.1 as 10.0.0.1 and Go and Python read it as a name, so write the "
      "address as four numbers, 10.0.0.1";
  const std::pair<std::string, std::string> cases[] = {
      {" \n", "is empty - give a URL such as https://example.com, or a host name"},
      {"http://b\xc3\xa9.lan", "has a character outside ASCII at character 9." + outsideASCII},
      {"a b", "has a space or a control character at character 2"},
      {"ab\x7f", "has a space or a control character at character 3"},
      {"ftp://h", scheme},
      {"://h", scheme},
      {"u@h",
       "has a user name before @. NO_PROXY is decided by the host, so give the address "
       "without it"},
      {"[::1", "opens an IPv6 address with [ and does not close it with ]"},
      {"[::1]x", "has something other than a port after the ] of its IPv6 address"},
      {"[10.0.0.1]", notIPv6},
      {"[host]", notIPv6},
      {"[fe80::1%eth0]",
       "names an IPv6 zone after %. The programs do not agree on keeping it, "
       "so give the address without it"},
      {"[::ffff:10.0.0.1]",
       "is an IPv4 address written as IPv6, which the programs write back "
       "in different ways - give the IPv4 address itself, 10.0.0.1"},
      {"[0:0::1]", longForm},
      {"[::0001]", longForm},
      {"h:", "ends its host with a colon and no port after it"},
      {"h:0", outside},
      {"h:65536", outside},
      {"h:99999999999999999999", outside},
      {"h:080",
       "writes its port with a leading zero, which some programs drop and others keep - "
       "write it without"},
      {"h:8o", "has a port that is not a number"},
      {":443", "names no host - give one such as https://example.com"},
      {"a:b:c",
       "has more than one colon. An IPv6 address is written in brackets, with its port "
       "after them"},
      {"h*.lan",
       "has a character no host name has in its host - a host name is letters, "
       "digits, dots, hyphens and underscores"},
      {"10.1", number},
      {"010.0.0.1", number},
      {"10.0.0.256", number},
      {"1.2.3.4.5", number},
      {"host.123", number},
      {"host.0x1f", number},
      {"host.0x", number},
      {"10.0.0.1.", number},
  };
  for (const auto& [raw, sentence] : cases) {
    auto a = ReadAddress(raw);
    ASSERT_FALSE(a) << raw;
    // Every address refusal begins with "the address ", so it is added once here and not in each
    // row.
    EXPECT_EQ(refusal(a.error()), "the address " + sentence) << raw;
  }
}

}  // namespace
}  // namespace vantrel::tool::noproxy
