#include "internal/gui/window/window.hpp"

#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "internal/gui/look/look.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::window {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The notice that a link's page did not open: what happened, what to do,
// and the address to copy.
QWidget* LinkNotice(QWidget* canvas, const std::string& address) {
  auto* notice = new QWidget(canvas);
  // Raised over the page it covers.
  QPalette palette = notice->palette();
  palette.setColor(QPalette::Window, look::Colour("raised"));
  notice->setPalette(palette);
  notice->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(notice);
  for (const std::string& text : {words::T("link.failed"), words::T("link.failed.note"), address}) {
    auto* line = new QLabel(Q(text), notice);
    line->setTextFormat(Qt::PlainText);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(line);
  }
  notice->adjustSize();
  return notice;
}

}  // namespace

MainWindow::MainWindow(Frame& w, look::Resource icon, std::string version, bool software,
                       std::shared_ptr<const flow::Port> port)
    : w_(&w),
      icon_(icon),
      version_(version),
      flow_(version, base::SystemNow),
      port_(std::move(port)),
      runs_(&w),
      wait_(runs_.Bound()),
      now_([] { return std::chrono::steady_clock::now(); }) {
  screens::StartScreen start = screens::Start(icon_, version_, false, software);
  start_ = start.Screen;
  form_ = std::move(start.Form);
  QObject::connect(form_.Address, &QLineEdit::textChanged, form_.Address, [this] { ready(); });
  ready();
  w.OnClose([this] { closed(); });
}

MainWindow::~MainWindow() { runs_.Close(); }

void MainWindow::ready() {
  form_.Diagnose->setEnabled(form_.Request().Ready());
  form_.Diagnose->update();
}

void MainWindow::show(QWidget* page, std::vector<screens::Link> links, int place) {
  links_ = std::move(links);
  for (const screens::Link& link : links_) {
    link.Button->OnTapped = [this, address = link.Address] { visit(address); };
  }
  place_ = place;
  if (shown_ && shown_ != start_ && shown_ != page) shown_->deleteLater();
  shown_ = page;
  w_->SetContent(page);
}

void MainWindow::showDiagnosis(QWidget* page, std::vector<screens::Link> links) {
  diagnosis_ = OnScreen{page, links};
  if (place_ == screens::PlaceDiagnose) show(page, std::move(links), screens::PlaceDiagnose);
}

void MainWindow::showStart() {
  showDiagnosis(start_, form_.Links);
  if (place_ == screens::PlaceDiagnose) form_.Address->setFocus();
}

void MainWindow::visit(const std::string& address) {
  QUrl url(Q(address), QUrl::StrictMode);
  if (!url.isValid()) return notVisited(address);
  browse(url, [this, address](base::Error err) {
    if (err) notVisited(address);
  });
}

void MainWindow::notVisited(const std::string& address) {
  const screens::Link* link = nullptr;
  for (const screens::Link& l : links_) {
    if (l.Address == address) link = &l;
  }
  if (link == nullptr) return;
  if (notice_) notice_->deleteLater();
  notice_ = LinkNotice(w_, address);
  notice_->move(under(*link->Button, *notice_));
  notice_->raise();
  notice_->show();
}

void MainWindow::closed() {
  if (saving_) saving_->end();
  runs_.Close();
}

std::unique_ptr<MainWindow> NewWindow(Frame& w, look::Resource icon, std::string version, bool software,
                                      std::shared_ptr<const flow::Port> port) {
  return std::make_unique<MainWindow>(w, icon, std::move(version), software, std::move(port));
}

QPoint under(const QWidget& anchor, const QWidget& content) {
  QPoint at = anchor.mapTo(anchor.window(), QPoint(0, 0));
  return QPoint(at.x() + anchor.width() - content.minimumSizeHint().width(), at.y() + anchor.height() + 4);
}

}  // namespace vantrel::gui::window
