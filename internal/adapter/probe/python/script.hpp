// What every Python interpreter is asked: a short script of our own, run
// isolated from Python's own variables and site folders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::adapter::probe::python {

// Python 3.6 syntax. Writes one JSON object: the default TLS client
// context's verification flags and CA certificates, where OpenSSL looks
// for more, and pip's facts (null without pip; a failed step named).
extern const std::string_view kScript;

// "-I", "-S", "-B", "-c" and the script.
std::vector<std::string> Arguments();

// Variables the child never gets: a key log file, and an OpenSSL
// configuration that could change what it trusts.
std::vector<std::string> Withheld();

}  // namespace vantrel::adapter::probe::python
