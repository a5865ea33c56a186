/*
 * Holds fixed wording for the window: the titles, hints and examples of the tools, and tables that
 * pair an identifier with the words shown for it. The functions at the end give out spans over
 * these tables without copying them, which works because the tables live in static storage. The
 * tables themselves are hidden in an unnamed namespace, so other code reaches them only through
 * those functions. No lookup is done here; a caller searches the span it is given.
 */
#include <array>

#include "internal/gui/words/words.hpp"

namespace vantrel::gui::words {
namespace {

// The words of the tools, in the catalogue's order.
const std::array<ToolWords, 4>& ToolTable() {
  // Built on the first call, which the language makes sound even when threads meet there, and then
  // kept until the program ends; Tools() relies on that for its span. The count is part of the
  // type: a fifth tool does not compile until the 4 is raised, while a count above the rows would
  // leave blank tools at the end. Inputs may differ in length, as noproxy has two and the others
  // have one. The named fields must stay in the order in which ToolWords declares them.
  static const std::array<ToolWords, 4> tools{{
      {.ID = "cert",
       .Title = "Certificate decoder",
       .Summary = "Shows what a certificate or a chain says - names, dates, key and fingerprints - and whether the chain is complete and in order. Nothing is checked against a trust store: Diagnose does that for a server.",
       .Action = "Decode",
       .Ready = "Paste a certificate or a chain and press Decode. It is read here, on this machine, and sent nowhere.",
       .Inputs = {{.Name = "certificates",
                   .Label = "Certificates",
                   .Hint = "PEM, as a .pem or .crt file has it - one certificate or a whole chain. Base64 of one certificate, or an x5c array, works too. A private key pasted with it is not read.",
                   .Example = "-----BEGIN CERTIFICATE-----"}}},
      {.ID = "csr",
       .Title = "CSR decoder",
       .Summary = "Shows what a certificate signing request asks for - its names, its key and the extensions it requests - and what in it a public certificate authority refuses. Nothing is sent to an authority.",
       .Action = "Decode",
       .Ready = "Paste a certificate signing request and press Decode. It is read here, on this machine, and sent nowhere.",
       .Inputs = {{.Name = "csr",
                   .Label = "Request",
                   .Hint = "PEM, as openssl req, certreq or keytool -certreq writes it. Base64 of the request works too. A private key pasted with it is not read.",
                   .Example = "-----BEGIN CERTIFICATE REQUEST-----"}}},
      {.ID = "noproxy",
       .Title = "NO_PROXY tester",
       .Summary = "Shows which programs go to an address through the proxy and which go to it directly under a NO_PROXY list. Each program reads the list its own way, so one list can send curl directly and Node.js through the proxy on the same machine.",
       .Action = "Test",
       .Ready = "Paste a NO_PROXY list, which may be empty, and an address and press Test. Nothing is connected to - the answer comes from how each program reads the list.",
       .Inputs = {{.Name = "list",
                   .Label = "NO_PROXY list",
                   .Hint = "The value of NO_PROXY exactly as it is set, entries separated by commas. NO_PROXY= in front of it is taken off. Leave it empty to see what each program does when NO_PROXY is empty or not set.",
                   .Example = "localhost,127.0.0.1,.corp.example"},
                  {.Name = "address",
                   .Label = "Address",
                   .Hint = "A URL or a host name, with its port if it has one. Without a scheme it is read as https://.",
                   .Example = "https://intranet.example:8443"}}},
      {.ID = "jwt",
       .Title = "JWT decoder",
       .Summary = "Shows what a JSON Web Token says - its header, its claims and its times. The signature is not checked: that needs the key of whoever issued it.",
       .Action = "Decode",
       .Ready = "Paste a token and press Decode. It is read here, on this machine, and sent nowhere.",
       .Inputs = {{.Name = "token",
                   .Label = "Token",
                   .Hint = "As it is sent - with or without Bearer in front, with or without quotes around it.",
                   .Example = "eyJhbGciOiJSUzI1NiIsInR5cCI6IkpXVCJ9..."}}},
  }};
  return tools;
}

// Each row is an identifier and then its words, as in tcp_connect and "TCP connection". The
// identifier has to match the spelling of the data it is looked up for, so only the second column
// is free to be reworded.
constexpr std::array<Entry, 10> kKinds{{
    {"environment_variable", "Environment variable"},
    {"name_resolution", "Name lookup"},
    {"tcp_connect", "TCP connection"},
    {"tls_handshake", "TLS handshake"},
    {"trust_store", "Trust store"},
    {"signing_authority", "Who signed the certificate"},
    {"proxy_stack", "Proxy setting"},
    {"stack_divergence", "Proxy settings that disagree"},
    {"pac_script", "PAC script"},
    {"proxy_challenge", "Proxy sign-in"},
}};

// Reasons that sound alike keep words of their own: timeout is "Time limit reached", while
// skipped_budget is "Skipped for time". Joining two rows' words would hide the difference from the
// user.
constexpr std::array<Entry, 10> kReasons{{
    {"unrecognized_output", "Unrecognised output"},
    {"timeout", "Time limit reached"},
    {"access_denied", "Access denied"},
    {"probe_error", "A probe failed"},
    {"skipped_budget", "Skipped for time"},
    {"transport_error", "No answer on the wire"},
    {"nothing_to_check", "Nothing to check"},
    {"undetermined", "Undetermined"},
    {"limit_exceeded", "A limit of this program stopped it"},
    {"credentials_required", "The proxy asks who you are"},
}};

// The tool rows above name no category, so a row added here does not by itself put a tool into it.
constexpr std::array<Entry, 3> kCategories{{
    {"certificates", "Certificates"},
    {"proxy", "Proxy"},
    {"tokens", "Tokens"},
}};

// The toolkit's own message identifiers and what it shows for them.
constexpr std::array<Entry, 39> kToolkit{{
    {"Advanced", "Advanced"},
    {"Cancel", "Cancel"},
    {"Confirm", "Confirm"},
    {"Copy", "Copy"},
    {"Create Folder", "Create Folder"},
    {"Cut", "Cut"},
    {"Enter filename", "Enter filename"},
    {"Error", "Error"},
    {"Favourites", "Favourites"},
    {"File", "File"},
    {"Folder", "Folder"},
    {"New Folder", "New Folder"},
    {"No", "No"},
    {"OK", "OK"},
    {"Open", "Open"},
    {"Paste", "Paste"},
    {"Quit", "Quit"},
    {"Redo", "Redo"},
    {"Save", "Save"},
    {"Select all", "Select all"},
    {"Show Hidden Files", "Show Hidden Files"},
    {"Undo", "Undo"},
    {"Yes", "Yes"},
    {"file.name", "Name"},
    {"file.parent", "Parent"},
    {"monday", "Monday"},
    {"tuesday", "Tuesday"},
    {"wednesday", "Wednesday"},
    {"thursday", "Thursday"},
    {"friday", "Friday"},
    {"saturday", "Saturday"},
    {"sunday", "Sunday"},
    {"monday.short", "Mon"},
    {"tuesday.short", "Tue"},
    {"wednesday.short", "Wed"},
    {"thursday.short", "Thu"},
    {"friday.short", "Fri"},
    {"saturday.short", "Sat"},
    {"sunday.short", "Sun"},
}};

}  // namespace

// The span points into the static array, which ToolTable() returns by reference; were it returned
// by value, the span would outlive its data.
std::span<const ToolWords> Tools() { return ToolTable(); }
// The span takes its length from the array's type, so a changed row count reaches callers without
// an edit here.
std::span<const Entry> Kinds() { return kKinds; }
std::span<const Entry> Reasons() { return kReasons; }
std::span<const Entry> Categories() { return kCategories; }
// Some rows give their identifier back unchanged, such as Cancel, while file.name becomes "Name"
// and monday.short becomes "Mon". Equal text is therefore a proper entry and no sign that a row is
// lacking.
std::span<const Entry> ToolkitTable() { return kToolkit; }

}  // namespace vantrel::gui::words
