// What a program found on PATH is: its header names one of three processors
// or none, read the same from the file as from its first bytes; as a pip
// launcher (a "#!" script here, a stub before a ZIP archive on Windows) it
// leads only to an absolute interpreter path that is there, named python
// here, and written in the file or found on PATH; so does a Windows alias
// file that holds it.
#include "internal/adapter/probe/architecture.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"
#include "internal/adapter/probe/python/targets.hpp"
#include "tests/fuzz/property.hpp"

namespace probe = vantrel::adapter::probe;
using vantrel::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = vantrel::fuzz::Text(data, size);
  const std::string arch = probe::ArchitectureOf(bytes);
  Require(arch.empty() || arch == "x86" || arch == "x64" || arch == "arm64", "a processor is one of three", arch);

  probe::testing::FakeFiles files;
  files.files["/usr/bin/pip"] = std::string(bytes);
  files.files["C:\\Python\\Scripts\\pip.exe"] = std::string(bytes);
  files.files["C:\\Apps\\pip.exe"] = "MZ";
  files.files["C:\\Apps\\pip.exe.__target__"] = std::string(bytes);
  for (const char* python : {"/usr/bin/python3", "/usr/local/bin/python3.12", "/opt/py/bin/python",
                             "C:\\Python\\python.exe", "/usr/bin/env"}) {
    files.files[python] = "\x7F" "ELF";
  }
  Require(probe::Architecture(files.Source(), "/usr/bin/pip") == probe::ArchitectureOf(bytes.substr(0, probe::kHeaderWindow)),
          "the file's processor is its header's");

  const std::vector<std::string> path{"/usr/local/bin", "/usr/bin"};
  for (const auto& [platform, at] : {std::pair{"linux", "/usr/bin/pip"},
                                     {"windows", "C:\\Python\\Scripts\\pip.exe"},
                                     {"windows", "C:\\Apps\\pip.exe"}}) {
    const auto target = probe::python::LeadsTo(files.Source(), path, platform, probe::Hit{at, "pip.exe", ""});
    if (!target) continue;
    Require(files.files.contains(*target), "a launcher leads to a file that is there", *target);
    Require(probe::python::Absolute(*target, platform), "a launcher leads to an absolute path", *target);
    Require(bytes.find(*target) != std::string_view::npos ||
                (target->starts_with("/usr/") && bytes.find(target->substr(target->rfind('/') + 1)) != std::string_view::npos),
            "a launcher's interpreter is written in it or found on PATH", *target);
    if (std::string_view(platform) == "linux") {
      Require(target->substr(target->rfind('/') + 1).starts_with("python"), "a script leads to a python", *target);
    }
  }
  return 0;
}
