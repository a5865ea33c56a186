// Shows the window's code from outside, for the end-to-end tests:
//   gui_probe words                     every text table, as one JSON object
//   gui_probe t KEY...                  T of each key, one a line
//   gui_probe toolong W L TOOL SWITCH   InputTooLong
//   gui_probe head|model FILE           ReadHead or Decode as JSON (- reads standard input)
//   gui_probe example                   the example report
//   gui_probe look tint TONE ROLE       face and edge of the tint, #rrggbb
//   gui_probe look contrast ROLE ROLE   the contrast ratio, two decimals
//   gui_probe look role NAME            the palette colour, #rrggbb
//   gui_probe look colour NAME [light|dark]  the theme's colour lookup, #rrggbbaa
//   gui_probe look size NAME            the theme's size lookup
//   gui_probe look font [WORD...]       family and weight for bold, italic, monospace, symbol
//   gui_probe svg TONE                  the status mark's SVG in the palette's colours
//   gui_probe markname TONE             the name the mark's resource is kept under
//   gui_probe samples                   the names of the samples
//   gui_probe shot NAME FILE [--width W] [--SWITCH VALUE]...
//                                       sample NAME drawn on the page, saved as
//                                       FILE (PNG) and FILE.txt (the facts, "name: value",
//                                       then "face: WORDS" for each shown text face in tree
//                                       order, a line feed in the words written as \n); a
//                                       part with no page size is drawn at its minimum, or
//                                       at its height for --width; the image holds the
//                                       screen's pixels per unit (QT_SCALE_FACTOR), the
//                                       facts are in units
//   gui_probe shots DIR NAME...         each sample as shot draws it, to DIR/NAME.png
// A failure is "gui_probe: " and the reason on standard error, with exit 1.
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <functional>
#include <optional>

#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/look.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/model/model.hpp"
#include "internal/gui/parts/box.hpp"
#include "internal/gui/parts/mark.hpp"
#include "internal/gui/parts/rich_text.hpp"
#include "internal/gui/words/words.hpp"
#include "internal/tool/jsontext/writer.hpp"
#include "tests/gui/probe/sample.hpp"

