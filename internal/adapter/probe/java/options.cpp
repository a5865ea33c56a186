/*
 * Finds the trust store that Java's option variables name. Each value is split into words, and one
 * NamedStore is filled across all three variables in reading order, so a later setting replaces an
 * earlier one property by property.
 */
#include "internal/adapter/probe/java/options.hpp"

#include <string_view>
#include <vector>

namespace vantrel::adapter::probe::java {
namespace {

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (char c : text) {
    // Inside quotes only the same quote character ends the quoting; blanks, backslashes and the
    // other quote are kept as text. An unclosed quote runs to the end of the value.
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

}  // namespace

std::optional<NamedStore> NamedTrustStore(const Options& options) {
  NamedStore store;
  bool named = false;
  const std::pair<const char*, const std::string*> order[] = {
      {"JAVA_TOOL_OPTIONS", &options.tool}, {"JDK_JAVA_OPTIONS", &options.launcher}, {"_JAVA_OPTIONS", &options.underscore}};
  for (const auto& [variable, value] : order) {
    for (const std::string& word : Words(*value)) {
      const std::string_view w(word);
      // The closing '=' keeps trustStoreType from matching here. Cutting at the first '=' keeps
      // later ones: trustStore=/a=b.jks gives /a=b.jks.
      if (w.starts_with("-Djavax.net.ssl.trustStore=")) {
        store.variable = variable;
        store.path = word.substr(w.find('=') + 1);
        named = !store.path.empty();  // an empty one leaves the JDK's own
      } else if (w.starts_with("-Djavax.net.ssl.trustStoreType=")) {
        store.type = word.substr(w.find('=') + 1);
      } else if (w.starts_with("-Djavax.net.ssl.trustStorePassword=")) {
        store.password = word.substr(w.find('=') + 1);
      }
    }
  }
  if (!named) return std::nullopt;
  return store;
}

}  // namespace vantrel::adapter::probe::java
