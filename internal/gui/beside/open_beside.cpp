#include "internal/gui/beside/open_beside.hpp"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMetaObject>

#include "internal/base/quote.hpp"

namespace vantrel::gui::beside {

void OpenBeside(const QUrl& address, Opened done) {
  base::Error err;
  if (!QDesktopServices::openUrl(address)) {
    err = base::Errorf("the desktop did not hand {} to a browser",
                       base::Quote(address.toString().toStdString()));
  }
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [done = std::move(done), err] { done(err); }, Qt::QueuedConnection);
}

}  // namespace vantrel::gui::beside
