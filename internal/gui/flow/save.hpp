// One save of the report on display, from the dialog's first press to the
// end of the save run: the steps, the arguments of the run and the sentence
// of a save that failed. Used on the user-interface thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "internal/gui/flow/port.hpp"
#include "internal/gui/request/request.hpp"

namespace vantrel::gui::flow {

// A save run is stopped this long after it began.
inline constexpr std::chrono::seconds SaveLimit{30};

enum SaveStep : int {
  SaveAsking = 0,    // waiting for the user
  SaveUnusable = 1,  // the folder or the name cannot be used; Said tells why
  SaveTaken = 2,     // a file of that name exists; the next press replaces it
  SaveWriting = 3,   // the save run is going
  SaveDone = 4,      // written; final
  SaveFailed = 5,    // the run did not write it; Said tells why
};

// Whether a regular file exists at a path.
using Present = std::function<bool(const std::string& path)>;

class Save {
 public:
  explicit Save(request::Format format) : format_(std::move(format)) {}

  SaveStep Step() const { return step_; }
  // The file to write, once a press accepted one.
  const std::string& Path() const { return path_; }
  const std::string& Said() const { return said_; }
  // The folder to offer next time, once the report is written: "/" for a
  // file written at the root.
  std::string Folder() const;

  // The arguments of the save run to start now, or none: the folder or name
  // is unusable, the file exists and this is not the second press on it, or
  // a run is going or done.
  std::optional<std::vector<std::string>> Press(std::string_view folder, std::string_view name,
                                                const Present& present);
  // The user edited the folder or the name: an unusable, taken or failed
  // save asks again.
  void Changed();
  // The save run ended.
  void Finish(const Process& process);

 private:
  request::Format format_;
  SaveStep step_ = SaveAsking;
  std::string path_{};
  std::string said_{};
};

Save NewSave(request::Format format);

// Both texts hold more than blanks; the dialog's Save button needs it.
bool SaveReady(std::string_view folder, std::string_view name);

// Why a finished save run wrote nothing; empty when it wrote the report.
std::string notWritten(const Process& process);

// The first line of standard error that holds more than "vantrel:", as a
// sentence (asSentence); empty when there is none.
std::string firstSentence(std::string_view printed);

// Upper-cases the first letter when the first two are lower-case a to z,
// so "writing x" gains its capital while "x509" and "--out" keep theirs, and
// ends it with a full stop.
std::string asSentence(std::string_view text);

}  // namespace vantrel::gui::flow
