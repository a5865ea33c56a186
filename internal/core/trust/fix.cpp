/*
 * Turns a row whose store does not know the chain's authority into a command that would add the
 * certificate, into a sentence saying why none is offered, or into neither. FixFor screens the row
 * and picks a helper by runtime; the helper settles the target, the rights needed and the caveat.
 * Paths pass through QuoteFor before they enter a command line, and appends to a file go through
 * Appended to AppendPEM, which also asks how the file ends. No command is run and no file is
 * opened here: the result follows from the row and the Machine alone.
 */
#include "internal/core/trust/fix.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "internal/base/utf8.hpp"

namespace vantrel::core::trust {
namespace {

using report::Fix;
using report::StoreForm;
using report::TrustStore;

// The user replaces these by hand. Commands and their Placeholders lists both take the text from
// here, but the two node caveats spell the certificate placeholder out and have to be changed
// along with it.
constexpr std::string_view kCertificate = "<certificate.pem>";
constexpr std::string_view kAlias = "<alias>";

// The sentences of this group are handed to Why() and stand in place of a command.
constexpr std::string_view kUnsafePath =
    "no command is offered for it: the path holds a character that a shell would read as an instruction rather than as part of a name, and a line this program cannot write safely is not written at all";
constexpr std::string_view kNoFinalLineBreak =
    "no command is offered for it: the file does not end with a line break, so a certificate appended to it would continue its last line, and neither the certificate ending there nor the one appended would be read - end the file with a line break and run this again";
constexpr std::string_view kEndNotKnown =
    "no command is offered for it: a certificate appended to the file starts a line of its own only when the file ends with a line break, and this program could not read the file to see whether it does";
constexpr std::string_view kPipOnCertifi =
    "no command is offered for it: this pip trusts the one file certifi names, and naming another with cert or REQUESTS_CA_BUNDLE would replace that file rather than add to it - pip 24.2 and later, without --use-deprecated=legacy-certs, read this machine's store as well";

// Command() reads a non-empty elevation sentence as the need for higher rights, so none of these
// three may become empty.
constexpr std::string_view kNoHome =
    "this program could not establish where this account's own files are, so it assumes the store is shared with every other account";
constexpr std::string_view kOutsideHome =
    "this store is outside this account's own files, so it belongs to every account on the machine";
constexpr std::string_view kLocalMachine =
    "the LocalMachine store is read by every account and every service on this machine, so changing it needs administrator rights";

constexpr std::string_view kAppendedCaveat =
    "whatever maintains this bundle - a package manager, or reinstalling the runtime - rewrites the file and removes the certificate again, and this program does not know what maintains it here";
constexpr std::string_view kInterpreterCaveat =
    "every program reading this file trusts the certificate too, and whatever maintains it - update-ca-certificates or update-ca-trust, when it is the distribution's bundle - rewrites the file and drops a certificate appended here";

bool Windows(std::string_view platform) { return platform == "windows"; }

// A reason without a command. Nothing() carries neither, for rows this code has no advice on, and
// Command() carries a command with an empty reason.
Remedy Why(std::string_view sentence) { return {std::nullopt, std::string(sentence)}; }
Remedy Nothing() { return {}; }

// The elevation text does two jobs: empty means no higher rights are needed, anything else sets
// RequiresElevation and is kept as the explanation.
Remedy Command(std::string command, std::vector<std::string> placeholders, std::string_view elevation,
               std::string caveat) {
  Fix fix;
  fix.Command = std::move(command);
  fix.Placeholders = std::move(placeholders);
  fix.RequiresElevation = !elevation.empty();
  fix.Elevation = std::string(elevation);
  fix.Caveat = std::move(caveat);
  return {std::move(fix), ""};
}

// The append onto the file, with the rights and the caveat beside it.
Remedy Appended(const std::string& path, report::FileEnd end, std::string_view platform,
                std::string_view elevation, std::string caveat) {
  // Whether rights are needed has to be known this early because it changes the shell line itself.
  // Of a successful result only the command text is kept; the rights and the caveat are set anew
  // below.
  Remedy appended = AppendPEM(path, end, platform, !elevation.empty());
  if (!appended.fix) return appended;
  return Command(std::move(appended.fix->Command), {std::string(kCertificate)}, elevation, std::move(caveat));
}

std::string_view ElevationFor(const std::string& path, const Machine& m) {
  // This test has to come first: Within() reduces an empty folder to a lone slash, and each path
  // from the root would then count as this account's own.
  if (m.Home.empty()) return kNoHome;
  if (Within(path, m.Home, m.OS)) return "";
  return kOutsideHome;
}

Remedy CertutilFix(std::string_view instance, std::string_view thisAccountCaveat) {
  // The quotes matter for the placeholder too: bare angle brackets would be read as redirections
  // by the shell.
  auto cert = QuoteFor("windows", kCertificate);
  if (!cert) return Why(kUnsafePath);
  // With -user the root goes into this account's store, which needs no administrator rights;
  // without it, as below, it goes into the machine's.
  if (instance == "CurrentUser") {
    return Command("certutil -user -addstore Root " + *cert, {std::string(kCertificate)}, "",
                   std::string(thisAccountCaveat));
  }
  if (instance == "LocalMachine") {
    return Command("certutil -addstore Root " + *cert, {std::string(kCertificate)}, kLocalMachine,
                   "programs that carry a store of their own - git and java among them - do not read this one, so their rows need their own commands");
  }
  return Nothing();
}

Remedy PlatformStoreFix(const TrustStore& row, const Machine& m) {
  if (row.StoreForm == StoreForm::System && Windows(m.OS)) {
    return CertutilFix(row.Instance,
                       "Windows asks for confirmation in a dialog before it adds a root to this account's store, and services running as other accounts do not read it - the LocalMachine command reaches them too");
  }
  // Only Linux bundles are offered an append here; a platform store on any other system, or a row
  // without a path, ends in Nothing().
  if (row.StoreForm == StoreForm::File && m.OS == "linux" && !row.StorePath.empty()) {
    return Appended(row.StorePath, row.FileEnd, m.OS, ElevationFor(row.StorePath, m),
                    "update-ca-certificates and update-ca-trust rebuild this file from the distribution's own directory and drop a certificate appended here - a copy named *.crt in /usr/local/share/ca-certificates, or one in /etc/pki/ca-trust/source/anchors, is what survives the rebuild, and programs that carry a store of their own - java among them - do not read this file");
  }
  return Nothing();
}

Remedy PythonFix(const TrustStore& row, const Machine& m) {
  if (row.StoreForm == StoreForm::System && Windows(m.OS)) {
    // The instance is given literally because CertutilFix compares it with the two store names,
    // and a row's own instance that is neither would end in Nothing().
    return CertutilFix("CurrentUser",
                       "Windows asks for confirmation in a dialog before it adds a root to this account's store, and a Python program reads the stores again each time it makes a TLS context");
  }
  if (row.StoreForm == StoreForm::File && !row.StorePath.empty()) {
    return Appended(row.StorePath, row.FileEnd, m.OS, ElevationFor(row.StorePath, m),
                    std::string(kInterpreterCaveat));
  }
  return Nothing();
}

bool NamesItsFile(const TrustStore& row) {
  for (const std::string& by : row.SelectedBy.value_or(std::vector<std::string>{})) {
    if (by == "cert" || by == "PIP_CERT" || by == "CURL_CA_BUNDLE" || by == "REQUESTS_CA_BUNDLE") return true;
  }
  return false;
}

Remedy PipFix(const TrustStore& row, const Machine& m, std::string_view elevation) {
  // Appending is right when pip reads the machine's store through truststore or when a setting
  // names the file. Otherwise the file is certifi's own, and the sentence explains why no command
  // is given.
  if (row.Variant != "truststore" && !NamesItsFile(row)) return Why(kPipOnCertifi);
  return Appended(row.StorePath, row.FileEnd, m.OS, elevation, std::string(kInterpreterCaveat));
}

// With the instance /opt/jdk/ and a store under /opt/jdk/lib/security the result is
// /opt/jdk/bin/keytool. The separator follows the one used in the store's path, not the platform
// name.
std::string KeytoolBeside(const TrustStore& row) {
  std::string install = row.Instance;
  while (!install.empty() && (install.back() == '/' || install.back() == '\\')) install.pop_back();
  const char sep = row.StorePath.find('\\') != std::string::npos ? '\\' : '/';
  return install + sep + "bin" + sep + "keytool";
}

Remedy JavaFix(const TrustStore& row, const Machine& m, std::string_view elevation) {
  auto keytool = QuoteFor(m.OS, KeytoolBeside(row));
  auto store = QuoteFor(m.OS, row.StorePath);
  auto alias = QuoteFor(m.OS, kAlias);
  auto cert = QuoteFor(m.OS, kCertificate);
  // One part that cannot be quoted is enough to withhold the whole line.
  if (!keytool || !store || !alias || !cert) return Why(kUnsafePath);
  // A store that resolves outside the install is shared, not the build's own.
  std::string caveat =
      row.StoreFile.empty() || Within(row.StoreFile, row.Instance, m.OS)
          ? "installing a newer build of this runtime brings its own store and does not carry this certificate across"
          : fmt::format("this store is the file {}, which lies outside the install, so every Java whose store leads there trusts the certificate too, and whatever maintains that file - on Debian, ca-certificates-java - may rebuild it without the certificate", row.StoreFile);
  if (Windows(m.OS)) {
    caveat += ", and the line is for the Command Prompt (cmd.exe) - PowerShell runs it only with & and a space put before it";
  }
  // A store the Java options name keeps its own password: keytool asks for it.
  const auto& by = row.SelectedBy.value_or(std::vector<std::string>{});
  const bool named = std::any_of(by.begin(), by.end(), [](const std::string& v) {
    return v == "JAVA_TOOL_OPTIONS" || v == "JDK_JAVA_OPTIONS" || v == "_JAVA_OPTIONS";
  });
  // Leaving out -storepass makes keytool prompt, where the password given below would be wrong for
  // a store that has its own.
  if (named) {
    return Command(fmt::format("{} -importcert -trustcacerts -keystore {} -alias {} -file {}", *keytool, *store, *alias, *cert),
                   {std::string(kAlias), std::string(kCertificate)}, elevation, std::move(caveat));
  }
  return Command(fmt::format("{} -importcert -trustcacerts -keystore {} -storepass {} -alias {} -file {}",
                             *keytool, *store, kJavaStorePassword, *alias, *cert),
                 {std::string(kAlias), std::string(kCertificate)}, elevation, std::move(caveat));
}

bool AbsoluteOn(std::string_view path, std::string_view platform) {
  if (Windows(platform)) {
    return (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) || path.starts_with("\\\\");
  }
  return path.starts_with('/');
}

Remedy NodeExtraFileFix(const TrustStore& row, const Machine& m) {
  const auto& selected = row.SelectedBy.value_or(std::vector<std::string>{});
  // The variable is set but is not among what selected this row's certificates, so this node took
  // nothing from the file and appending to it could not be relied on.
  if (std::find(selected.begin(), selected.end(), "NODE_EXTRA_CA_CERTS") == selected.end()) {
    return Why(fmt::format(
        "no command is offered for it: NODE_EXTRA_CA_CERTS names {}, from which this node read no certificate, and setting the variable again would drop the file it names",
        m.NodeExtraCACerts));
  }
  // A relative path gives no single file to append to.
  if (!AbsoluteOn(m.NodeExtraCACerts, m.OS)) {
    return Why(fmt::format(
        "no command is offered for it: NODE_EXTRA_CA_CERTS names {}, a relative path that each node looks up from wherever it starts",
        m.NodeExtraCACerts));
  }
  return Appended(m.NodeExtraCACerts, row.FileEnd, m.OS, ElevationFor(m.NodeExtraCACerts, m),
                  "node reads this file when it starts, so a node already running does not see the certificate");
}

Remedy NodeFix(const TrustStore& row, const Machine& m) {
  if (row.StoreForm != StoreForm::Builtin) return Nothing();
  // Comes before the extra file because the platform's list already closes the chain: switching it
  // on is enough, so the command holds no placeholder and no certificate has to be fetched.
  if (row.PlatformListCloses) {
    if (Windows(m.OS)) {
      return Command("setx NODE_USE_SYSTEM_CA 1", {}, "",
                     "every node started afterwards that reads the variable - v22.19.0 and v24.6.0 onwards, and no v23 - adds the certificates this system trusts to its own list, and setx keeps it for this account and only windows opened afterwards read it, so a node already running, and this window, keep the old value");
    }
    return Command("export NODE_USE_SYSTEM_CA=1", {}, "",
                   "every node started afterwards that reads the variable - v22.19.0 and v24.6.0 onwards, and no v23 - adds the certificates this system trusts to its own list, and export reaches this shell and what it starts from now on, so the line belongs in the shell's profile to stay, and a node already running keeps the old value");
  }
  // Setting the variable is offered only while it is empty, because a new value would replace the
  // file it names now.
  if (!m.NodeExtraCACerts.empty()) return NodeExtraFileFix(row, m);
  auto cert = QuoteFor(m.OS, kCertificate);
  if (!cert) return Why(kUnsafePath);
  if (Windows(m.OS)) {
    return Command("setx NODE_EXTRA_CA_CERTS " + *cert, {std::string(kCertificate)}, "",
                   "put the certificate file's full path in place of <certificate.pem> - setx keeps it for this account and only windows opened afterwards read it, so a node already running, and this window, keep the old value");
  }
  return Command("export NODE_EXTRA_CA_CERTS=" + *cert, {std::string(kCertificate)}, "",
                 "put the certificate file's full path in place of <certificate.pem> - export reaches this shell and what it starts from now on, so the line belongs in the shell's profile to stay, and a node already running keeps the old value");
}

}  // namespace

// Returns the text as one shell word, or nothing when that cannot be done. Control characters are
// refused on both platforms, since a line break could end the command early.
std::optional<std::string> QuoteFor(std::string_view platform, std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  }
  if (Windows(platform)) {
    // These keep a meaning inside double quotes: a percent sign expands variables in cmd, a dollar
    // sign or backtick acts in PowerShell, and a double quote ends the word.
    if (text.find_first_of("%\"$`") != std::string_view::npos) return std::nullopt;
    return "\"" + std::string(text) + "\"";
  }
  std::string quoted = "'";
  for (char c : text) {
    // Single quotes cannot hold a single quote, so the word is closed, an escaped quote added and
    // the word opened again: it's becomes 'it'\''s'.
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted.push_back(c);
    }
  }
  return quoted + "'";
}

