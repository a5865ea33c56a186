/*
 * Pins the exact commands and sentences offered for hand-built refusals. Refusing builds a store
 * row, FixFor or AppendPEM turns a store into a Remedy, and Said flattens that to one string, so a
 * single comparison covers a command, an explanation or silence. QuoteFor and Within are also
 * tested directly, since a wrong answer about a path would spoil a command or its elevation. Paths
 * are plain text and the platform is passed in, so the Windows cases need no Windows machine.
 */
#include "internal/core/trust/fix.hpp"

#include <gtest/gtest.h>

namespace vantrel::core::trust {
namespace {

using report::FileEnd;
using report::StoreForm;
using report::TrustFailure;
using report::TrustStore;

// Compared whole, behind the "why: " that Said puts in front, so a change of wording in the fix
// code has to be repeated here.
const std::string kUnsafe =
    "no command is offered for it: the path holds a character that a shell would read as an instruction rather than as part of a name, and a line this program cannot write safely is not written at all";
const std::string kOutside =
    "this store is outside this account's own files, so it belongs to every account on the machine";

// The defaults describe a row that can be repaired: the signer is unknown and the file ends with a
// line break. SelectedBy starts as an empty list, meaning no variable chose the store; tests
// overwrite single fields to leave this base case.
TrustStore Refusing(std::string runtime, std::string instance, std::string path, StoreForm form = StoreForm::File) {
  TrustStore s;
  s.Runtime = std::move(runtime);
  s.Instance = std::move(instance);
  s.StorePath = std::move(path);
  s.StoreForm = form;
  s.SelectedBy = std::vector<std::string>{};
  s.TrustsPresentedChain = false;
  s.TrustFailure = TrustFailure::UnknownAuthority;
  s.FileEnd = FileEnd::Newline;
  return s;
}

// The command, or "why: " and the sentence, or "nothing".
std::string Said(const Remedy& r) {
  // The command wins over the sentence, so a Remedy that carried both would show only its command
  // here.
  if (r.fix) return r.fix->Command;
  if (!r.why.empty()) return "why: " + r.why;
  return "nothing";
}

// On Linux, single quotes keep dollar signs, backticks, percent signs and double quotes literal,
// so those are accepted. A single quote has to close the string, add an escaped quote and reopen
// it: o'neil becomes o'\''neil. Control characters such as a line feed or 0x7f give no result. On
// Windows the text goes in double quotes, and a percent sign, dollar sign, backtick or double
// quote gives no result.
TEST(QuoteFor, BothPlatforms) {
  struct Case {
    std::string platform, text;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"linux", "/etc/ssl/certs/ca-certificates.crt", "'/etc/ssl/certs/ca-certificates.crt'"},
      {"linux", "/home/o'neil/ca.pem", "'/home/o'\\''neil/ca.pem'"},
      {"linux", "/a $b `c` %d \"e\"", "'/a $b `c` %d \"e\"'"},
      {"linux", "/a\nb", std::nullopt},
      {"linux", "/a\x7f", std::nullopt},
      {"windows", "C:\\Program Files\\Git\\ca.crt", "\"C:\\Program Files\\Git\\ca.crt\""},
      {"windows", "C:\\100%\\ca.crt", std::nullopt},
      {"windows", "C:\\$x", std::nullopt},
      {"windows", "C:\\`x", std::nullopt},
      {"windows", "C:\\\"x", std::nullopt},
  };
  // Comparing optionals checks a refusal and a quoted text in the same way: nullopt equals only
  // nullopt.
  for (const Case& c : cases) EXPECT_EQ(QuoteFor(c.platform, c.text), c.want) << c.platform << " " << c.text;
}

// Windows paths match whatever their case and whichever slash they use, while the same pair fails
// under Linux rules. Trailing separators on the folder do not count, and a folder lies within
// itself.
TEST(Within, SeparatorsAndCase) {
  EXPECT_TRUE(Within("C:\\Users\\Ann\\git\\ca.crt", "c:/users/ann/", "windows"));
  EXPECT_FALSE(Within("C:\\Users\\Ann\\git\\ca.crt", "c:/users/ann/", "linux"));
  EXPECT_TRUE(Within("/home/ann/ca.pem", "/home/ann//", "linux"));
  EXPECT_TRUE(Within("/home/ann", "/home/ann", "linux"));
  // /home/anna begins with the text /home/ann, so a bare prefix comparison would wrongly accept
  // it; the match has to end at a separator.
  EXPECT_FALSE(Within("/home/anna/ca.pem", "/home/ann", "linux"));
}

// Appending is offered only when the last line is known to be finished. NoNewline and NotKnown
// both refuse, but with different sentences, because the reader can cure the first by ending the
// file with a line break.
TEST(AppendPEM, OnlyOntoAFileThatEndsItsLastLine) {
  EXPECT_EQ(Said(AppendPEM("/etc/b.crt", FileEnd::Newline, "linux")), "cat '<certificate.pem>' >> '/etc/b.crt'");
  EXPECT_EQ(Said(AppendPEM("C:\\b.crt", FileEnd::Newline, "windows")),
            "cmd /c copy /b \"C:\\b.crt\"+\"<certificate.pem>\" \"C:\\b.crt\"");
  EXPECT_EQ(Said(AppendPEM("/etc/b.crt", FileEnd::NoNewline, "linux")),
            "why: no command is offered for it: the file does not end with a line break, so a certificate appended to it would continue its last line, and neither the certificate ending there nor the one appended would be read - end the file with a line break and run this again");
  EXPECT_EQ(Said(AppendPEM("/etc/b.crt", FileEnd::NotKnown, "linux")),
            "why: no command is offered for it: a certificate appended to the file starts a line of its own only when the file ends with a line break, and this program could not read the file to see whether it does");
  // The file end is fine here, so the percent sign in the path is the only reason for the refusal.
  EXPECT_EQ(Said(AppendPEM("C:\\50%\\b.crt", FileEnd::Newline, "windows")), "why: " + kUnsafe);
  // A redirection written after sudo would run without its rights.
  EXPECT_EQ(Said(AppendPEM("/etc/b.crt", FileEnd::Newline, "linux", true)),
            "cat '<certificate.pem>' | sudo tee -a '/etc/b.crt' > /dev/null");
}

// Runs one refusal per kind of runtime and store through FixFor and compares the full text, so
// quoting, option order and the choice of command are all fixed by the table.
TEST(FixFor, ByRuntime) {
  const Machine linux{"linux", "/home/ann", ""};
  const Machine windows{"windows", "C:\\Users\\Ann", ""};
  TrustStore pipCertifi = Refusing("pip", "/usr/bin/python3", "/usr/lib/python3/certifi/cacert.pem");
  // Same path as the certifi row; only SelectedBy differs. A file the user named can be appended
  // to, while certifi's own file gets an explanation instead.
  TrustStore pipNamed = pipCertifi;
  pipNamed.SelectedBy = std::vector<std::string>{"REQUESTS_CA_BUNDLE"};
  TrustStore javaNamed = Refusing("java", "/usr/lib/jvm/java-17/", "/home/ann/corp.jks");
  // The store is named by JAVA_TOOL_OPTIONS, so the expected command leaves out -storepass: the
  // documented default password belongs to the JDK's own cacerts, not to a store somebody else
  // made.
  javaNamed.SelectedBy = std::vector<std::string>{"PATH", "JAVA_TOOL_OPTIONS"};
  TrustStore nodeSystem = Refusing("node", "/usr/bin/node", "", StoreForm::Builtin);
  // This flag turns the node fix from naming an extra file into switching on the platform's list.
  nodeSystem.PlatformListCloses = true;
  struct Case {
    std::string name;
    TrustStore row;
    Machine machine;
    std::string want;
  };
  const Case cases[] = {
      {"the distribution's bundle", Refusing("system-store", "debian", "/etc/ssl/certs/ca-certificates.crt"), linux,
       "cat '<certificate.pem>' | sudo tee -a '/etc/ssl/certs/ca-certificates.crt' > /dev/null"},
      {"the platform store without a bundle", Refusing("system-store", "debian", "", StoreForm::System), linux, "nothing"},
      {"this account's Windows store", Refusing("system-store", "CurrentUser", "", StoreForm::System), windows,
       "certutil -user -addstore Root \"<certificate.pem>\""},
      {"the machine's Windows store", Refusing("system-store", "LocalMachine", "", StoreForm::System), windows,
       "certutil -addstore Root \"<certificate.pem>\""},
      {"git's file", Refusing("git", "/usr/bin/git", "/home/ann/ca.crt"), linux, "cat '<certificate.pem>' >> '/home/ann/ca.crt'"},
      {"curl with no file", Refusing("curl", "/usr/bin/curl", "", StoreForm::System), linux, "nothing"},
      {"java", Refusing("java", "/usr/lib/jvm/java-17/", "/usr/lib/jvm/java-17/lib/security/cacerts"), linux,
       "'/usr/lib/jvm/java-17/bin/keytool' -importcert -trustcacerts -keystore '/usr/lib/jvm/java-17/lib/security/cacerts' -storepass changeit -alias '<alias>' -file '<certificate.pem>'"},
      {"java on windows", Refusing("java", "C:\\Java\\jdk\\", "C:\\Java\\jdk\\lib\\security\\cacerts"), windows,
       "\"C:\\Java\\jdk\\bin\\keytool\" -importcert -trustcacerts -keystore \"C:\\Java\\jdk\\lib\\security\\cacerts\" -storepass changeit -alias \"<alias>\" -file \"<certificate.pem>\""},
      {"java on a store the options name", javaNamed, linux,
       "'/usr/lib/jvm/java-17/bin/keytool' -importcert -trustcacerts -keystore '/home/ann/corp.jks' -alias '<alias>' -file '<certificate.pem>'"},
      {"pip on certifi", pipCertifi, linux,
       "why: no command is offered for it: this pip trusts the one file certifi names, and naming another with cert or REQUESTS_CA_BUNDLE would replace that file rather than add to it - pip 24.2 and later, without --use-deprecated=legacy-certs, read this machine's store as well"},
      {"pip on a named file", pipNamed, linux, "cat '<certificate.pem>' | sudo tee -a '/usr/lib/python3/certifi/cacert.pem' > /dev/null"},
      {"node on the platform's list", nodeSystem, linux, "export NODE_USE_SYSTEM_CA=1"},
      {"node with its own list", Refusing("node", "/usr/bin/node", "", StoreForm::Builtin), linux,
       "export NODE_EXTRA_CA_CERTS='<certificate.pem>'"},
      {"node with a relative extra file", Refusing("node", "/usr/bin/node", "", StoreForm::Builtin),
       Machine{"linux", "/home/ann", "extra.pem"},
       "why: no command is offered for it: NODE_EXTRA_CA_CERTS names extra.pem, from which this node read no certificate, and setting the variable again would drop the file it names"},
  };
  // Each row is asked with a whole chain that no other store closed, so the differences between
  // results come from the row and the machine alone.
  for (const Case& c : cases) EXPECT_EQ(Said(FixFor(c.row, true, false, c.machine)), c.want) << c.name;
}

// Covers the fields beside the command, then the conditions under which FixFor stays silent.
TEST(FixFor, ElevationAndWhenNothingIsSaid) {
  const TrustStore bundle = Refusing("system-store", "debian", "/etc/ssl/certs/ca-certificates.crt");
  // The bundle under /etc is not inside /root, so the fix needs elevation and says why.
  Remedy r = FixFor(bundle, true, false, Machine{"linux", "/root", ""});
  ASSERT_TRUE(r.fix);
  EXPECT_EQ(r.fix->Placeholders, std::vector<std::string>{"<certificate.pem>"});
  EXPECT_TRUE(r.fix->RequiresElevation);
  EXPECT_EQ(r.fix->Elevation, kOutside);
  EXPECT_TRUE(r.fix->Caveat.starts_with("update-ca-certificates and update-ca-trust rebuild this file")) << r.fix->Caveat;

  // The file lies inside the given home, so no elevation is asked for and its sentence stays
  // empty.
  r = FixFor(Refusing("git", "/g", "/home/ann/ca.crt"), true, false, Machine{"linux", "/home/ann", ""});
  ASSERT_TRUE(r.fix);
  EXPECT_FALSE(r.fix->RequiresElevation);
  EXPECT_EQ(r.fix->Elevation, "");
  // With no home known, the same file can no longer be shown to be this account's own, and the fix
  // says that it assumes a shared store.
  r = FixFor(Refusing("git", "/g", "/home/ann/ca.crt"), true, false, Machine{"linux", "", ""});
  ASSERT_TRUE(r.fix);
  EXPECT_EQ(r.fix->Elevation,
            "this program could not establish where this account's own files are, so it assumes the store is shared with every other account");

  // An incomplete chain no store closed may be the server's fault.
  EXPECT_EQ(Said(FixFor(bundle, false, false, Machine{"linux", "/root", ""})), "nothing");
  // Another store closing the chain makes up for its being incomplete, so a fix is offered again.
  EXPECT_NE(Said(FixFor(bundle, false, true, Machine{"linux", "/root", ""})), "nothing");
  // Importing a signer cannot cure an expired certificate, so nothing is offered even with both
  // flags true.
  TrustStore expired = bundle;
  expired.TrustFailure = TrustFailure::Expired;
  EXPECT_EQ(Said(FixFor(expired, true, true, Machine{"linux", "/root", ""})), "nothing");
}

}  // namespace
}  // namespace vantrel::core::trust
