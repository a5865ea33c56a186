// The gallery's four pages, each at the width of the gallery's window, drawn
// from the example report.
#include <cstdlib>
#include <iostream>

#include "internal/gui/catalogue/gallery.hpp"
#include "internal/gui/catalogue/palette.hpp"
#include "internal/gui/look/measures.hpp"
#include "internal/gui/model/model.hpp"
#include "tests/gui/probe/laid.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace catalogue = gui::catalogue;
namespace model = gui::model;

// A failed decode prints its reason and ends the process with status 1, so the callers below need
// no error path of their own.
model::Report Example() {
  auto report = model::Decode(model::Example());
  if (!report) {
    std::cerr << "gui_probe: " << report.error().Message() << "\n";
    std::exit(1);
  }
  return *report;
}

Shown Page(QWidget* page, const Args& args) { return Laid(page, args, gui::look::WindowWidth); }

// Example() is called inside the lambdas, so the report is decoded when a page is made and not at
// start-up, when the samples register. A report that fails to decode therefore stops the parts and
// ladder pages but not the other two.
const Registration kCatalogue{
    {"catalogue.parts", [](const Args& a) { return Page(catalogue::Parts({}, Example()).Object, a); }},
    {"catalogue.tools", [](const Args& a) { return Page(catalogue::ToolParts(), a); }},
    {"catalogue.palette", [](const Args& a) { return Page(catalogue::Palette(), a); }},
    {"catalogue.ladder", [](const Args& a) { return Page(catalogue::TypeLadder(Example()), a); }},
};

}  // namespace

}  // namespace vantrel::probe