namespace {

namespace jsontext = vantrel::tool::jsontext;
namespace look = vantrel::gui::look;
namespace probe = vantrel::probe;
namespace model = vantrel::gui::model;
namespace parts = vantrel::gui::parts;
namespace words = vantrel::gui::words;

int Refuse(std::string_view why) {
  std::cerr << "gui_probe: " << why << "\n";
  return 1;
}

int Print(jsontext::Writer& w) {
  auto text = w.Finish();
  if (!text) return Refuse(text.error().Message());
  std::cout << *text << "\n";
  return 0;
}

void Table(jsontext::Writer& w, std::string_view name, std::span<const words::Entry> table) {
  w.Key(name);
  w.BeginObject();
  for (const words::Entry& e : table) {
    w.Key(e.Key);
    w.String(e.Text);
  }
  w.EndObject();
}

int Words() {
  jsontext::Writer w({.indent = true});
  w.BeginObject();
  Table(w, "english", words::English());
  Table(w, "catalogue", words::Catalogue());
  Table(w, "toolkit", words::ToolkitTable());
  w.Key("tools");
  w.BeginObject();
  for (const words::ToolWords& t : words::Tools()) {
    w.Key(t.ID);
    w.BeginObject();
    for (auto [k, v] : {std::pair{"Title", t.Title}, {"Summary", t.Summary}, {"Action", t.Action},
                        {"Ready", t.Ready}}) {
      w.Key(k);
      w.String(v);
    }
    w.Key("Inputs");
    w.BeginObject();
    for (const words::InputWords& in : t.Inputs) {
      w.Key(in.Name);
      w.BeginObject();
      for (auto [k, v] :
           {std::pair{"Label", in.Label}, {"Hint", in.Hint}, {"Example", in.Example}}) {
        w.Key(k);
        w.String(v);
      }
      w.EndObject();
    }
    w.EndObject();
    w.EndObject();
  }
  w.EndObject();
  Table(w, "kinds", words::Kinds());
  Table(w, "reasons", words::Reasons());
  Table(w, "categories", words::Categories());
  w.EndObject();
  return Print(w);
}

bool Number(std::string_view text, std::int64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

int TooLong(std::span<char*> args) {
  std::int64_t window = 0;
  std::int64_t line = 0;
  if (args.size() != 4 || !Number(args[0], window) || !Number(args[1], line)) {
    return Refuse("toolong takes two whole numbers of bytes, a tool and a switch name");
  }
  std::cout << words::InputTooLong(window, line, args[2], args[3]) << "\n";
  return 0;
}

bool ReadAll(std::string_view path, std::string& out) {
  if (path == "-") {
    out.assign(std::istreambuf_iterator<char>(std::cin), {});
    return !std::cin.bad();
  }
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

void Field(jsontext::Writer& w, std::string_view name, std::string_view text) {
  w.Key(name);
  w.String(text);
}

void Field(jsontext::Writer& w, std::string_view name, std::int64_t n) {
  w.Key(name);
  w.Int(n);
}

void Store(jsontext::Writer& w, const model::Store& s) {
  w.BeginObject();
  Field(w, "Runtime", s.Runtime);
  Field(w, "Instance", s.Instance);
  Field(w, "Anchors", s.Anchors);
  Field(w, "Trust", s.Trust);
  w.Key("ChosenBy");
  w.BeginArray();
  for (const std::string& by : s.ChosenBy) w.String(by);
  w.EndArray();
  Field(w, "Command", s.Command);
  w.Key("NeedsAdmin");
  w.Bool(s.NeedsAdmin);
  Field(w, "Elevation", s.Elevation);
  Field(w, "Caveat", s.Caveat);
  w.EndObject();
}

void Layer(jsontext::Writer& w, const model::Layer& l) {
  w.BeginObject();
  Field(w, "ID", l.ID);
  Field(w, "Name", l.Name);
  Field(w, "Status", l.Status);
  Field(w, "Reason", l.Reason);
  Field(w, "Detail", l.Detail);
  w.Key("Findings");
  w.BeginArray();
  for (const model::Finding& f : l.Findings) {
    w.BeginObject();
    Field(w, "Kind", f.Kind);
    Field(w, "Summary", f.Summary);
    w.EndObject();
  }
  w.EndArray();
  w.Key("Stores");
  w.BeginArray();
  for (const model::Store& s : l.Stores) Store(w, s);
  w.EndArray();
  w.EndObject();
}

int Head(std::string_view text) {
  auto head = model::ReadHead(text);
  if (!head) return Refuse(head.error().Message());
  jsontext::Writer w({.indent = true});
  w.BeginObject();
  Field(w, "Schema", head->Schema);
  Field(w, "Version", head->Version);
  w.EndObject();
  return Print(w);
}

int Model(std::string_view text) {
  auto r = model::Decode(text);
  if (!r) return Refuse(r.error().Message());
  jsontext::Writer w({.indent = true});
  w.BeginObject();
  Field(w, "Schema", r->Schema);
  Field(w, "Target", r->Target);
  Field(w, "DurationMS", r->DurationMS);
  Field(w, "Privilege", r->Privilege);
  Field(w, "OS", r->OS);
  Field(w, "Arch", r->Arch);
  Field(w, "Version", r->Version);
  w.Key("Verdict");
  w.BeginObject();
  Field(w, "Status", r->Verdict.Status);
  Field(w, "Sentence", r->Verdict.Sentence);
  Field(w, "ExitCode", r->Verdict.ExitCode);
  Field(w, "Layer", r->Verdict.Layer);
  w.EndObject();
  w.Key("Layers");
  w.BeginArray();
  for (const model::Layer& l : r->Layers) Layer(w, l);
  w.EndArray();
  w.EndObject();
  return Print(w);
}

int Look(std::span<char*> args) {
  const std::string_view what = args.empty() ? "" : args[0];
  const auto rest = args.subspan(args.empty() ? 0 : 1);
  const look::Ours& theme = look::Installed();
  std::int64_t tone = 0;
  if (what == "tint" && rest.size() == 2 && Number(rest[0], tone)) {
    const look::Role over = look::Role::Named(rest[1]);
    const auto t = static_cast<look::Tone>(tone);
    std::cout << look::Hex(look::Tint(t, over)) << " " << look::Hex(look::TintEdge(t, over)) << "\n";
    return 0;
  }
  if (what == "contrast" && rest.size() == 2) {
    const double ratio = look::Contrast(look::Colour(look::Role::Named(rest[0])),
                                        look::Colour(look::Role::Named(rest[1])));
    std::cout << fmt::format("{:.2f}", ratio) << "\n";
    return 0;
  }
  if (what == "role" && rest.size() == 1) {
    std::cout << look::Hex(look::Colour(look::Role::Named(rest[0]))) << "\n";
    return 0;
  }
  if (what == "colour" && (rest.size() == 1 || rest.size() == 2)) {
    const std::string_view variant = rest.size() == 2 ? rest[1] : "dark";
    if (variant != "light" && variant != "dark") return Refuse("the variant is light or dark");
    const auto v = variant == "light" ? look::Variant::Light : look::Variant::Dark;
    std::cout << look::HexAlpha(theme.Colour(rest[0], v)) << "\n";
    return 0;
  }
  if (what == "size" && rest.size() == 1) {
    std::cout << theme.Size(rest[0]) << "\n";
    return 0;
  }
  if (what == "font") {
    look::TextStyle style;
    for (const std::string_view word : rest) {
      if (word == "bold") style.Bold = true;
      else if (word == "italic") style.Italic = true;
      else if (word == "monospace") style.Monospace = true;
      else if (word == "symbol") style.Symbol = true;
      else return Refuse(fmt::format("{} is not bold, italic, monospace or symbol", word));
    }
    const look::Font font = theme.FontFor(style);
    std::cout << font.Family.toStdString() << " " << font.Weight << "\n";
    return 0;
  }
  return Refuse("look takes tint, contrast, role, colour, size or font with their arguments");
}

int Mark(std::string_view command, std::span<char*> args) {
  std::int64_t tone = 0;
  if (args.size() != 1 || !Number(args[0], tone) || tone < -1000 || tone > 1000) {
    return Refuse(fmt::format("{} takes one tone, a whole number", command));
  }
  const auto t = static_cast<look::Tone>(tone);
  if (command == "markname") {
    std::cout << parts::markResource(t).Name << "\n";
  } else {
    std::cout << parts::markSVG(t, look::Hex(look::Colour(look::ToneRole(t))),
                                look::Hex(look::Colour("ink.onstatus")))
              << "\n";
  }
  return std::cout.flush() ? 0 : 1;
}

// Reads "[--width W] [--name value]..." after a sample's name and file.
std::optional<probe::Args> ReadArgs(std::span<char*> args, std::string& why) {
  probe::Args out;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string_view name = args[i];
    if (!name.starts_with("--") || name.size() == 2 || i + 1 == args.size()) {
      why = fmt::format("{} is not a switch followed by its value", name);
      return std::nullopt;
    }
    const std::string_view value = args[i + 1];
    if (name == "--width") {
      std::int64_t width = 0;
      if (!Number(value, width) || width <= 0 || width > 100000) {
        why = "--width takes a whole number of pixels";
        return std::nullopt;
      }
      out.Width = static_cast<int>(width);
      continue;
    }
    out.Switches.insert_or_assign(std::string(name.substr(2)), std::string(value));
  }
  return out;
}

const probe::Sample* FindSample(std::string_view name) {
  for (const probe::Sample& s : probe::Samples()) {
    if (s.Name == name) return &s;
  }
  return nullptr;
}

// Draws one sample to FILE and FILE.txt; empty, or why it could not.
std::string Draw(std::string_view name, const std::string& file, const probe::Args& given) {
  const probe::Sample* sample = FindSample(name);
  if (sample == nullptr) return fmt::format("{} is not a sample (gui_probe samples lists them)", name);
  probe::Shown shown = sample->Make(given);
  QSize size = shown.Size;
  if (size.isEmpty()) {
    // Wrapped text knows its height only once it has its width.
    const int width = given.Width.value_or(shown.Part->minimumSizeHint().width());
    size = QSize(width, static_cast<int>(std::ceil(parts::HeightAt(shown.Part.get(), width))));
    size = size.expandedTo({1, 1});
  } else if (given.Width) {
    size.setWidth(*given.Width);
  }
  parts::Put(shown.Part.get(), {0, 0}, QSizeF(size));
  // At the screen's ratio (QT_SCALE_FACTOR=2 gives 2), as the window draws.
  const qreal ratio = shown.Part->devicePixelRatioF();
  QImage image(size * ratio, QImage::Format_ARGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(look::Colour("page"));
  shown.Part->render(&image);
  if (!image.save(QString::fromStdString(file), "PNG")) return fmt::format("{} could not be written", file);
  std::ofstream facts(file + ".txt", std::ios::binary);
  facts << fmt::format("sample: {}\nwidth: {}\nheight: {}\n", name, size.width(), size.height());
  if (shown.Facts) {
    for (const std::string& line : shown.Facts()) facts << line << "\n";
  }
  // Our widgets have no meta-object of their own, so qobject_cast cannot tell them apart.
  for (const QWidget* child : shown.Part->findChildren<QWidget*>()) {
    const auto* face = dynamic_cast<const parts::RichText*>(child);
    if (face == nullptr || !face->isVisibleTo(shown.Part.get())) continue;
    std::string words = face->Words();
    for (std::size_t at = 0; (at = words.find('\n', at)) != std::string::npos; at += 2) {
      words.replace(at, 1, "\\n");
    }
    facts << "face: " << words << "\n";
  }
  if (!facts.flush()) return fmt::format("{}.txt could not be written", file);
  return "";
}

int Shot(std::span<char*> args) {
  if (args.size() < 2) {
    return Refuse("shot takes a sample name, a file, and optionally --width W and other switches");
  }
  std::string why;
  const std::optional<probe::Args> given = ReadArgs(args.subspan(2), why);
  if (!given) return Refuse(why);
  why = Draw(args[0], args[1], *given);
  return why.empty() ? 0 : Refuse(why);
}

// Many samples at their own size in one start, each to DIR/NAME.png.
int Shots(std::span<char*> args) {
  if (args.size() < 2) return Refuse("shots takes a folder and one or more sample names");
  for (const std::string_view name : args.subspan(1)) {
    const std::string why = Draw(name, fmt::format("{}/{}.png", args[0], name), {});
    if (!why.empty()) return Refuse(why);
  }
  return 0;
}

int ListSamples() {
  for (const probe::Sample& s : probe::Samples()) std::cout << s.Name << "\n";
  return std::cout.flush() ? 0 : 1;
}

// Runs `f` inside the application object the window would have, so that
// the process locale is the one Qt sets from the environment.
int WithApplication(const std::function<int()>& f) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int argc = 1;
  char name[] = "gui_probe";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  look::Apply(app);
  return f();
}

int Run(std::span<char*> args) {
  if (args.empty()) {
    return Refuse(
        "name a subcommand: words, t, toolong, head, model, example, look, svg, markname, samples, shot or shots");
  }
  const std::string_view command = args[0];
  const auto rest = args.subspan(1);
  if (command == "words" && rest.empty()) return Words();
  if (command == "t") {
    for (const char* key : rest) std::cout << words::T(words::Key(std::string_view(key))) << "\n";
    return 0;
  }
  if (command == "toolong") return TooLong(rest);
  if ((command == "head" || command == "model") && rest.size() == 1) {
    std::string text;
    if (!ReadAll(rest[0], text)) return Refuse(fmt::format("{} could not be read", rest[0]));
    return command == "head" ? Head(text) : Model(text);
  }
  if (command == "example" && rest.empty()) {
    std::cout << model::Example();
    return std::cout.flush() ? 0 : 1;
  }
  if (command == "look") return WithApplication([rest] { return Look(rest); });
  if (command == "shot") return WithApplication([rest] { return Shot(rest); });
  if (command == "shots") return WithApplication([rest] { return Shots(rest); });
  if (command == "svg" || command == "markname") {
    return WithApplication([command, rest] { return Mark(command, rest); });
  }
  if (command == "samples" && rest.empty()) return ListSamples();
  return Refuse(fmt::format("{} is not a subcommand with these arguments", command));
}

}  // namespace

int main(int argc, char** argv) { return Run(std::span<char*>(argv + 1, argc - 1)); }
