// The second start with a software renderer, and the words for every way it
// can end. This build ships no renderer: the window draws without OpenGL, so
// on "linux" the attempt is never made and says so by its error kind.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "internal/base/error.hpp"
#include "internal/gui/window/launch.hpp"

namespace vantrel::gui::window {

// The error kinds, recognised with base::As also when wrapped.
struct AlreadySoftware {};
struct NotShipped {
  std::string System;
};
struct NotBeside {
  std::string Path;
};
struct NotReadable {};
struct StartFailed {};
struct LoadFailed {
  std::string Name;
};

base::Error AlreadySoftwareError();
base::Error NotShippedError(std::string system);
base::Error NotBesideError(std::string path);
base::Error NotReadableError(base::Error err);
base::Error StartFailedError(base::Error err);
base::Error LoadFailedError(std::string name, base::Error err);

// An exit code with the error that stopped it.
using Ended = std::pair<int, base::Error>;

struct SecondAttempt {
  Launch launch;
  std::string system;
  std::function<base::Result<std::string>()> executableDir;
  // (missing path, error) for the renderer files in the folder.
  std::function<std::pair<std::string, base::Error>(const std::string& folder)> beside;
  std::function<Ended(const std::vector<std::string>& args)> start;
  Writer errOut;

  // Never starts a copy from a copy: one started with "--software-gl" and
  // one on a system without a renderer answer with their error kind.
  Ended Try() const;
};

// Loads the renderer for "--software-gl"; none ships for this system.
base::Error LoadRendererBeside();
// The line printed after loading for "--software-gl".
std::string LoadingSentence(const base::Error& loaded);
// What the refusal adds after its own sentence, or an empty text.
std::string RendererSentence(const base::Error& why, const base::Error& loaded);
// The error's text, trimmed, without its trailing full stops, so that it
// can stand inside a sentence of ours.
std::string WithoutFullStop(const base::Error& err);

}  // namespace vantrel::gui::window
