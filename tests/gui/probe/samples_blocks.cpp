// Panels and messages: the problem block, a card without a title, a command
// that needs administrator rights, one check, and a copy button pressed.
#include <fmt/format.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QVariantAnimation>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/parts/copy_button.hpp"
#include "internal/gui/parts/faces.hpp"
#include "tests/gui/probe/laid.hpp"
#include "tests/gui/probe/sample.hpp"

namespace vantrel::probe {

namespace {

namespace parts = gui::parts;

Shown ProblemSample(const Args& args) {
  return Laid(parts::Problem("T", "W.", "D.", "P", {parts::NewButton(parts::Kind::Primary, "A")}),
              args, 600);
}

Shown ProblemTitle(const Args& args) { return Laid(parts::Problem("T", "", "", "", {}), args, 600); }

Shown CardNoTitle(const Args& args) {
  return Laid(parts::Card("", parts::NewButton(parts::Kind::Secondary, "X"), {parts::Text(parts::Body, "B")}),
              args, 400);
}

Shown CommandAdmin(const Args& args) { return Laid(parts::Command("cmd", true, "", "", nullptr), args, 400); }

Shown CheckSample(const Args& args) { return Laid(parts::Check("WARN", "S."), args, 400); }

// Seconds as a whole number of milliseconds; the decimal point is always a
// point, whatever the locale.
int Milliseconds(const std::string& seconds) {
  double s = 0;
  const char* end = seconds.data() + seconds.size();
  auto [ptr, ec] = std::from_chars(seconds.data(), end, s);
  if (ec != std::errc() || ptr != end || s < 0 || s > 60) {
    std::cerr << "gui_probe: --wait takes seconds from 0 to 60\n";
    std::exit(1);
  }
  return static_cast<int>(s * 1000 + 0.5);
}

// Pressed once, then its own clock moved on by --wait seconds: the
// toolkit's animation, stepped rather than waited for.
Shown CopyPress(const Args& args) {
  const int wait = Milliseconds(args.Get("wait", "0"));
  auto clock = std::make_shared<QPointer<QVariantAnimation>>();
  parts::Button* button = parts::CopyButton("line", false, [clock](QVariantAnimation& a) {
    *clock = &a;
    a.start();
  });
  button->OnTapped();
  if (*clock && wait > 0) (*clock)->setCurrentTime(wait);
  Shown shown = Laid(button, args, static_cast<int>(parts::MinSize(button).width()));
  shown.Facts = [words = shown.Facts] {
    std::vector<std::string> lines = words();
    lines.push_back(fmt::format("clipboard: {}", QGuiApplication::clipboard()->text().toStdString()));
    return lines;
  };
  return shown;
}

const Registration kBlocks{
    {"problem", ProblemSample},     {"problem-title", ProblemTitle},
    {"card-notitle", CardNoTitle},  {"command-admin", CommandAdmin},
    {"check", CheckSample},         {"copy-press", CopyPress},
};

}  // namespace

}  // namespace vantrel::probe
