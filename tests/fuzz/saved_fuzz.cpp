// A saved report through the real --from path over a fake environment: what
// it accepts it writes again as JSON that reads back to itself byte for byte,
// and in every other form; what it refuses it refuses on standard error in
// lines a terminal shows safely.
#include "internal/app/cli/execute.hpp"
#include "internal/app/cli/fake_environment_for_test.hpp"
#include "internal/adapter/probe/fake_files_test.hpp"
#include "tests/fuzz/property.hpp"

namespace cli = vantrel::app::cli;
using vantrel::core::exitcode::Code;
using vantrel::fuzz::Require;

namespace {

struct Written {
  Code code;
  cli::Captured captured;
};

Written Rewrite(std::string_view saved, std::string_view format) {
  Written w{};
  cli::Environment env = cli::FakeEnvironment(w.captured);
  env.stdin = [saved] {
    return cli::StandardInput{
        std::make_unique<vantrel::adapter::probe::testing::MemoryStream>(std::string(saved)), {}};
  };
  w.code = cli::Execute(vantrel::base::Context::Background(),
                        {"--from", "-", "--format", std::string(format)}, std::move(env));
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view saved = vantrel::fuzz::Text(data, size);
  const Written json = Rewrite(saved, "json");
  if (json.code != Code::OK) {
    Require(json.captured.out.empty(), "a refused report writes nothing");
    vantrel::fuzz::RequireSaidSafely(json.captured.err);
    return 0;
  }
  Require(json.captured.err.empty(), "an accepted report is written without a word", json.captured.err);
  const Written again = Rewrite(json.captured.out, "json");
  Require(again.code == Code::OK && again.captured.out == json.captured.out,
          "a saved report we wrote reads back byte for byte", again.captured.err);
  for (std::string_view format : {"terminal", "md", "html"}) {
    const Written page = Rewrite(saved, format);
    Require(page.code == Code::OK && !page.captured.out.empty(), "an accepted report is written in every form",
            page.captured.err);
  }
  return 0;
}