// Compares text only and does not follow links, which is why JavaFix passes the resolved StoreFile
// and not the store's path. Case is ignored on Windows alone.
bool Within(std::string_view path, std::string_view folder, std::string_view platform) {
  auto normal = [&](std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), '\\', '/');
    return Windows(platform) ? base::AsciiLower(out) : out;
  };
  const std::string p = normal(path);
  std::string f = normal(folder);
  while (!f.empty() && f.back() == '/') f.pop_back();
  // The added slash keeps siblings apart: /home/dev2/ca.pem is not within /home/dev, though its
  // text starts the same way.
  return p == f || p.starts_with(f + "/");
}

Remedy AppendPEM(const std::string& path, report::FileEnd end, std::string_view platform, bool elevated) {
  auto file = QuoteFor(platform, path);
  auto cert = QuoteFor(platform, kCertificate);
  if (!file || !cert) return Why(kUnsafePath);
  // PEM is read by lines, so the end of the file has to be known before anything is appended. Any
  // value other than Newline or NoNewline counts as not known and is refused as well.
  if (end == report::FileEnd::NoNewline) return Why(kNoFinalLineBreak);
  if (end != report::FileEnd::Newline) return Why(kEndNotKnown);
  if (Windows(platform)) {
    // The file is both first source and target, which makes copy append to it, and /b keeps the
    // bytes as they are. The cmd /c is needed because copy is built into cmd and means another
    // command in PowerShell.
    return Command(fmt::format("cmd /c copy /b {}+{} {}", *file, *cert, *file), {std::string(kCertificate)}, "",
                   std::string(kAppendedCaveat));
  }
  // A redirection written after sudo would run without its rights.
  std::string command = elevated ? fmt::format("cat {} | sudo tee -a {} > /dev/null", *cert, *file)
                                 : fmt::format("cat {} >> {}", *cert, *file);
  return Command(std::move(command), {std::string(kCertificate)}, "", std::string(kAppendedCaveat));
}

