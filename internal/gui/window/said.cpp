/*
 * Collects toolkit messages through Qt's global message handler, which carries no user data, so
 * the target and the fatal callback sit in one process-wide Capture. Handle adds a message's lines
 * to Said before it calls onFatal, so the callback finds the cause already in the text.
 */
#include "internal/gui/window/said.hpp"

#include <QString>

namespace vantrel::gui::window {
namespace {

struct Capture {
  Said* said = nullptr;
  std::function<void()> onFatal;
};

Capture& Captured() {
  static Capture capture;
  return capture;
}

// The toolkit leaves at once after this warning, as after a fatal message.
bool Broke(std::string_view message) { return message.starts_with("The X11 connection broke"); }

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  Capture& capture = Captured();
  std::string text = message.toStdString();
  std::string lines = LogLines(type, context.category ? context.category : "",
                               qFormatLogMessage(type, context, message).toStdString(), text);
  capture.said->Add(lines);
  if ((type == QtFatalMsg || Broke(text)) && capture.onFatal) capture.onFatal();
}

}  // namespace

void Said::Add(std::string_view lines) {
  std::lock_guard lock(mu_);
  text_ += lines;
}

std::string Said::Text() const {
  std::lock_guard lock(mu_);
  return text_;
}

std::string LogLines(QtMsgType type, std::string_view category, std::string_view formatted,
                     std::string_view message) {
  std::string lines(formatted);
  lines += '\n';
  // Named one by one because the enum's values do not follow severity: QtInfoMsg is numbered above
  // QtFatalMsg.
  bool worse = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
  if ((worse && category.starts_with("qt.qpa.")) || Broke(message)) {
    lines += "Cause: ";
    lines += message;
    lines += '\n';
  }
  return lines;
}

CaptureLog::CaptureLog(Said& said, std::function<void()> onFatal) {
  // Filled before the handler is installed, because Handle uses `said` without a check; the
  // destructor goes the other way round, removing the handler first.
  Captured() = Capture{&said, std::move(onFatal)};
  qInstallMessageHandler(Handle);
}

CaptureLog::~CaptureLog() {
  qInstallMessageHandler(nullptr);
  Captured() = Capture{};
}

void CaptureLog::WindowExists() { Captured().onFatal = nullptr; }

}  // namespace vantrel::gui::window
