/*
 * Holds the fixed table of tools and answers lookups in it. All builds the table once and hands
 * out a reference, so the pointers that Find and Tool::Input return into it stay usable while the
 * program runs. Those two compare names exactly, case included, whereas Match is the loose search
 * that ignores case and accepts parts of words.
 */
#include "internal/tool/spec/catalogue.hpp"

#include <cassert>

#include "internal/base/utf8.hpp"

namespace vantrel::tool::spec {

const std::vector<Tool>& All() {
  // Built on the first call and shared by later ones; the language makes this initialisation safe
  // across threads. The order of the entries is the order in which callers see the tools.
  static const std::vector<Tool> all = {
      {.ID = "cert",
       .Category = Category::Certificates,
       .Title = "Certificate decoder",
       .Summary =
           "Shows what a certificate or a chain says - names, dates, key, fingerprints - and whether the chain is complete and in order, without connecting anywhere.",
       .Keywords = {"certificate", "x509", "pem", "der", "crt", "cer", "chain", "fingerprint",
                    "thumbprint", "expiry", "san", "x5c"},
       .Inputs = {{.Name = "certificates",
                   .Shape = Shape::Bytes,
                   .MaxBytes = 262144,
                   .File = "chain.pem",
                   .MayBeEmpty = false,
                   .Visible = false}}},
      {.ID = "csr",
       .Category = Category::Certificates,
       .Title = "CSR decoder",
       .Summary = "Shows what a certificate signing request asks for - names, key, extensions - and what in it a public certificate authority refuses, without connecting anywhere.",
       .Keywords = {"csr", "certificate request", "signing request", "pkcs10", "req", "certreq",
                    "keytool", "san", "subject", "challenge password"},
       .Inputs = {{.Name = "csr",
                   .Shape = Shape::Bytes,
                   .MaxBytes = 65536,
                   .File = "request.csr",
                   .MayBeEmpty = false,
                   .Visible = false}}},
      {.ID = "noproxy",
       .Category = Category::Proxy,
       .Title = "NO_PROXY tester",
       .Summary = "Shows which programs send an address through the proxy and which go to it directly under a NO_PROXY list - curl, .NET, Go, Python, requests and pip, Node.js - since each reads the list its own way.",
       .Keywords = {"no_proxy", "proxy", "bypass", "exception", "exclusion", "curl", "git",
                    "dotnet", "golang", "python", "pip", "requests", "node", "fetch", "undici",
                    "java", "environment", "variable"},
       .Inputs = {{.Name = "list",
                   .Shape = Shape::Line,
                   .MaxBytes = 65536,
                   .File = "no_proxy.txt",
                   .MayBeEmpty = true,
                   .Visible = true},
                  {.Name = "address",
                   .Shape = Shape::Line,
                   .MaxBytes = 65536,
                   .File = "address.txt",
                   .MayBeEmpty = false,
                   .Visible = true}}},
      {.ID = "jwt",
       .Category = Category::Tokens,
       .Title = "JWT decoder",
       .Summary = "Shows what a JSON Web Token says - its header, its claims and its times - without checking its signature.",
       .Keywords = {"token", "bearer", "jws", "jwe", "oauth", "oidc", "id_token", "access_token",
                    "claims"},
       .Inputs = {{.Name = "token",
                   .Shape = Shape::Line,
                   .MaxBytes = 262144,
                   .File = "token.txt",
                   .MayBeEmpty = false,
                   .Visible = false}}},
  };
  return all;
}

const std::vector<Category>& Categories() {
  static const std::vector<Category> all = {Category::Certificates, Category::Proxy,
                                            Category::Tokens};
  return all;
}

const Tool* Find(std::string_view id) {
  for (const Tool& t : All()) {
    if (t.ID == id) return &t;
  }
  return nullptr;
}

std::string Tool::FileSwitch(std::size_t i) const {
  // The assert vanishes in builds with NDEBUG, so the caller has to keep the position in range.
  assert(i < Inputs.size());
  // The first input takes "file" whatever its name is. For noproxy, "list" gets "file" and
  // "address" gets "address-file".
  return i == 0 ? "file" : Inputs[i].Name + "-file";
}

const spec::Input* Tool::Input(std::string_view name) const {
  for (const spec::Input& in : Inputs) {
    if (in.Name == name) return &in;
  }
  return nullptr;
}

namespace {

// The query's words: runs of text between white space.
std::vector<std::string_view> Words(std::string_view s) {
  // The words are views into the string passed in, so that string must outlive them. Match keeps
  // its lower-cased query in a local variable for this reason.
  std::vector<std::string_view> words;
  std::size_t start = 0;
  bool in_word = false;
  // The index advances by the width of the decoded code point, not by one, so white space of
  // several bytes is recognised as a whole.
  for (std::size_t i = 0; i < s.size();) {
    const base::Decoded d = base::DecodeRune(s.substr(i));
    const bool space = base::IsSpace(d.rune);
    // A word ends at the first white space after it; further spaces push nothing. In "san
    // decoder" the first word is pushed at index 3 and the next one starts at 5.
    if (space && in_word) words.push_back(s.substr(start, i - start));
    if (!space && !in_word) start = i;
    in_word = !space;
    i += d.width;
  }
  // A word that runs to the end of the text has no white space after it to close it, so it is
  // added here.
  if (in_word) words.push_back(s.substr(start));
  return words;
}

}  // namespace

bool Tool::Match(std::string_view query, std::span<const std::string> extra) const {
  // The parts are joined by spaces. A query word holds no white space, so it cannot match across
  // the end of one part and the start of the next. The category is left out of the text.
  std::string joined = ID + " " + Title + " " + Summary;
  for (const std::string& k : Keywords) joined += " " + k;
  for (const std::string& w : extra) joined += " " + w;
  const std::string text = base::ToLower(joined);
  const std::string q = base::ToLower(query);
  for (std::string_view word : Words(q)) {
    // Each word may occur anywhere, even inside a longer one: "undi" finds "undici". The first
    // missing word decides against the tool, and a query without words falls through to true.
    if (text.find(word) == std::string::npos) return false;
  }
  return true;
}

}  // namespace vantrel::tool::spec
