// What node tells about itself (the JSON answer before the input's first NUL
// byte) and NODE_OPTIONS (the rest): an answer refused says what does not
// fit; one that is consistent bundles each certificate it names once; the
// options either split into words that, quoted again, split the same, or are
// refused for one of node's two reasons; only the CA options are mentioned,
// and each said is a flag with its last word.
#include <algorithm>
#include <set>

#include "internal/adapter/probe/node/answer.hpp"
#include "internal/adapter/probe/node/options.hpp"
#include "tests/fuzz/property.hpp"

namespace node = vantrel::adapter::probe::node;
using vantrel::fuzz::Require;

namespace {

std::string Quoted(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) {
    out += out.empty() ? "\"" : " \"";
    for (char c : word) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out;
}

void RequireAnswer(std::string_view text) {
  const auto answer = node::Decode(text);
  if (!answer) {
    vantrel::fuzz::RequireSentence(answer.error(), "an answer refused says what does not fit");
    return;
  }
  (void)node::KnowsUseSystemCA(answer->Node);
  if (!node::Consistent(*answer) || !answer->Lists) return;
  for (const auto* list : {&answer->Lists->Default, &answer->Lists->System, &answer->Lists->Extra}) {
    const std::string bundle = node::Bundle(*answer, *list);
    std::size_t length = 0;
    for (std::int64_t i : std::set<std::int64_t>(list->begin(), list->end())) {
      length += answer->PEM[static_cast<std::size_t>(i)].size() + 1;
    }
    Require(bundle.size() == length, "a bundle holds each certificate named once");
  }
}

void RequireOptions(std::string_view options) {
  const auto words = node::SplitOptions(options);
  if (!words) {
    Require(vantrel::base::Is(words.error(), node::ErrEscapeAtTheEnd) ||
                vantrel::base::Is(words.error(), node::ErrUnterminated),
            "options are refused for node's reasons", words.error().Message());
    return;
  }
  const auto again = node::SplitOptions(Quoted(*words));
  Require(again.has_value() && *again == *words, "words quoted again split the same", Quoted(*words));
  const std::vector<std::string> said = node::Mentions(*words);
  const std::set<std::string> known{"--use-system-ca",     "--no-use-system-ca",  "--use-openssl-ca",
                                    "--no-use-openssl-ca", "--use-bundled-ca",    "--no-use-bundled-ca"};
  for (const std::string& mention : said) Require(known.contains(mention), "only CA options are mentioned", mention);
  const auto flags = node::FlagsIn(said);
  for (const auto& [flag, on] : flags) {
    const std::string last = on ? "--" + flag : "--no-" + flag;
    Require(std::find(said.rbegin(), said.rend(), last) ==
                std::find_if(said.rbegin(), said.rend(), [&](const std::string& m) { return m.ends_with("-" + flag); }),
            "a flag takes its last word", flag);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [answer, options] = vantrel::fuzz::SplitAt(vantrel::fuzz::Text(data, size), '\0');
  RequireAnswer(answer);
  RequireOptions(options);
  return 0;
}
