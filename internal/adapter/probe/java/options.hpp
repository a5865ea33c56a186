// The trust store the Java option variables name: corporate machines point
// every java at one store through JAVA_TOOL_OPTIONS, JDK_JAVA_OPTIONS or
// _JAVA_OPTIONS, and then no JDK reads its own cacerts.
#pragma once

#include <optional>
#include <string>

namespace vantrel::adapter::probe::java {

// The values of the three variables, empty when unset.
struct Options {
  std::string tool;        // JAVA_TOOL_OPTIONS, read by every JVM first
  std::string launcher;    // JDK_JAVA_OPTIONS, read by the java launcher after it
  std::string underscore;  // _JAVA_OPTIONS, read by every JVM last
};

struct NamedStore {
  std::string variable;  // the variable that set javax.net.ssl.trustStore
  std::string path;
  std::string type;                     // javax.net.ssl.trustStoreType; empty when unset
  std::optional<std::string> password;  // javax.net.ssl.trustStorePassword
};

// javax.net.ssl.trustStore with its type and password, each the last value
// in the order a JVM reads the variables; none when no variable sets the
// store. Words split at blanks, and quotes hold blanks inside a word.
std::optional<NamedStore> NamedTrustStore(const Options& options);

}  // namespace vantrel::adapter::probe::java
