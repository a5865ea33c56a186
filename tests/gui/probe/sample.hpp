// The samples `gui_probe shot` draws. Each area of the window registers its
// own in a file of its own, so that adding parts never touches the driver.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::probe {

// What follows the sample's name and file on the command line: --width, and
// every other "--name value" pair by its name without the dashes.
struct Args {
  std::optional<int> Width;
  std::map<std::string, std::string, std::less<>> Switches;

  // The switch's value, or `otherwise` when it was not given.
  std::string Get(std::string_view name, std::string_view otherwise = "") const;
};

// A part ready to draw. `Size` is the page; an empty one means the part's
// minimum size (its width replaced by --width when given). `Facts` runs
// after the part is laid out and drawn, for lines "name: value".
struct Shown {
  std::unique_ptr<QWidget> Part;
  QSize Size;
  std::function<std::vector<std::string>()> Facts;
};

// The part on a page of its minimum size, with `facts` as its lines.
Shown AsShown(QWidget* part, std::vector<std::string> facts = {});

// Sends `w` a key press as the keyboard would, typing `text`.
void PressKey(QWidget* w, int key, const QString& text = {},
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);

struct Sample {
  std::string_view Name;
  std::function<Shown(const Args&)> Make;
};

// Made as a namespace-scope object in a samples file; its samples join the
// list at start-up.
struct Registration {
  Registration(std::initializer_list<Sample> samples);
};

std::span<const Sample> Samples();

}  // namespace vantrel::probe