Remedy FixFor(const TrustStore& row, bool chainComplete, bool closedElsewhere, const Machine& m) {
  // A new anchor helps only when the store lacks the authority; an expired certificate, for one,
  // stays expired. It also takes a complete chain, or one that was closed elsewhere.
  if (row.TrustFailure != report::TrustFailure::UnknownAuthority || !(chainComplete || closedElsewhere)) {
    return Nothing();
  }
  // These three runtimes are handled before the File test below because their rows can also be
  // System or Builtin stores, which that test would turn away.
  if (row.Runtime == "system-store") return PlatformStoreFix(row, m);
  if (row.Runtime == "node") return NodeFix(row, m);
  if (row.Runtime == "python") return PythonFix(row, m);
  if (row.StoreForm != StoreForm::File || row.StorePath.empty()) return Nothing();
  // From here on the row has a file with a path, and PipFix and JavaFix rely on that without
  // testing it again.
  const std::string_view elevation = ElevationFor(row.StorePath, m);
  if (row.Runtime == "pip") return PipFix(row, m, elevation);
  if (row.Runtime == "java") return JavaFix(row, m, elevation);
  if (row.Runtime == "git" || row.Runtime == "curl") {
    return Appended(row.StorePath, row.FileEnd, m.OS, elevation, std::string(kAppendedCaveat));
  }
  return Nothing();
}

}  // namespace vantrel::core::trust
