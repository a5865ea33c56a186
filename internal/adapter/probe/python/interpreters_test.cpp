#include "internal/adapter/probe/python/interpreters.hpp"

#include <map>

#include <gtest/gtest.h>

#include "internal/adapter/file/errors.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"

namespace vantrel::adapter::probe::python {
namespace {

using probe::testing::FakeFiles;

// A machine over fake files, links and aliases, whose runner answers as
// an interpreter reporting `executable[path]` and counts who it asked.
struct Fake {
  FakeFiles fs;
  std::map<std::string, std::string> links, aliases, executable;
  std::vector<std::string> asked;

  Machine M(std::string platform) {
    return Machine{
        fs.Source(),
        [this](const std::string& p) -> base::Result<std::string> {
          auto it = links.find(p);
          return it != links.end() ? it->second : p;
        },
        [this](const std::string& p) -> base::Result<std::string> {
          auto it = aliases.find(p);
          if (it == aliases.end()) return base::Fail(base::Error::New("not an app alias"));
          return it->second;
        },
        fs.Files(),
        [this](const base::Context&, const std::string& exe, const std::vector<std::string>&) -> base::Result<Output> {
          asked.push_back(exe);
          return Output{R"({"version": "3.12.1", "flags": 32768, "executable": ")" + executable[exe] + "\"}", "", 0, false};
        },
        std::move(platform),
        false,
    };
  }
};

// Each interpreter as "path [selectedBy...]" and whether it was asked.
std::vector<std::string> Found(const std::vector<Interpreter>& found) {
  std::vector<std::string> out;
  for (const Interpreter& in : found) {
    std::string line = in.path + " [";
    for (const std::string& s : in.selectedBy) line += (line.ends_with("[") ? "" : " ") + s;
    out.push_back(line + "]" + (in.asked ? " asked" : ""));
  }
  return out;
}

TEST(Interpreters, OnePerExecutableAndEnvironment) {
  Fake f;
  f.fs.files["/a/python"] = "ELF";
  f.fs.files["/b/python"] = "ELF";
  f.fs.files["/b/python3"] = "ELF";
  f.fs.files["/c/python"] = "ELF";
  f.fs.files["/a/pip"] = "#!/b/python3\n";
  f.fs.files["/v/bin/python3"] = "ELF";
  f.fs.files["/v/pyvenv.cfg"] = "home = /b\n";
  f.links["/a/python"] = "/b/python";
  f.links["/v/bin/python3"] = "/b/python3";
  const std::vector<std::string> path{"/a", "/b", "/v/bin", "/c"};
  EXPECT_EQ(Found(Interpreters(base::Context::Background(), f.M("linux"), path)),
            (std::vector<std::string>{
                "/a/python [PATH python]",         // /b/python is the same file
                "/b/python3 [PATH pip python3]",   // pip runs it
                "/v/bin/python3 [PATH]",           // one executable, another environment
                "/c/python [PATH]",                // a later python is shadowed
            }));
  EXPECT_TRUE(f.asked.empty());
}

// The walk joins folders and names with "/" on every platform.
TEST(Interpreters, WindowsAliasesAndLaunchers) {
  Fake f;
  const std::string store = "C:\\Program Files\\WindowsApps\\Python312\\python.exe";
  f.fs.files[store] = "MZ";
  f.aliases["C:/Apps/python.exe"] = "PythonSoftwareFoundation.Python.3.12_qbz5n2kfra8p0";
  f.aliases["C:/Apps/python3.exe"] = "Microsoft.DesktopAppInstaller_8WEKYB3D8BBWE";
  f.aliases["C:/Apps/pip.exe"] = "PythonSoftwareFoundation.Python.3.12_qbz5n2kfra8p0";
  f.aliases["C:/More/python.exe"] = "PythonSoftwareFoundation.Python.3.12_qbz5n2kfra8p0";
  f.executable["C:/Apps/python.exe"] = "C:\\\\Program Files\\\\WindowsApps\\\\Python312\\\\python.exe";
  f.fs.files["C:\\Py\\python.exe"] = "MZ";
  f.fs.files["C:/Tools/pip3.exe"] = std::string("MZ#!\"C:\\Py\\python.exe\"\r\nPK\x05\x06", 28) + std::string(16, '\0');
  const std::vector<std::string> path{"C:/Apps", "C:/More", "C:/Tools"};
  EXPECT_EQ(Found(Interpreters(base::Context::Background(), f.M("windows"), path)),
            (std::vector<std::string>{store + " [PATH python] asked", "C:\\Py\\python.exe [PATH pip3]"}));
  // The installer's alias starts nothing, pip's alias is no interpreter,
  // and the shadowed alias of a package already asked is not asked again.
  EXPECT_EQ(f.asked, (std::vector<std::string>{"C:/Apps/python.exe"}));
}

}  // namespace
}  // namespace vantrel::adapter::probe::python
