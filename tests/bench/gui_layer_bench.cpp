// A layer page of many findings built and laid out as the window does it,
// offscreen: the time from building to placed, and the process's peak
// memory. Run by hand, one size per run so each peak is its own:
//   QT_QPA_PLATFORM=offscreen build/gui_layer_bench 5000
#include <fmt/format.h>

#include <QApplication>
#include <QElapsedTimer>

#include <charconv>
#include <fstream>
#include <string>
#include <string_view>

#include "internal/gui/look/apply.hpp"
#include "internal/gui/model/model.hpp"
#include "internal/gui/parts/box.hpp"
#include "internal/gui/screens/layer_page.hpp"

namespace {

namespace model = vantrel::gui::model;
namespace parts = vantrel::gui::parts;

// Peak resident memory in MiB, from the kernel's own count.
long PeakMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6)) / 1024;
  }
  return -1;
}

model::Layer LayerOf(int findings) {
  model::Layer layer;
  layer.ID = "L5";
  layer.Name = "Trust";
  layer.Status = "FAIL";
  for (int i = 0; i < findings; ++i) {
    layer.Findings.push_back({fmt::format("kind.{}", i % 7),
                              fmt::format("Finding {} names /etc/ssl/certs/ca-certificates.crt and a sentence "
                                          "long enough to wrap at the page's width, as real ones do.",
                                          i)});
  }
  return layer;
}

}  // namespace

int main(int argc, char** argv) {
  int findings = 5000;
  if (argc > 1) std::from_chars(argv[1], argv[1] + std::string_view(argv[1]).size(), findings);
  QApplication app(argc, argv);
  vantrel::gui::look::Apply(app);
  const model::Layer layer = LayerOf(findings);
  QElapsedTimer timer;
  timer.start();
  parts::Scroll* page = vantrel::gui::screens::layerPage(layer, -1);
  const qint64 built = timer.elapsed();
  page->setAttribute(Qt::WA_DontShowOnScreen);
  parts::Put(page, {0, 0}, {976, 740});
  const qint64 placed = timer.elapsed();
  page->show();
  QApplication::processEvents();
  const qint64 laid = timer.elapsed();
  fmt::print("{} findings: laid out in {} ms (built {} ms, placed {} ms, shown {} ms), peak {} MiB\n", findings,
             laid, built, placed - built, laid - placed, PeakMiB());
  delete page;
  return 0;
}
