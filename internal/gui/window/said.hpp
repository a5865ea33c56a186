// The toolkit's log, kept and never printed: when no window opens, what the
// toolkit said is the account of why, and the refusal quotes it in one line.
#pragma once

#include <QtGlobal>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace vantrel::gui::window {

// Every line the toolkit logged; any thread may add to it.
class Said {
 public:
  void Add(std::string_view lines);
  std::string Text() const;

 private:
  mutable std::mutex mu_;
  std::string text_;
};

// The lines one message becomes: the formatted line, and for a qt.qpa.*
// warning or worse, or the broken X connection the toolkit leaves on, a
// second line "Cause: " and the message, which the refusal quotes.
std::string LogLines(QtMsgType type, std::string_view category, std::string_view formatted,
                     std::string_view message);

// Sends the toolkit's log into `said` while it lives. A fatal message, or
// the warning of a broken X connection, calls `onFatal` first, while one is
// set: the toolkit leaves after either, so the refusal has to happen inside
// the handler.
class CaptureLog {
 public:
  CaptureLog(Said& said, std::function<void()> onFatal);
  // The toolkit's own handler again.
  ~CaptureLog();
  CaptureLog(const CaptureLog&) = delete;
  CaptureLog& operator=(const CaptureLog&) = delete;

  // Forgets onFatal: once a window exists, a fatal message is the toolkit's.
  void WindowExists();
};

}  // namespace vantrel::gui::window
