// The verdict card and the trust matrix of a report: --report F is read as
// the window reads it (the example report when not given). The matrix's
// --width is its own, so its lines are 24 narrower.
#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "internal/gui/model/model.hpp"
#include "internal/gui/parts/matrix.hpp"
#include "internal/gui/parts/verdict.hpp"
#include "tests/gui/probe/laid.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace model = gui::model;
namespace parts = gui::parts;

[[noreturn]] void Refuse(const std::string& why) {
  std::cerr << "gui_probe: " << why << "\n";
  std::exit(1);
}

model::Report ReportOf(const Args& args) {
  const std::string path = args.Get("report");
  std::string text(model::Example());
  if (!path.empty()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Refuse(fmt::format("{} could not be read", path));
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto report = model::Decode(text);
  if (!report) Refuse(report.error().Message());
  return *report;
}

Shown VerdictSample(const Args& args) { return Laid(parts::Verdict(ReportOf(args)), args, 900); }

std::vector<model::Store> TrustStores(const model::Report& report) {
  for (const model::Layer& layer : report.Layers) {
    if (layer.ID == "L5") return layer.Stores;
  }
  return {};
}

Shown MatrixSample(const Args& args) {
  const std::string open = args.Get("open", "-1");
  int index = -1;
  auto [ptr, ec] = std::from_chars(open.data(), open.data() + open.size(), index);
  if (ec != std::errc() || ptr != open.data() + open.size()) Refuse("--open takes a row index");
  return Laid(parts::Matrix(TrustStores(ReportOf(args)), index), args, 900);
}

const Registration kVerdict{{"verdict", VerdictSample}, {"matrix", MatrixSample}};

}  // namespace

}  // namespace vantrel::probe
