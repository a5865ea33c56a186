/*
 * Runs the main window, which switches between the diagnosis place and the Tools place. A
 * diagnosis goes from the form to a running page with a clock, then to a report or a trouble page,
 * and back to the start page. flow_ decides which of these steps are allowed, and an answer it
 * does not accept changes nothing. The diagnosis page on display is remembered apart from the
 * window's content, so a run can finish while Tools is shown and its page appears on return.
 */
#include "internal/gui/window/window.hpp"

#include <QLineEdit>
#include <QUrl>

#include "internal/gui/parts/blocks.hpp"
#include "internal/gui/screens/trouble.hpp"
#include "internal/gui/words/words.hpp"

namespace vantrel::gui::window {
namespace {

// The running clock ticks once a second; the progress moves in whole
// seconds, and a tick that changes nothing draws nothing.
constexpr std::chrono::seconds kTick{1};

// The notice that a link's page did not open, on `canvas` under `anchor`.
QWidget* LinkNotice(QWidget* canvas, const QWidget& anchor, const std::string& address) {
  QWidget* notice = parts::Notice(words::T("link.failed"), words::T("link.failed.note"), address);
  notice->setParent(canvas);
  // The width is settled first because the height depends on how the text wraps within it.
  const qreal width = parts::MinSize(notice).width();
  const qreal height = parts::HeightAt(notice, width);
  parts::Put(notice, QPointF(under(anchor, *notice)), {width, height});
  return notice;
}

}  // namespace

// Wires the start page but puts nothing in the window; that waits for showStart(). tools_ is given
// port_ because the parameter has already been moved from.
MainWindow::MainWindow(Frame& w, look::Resource icon, std::string version, bool software,
                       std::shared_ptr<const flow::Port> port)
    : w_(&w),
      icon_(icon),
      version_(version),
      flow_(version, base::SystemNow),
      port_(std::move(port)),
      runs_(&receiver_),
      wait_(runs_.Bound()),
      tools_(icon_, version_, port_, wait_, [this](QWidget* page, std::vector<screens::Link> links, parts::Tabs* tabs) {
        show(page, std::move(links), tabs, screens::PlaceTools);
      }) {
  screens::StartScreen start = screens::Start(icon_, version_, false, software);
  start_ = start.Screen;
  form_ = std::move(start.Form);
  form_.Diagnose->OnTapped = [this] { diagnose(); };
  QObject::connect(form_.Address, &QLineEdit::returnPressed, form_.Address, [this] { diagnose(); });
  QObject::connect(form_.Address, &QLineEdit::textChanged, form_.Address, [this] { ready(); });
  ready();
  browse = [this](const QUrl& address, beside::Opened done) {
    beside::OpenBeside(wait_, base::Context::Background(), address, std::move(done));
  };
  w.OnClose([this] { closed(); });
}

// The window's close handler may have called closed() before; quiet() accepts that no clock or
// scope is left.
MainWindow::~MainWindow() { closed(); }

void MainWindow::ready() {
  form_.Diagnose->setEnabled(form_.Request().Ready());
  form_.Diagnose->update();
}

void MainWindow::show(QWidget* page, std::vector<screens::Link> links, parts::Tabs* tabs, int place) {
  links_ = std::move(links);
  for (const screens::Link& link : links_) {
    // The address is copied into the handler because links_ is replaced the next time a page is
    // shown.
    link.Button->OnTapped = [this, address = link.Address] { visit(address); };
  }
  if (tabs != nullptr) {
    tabs->Reset(place);
    tabs->OnChosen = [this](int chosen) { goTo(chosen); };
  }
  place_ = place;
  w_->SetContent(page);
}

// Makes a page the current one of the diagnosis place. The old page is deleted later, not at once,
// because the call may come from a button on that page, such as Cancel, whose handler is still
// running.
void MainWindow::showDiagnosis(QWidget* page, std::vector<screens::Link> links, parts::Tabs* tabs,
                               QWidget* focus) {
  // Only the start page lives for the window's life; a page it replaces is
  // done with.
  if (diagnosis_.page && diagnosis_.page != start_ && diagnosis_.page != page)
    diagnosis_.page->deleteLater();
  diagnosis_ = OnScreen{page, links, tabs, focus};
  // While Tools is on display the new page is only remembered, and goTo() shows it when the user
  // comes back.
  if (place_ == screens::PlaceDiagnose) goTo(screens::PlaceDiagnose);
}

void MainWindow::goTo(int place) {
  if (place == screens::PlaceTools) return tools_.showTools();
  show(diagnosis_.page, diagnosis_.links, diagnosis_.tabs, place);
  // The focus never stays behind on a page that went.
  if (diagnosis_.focus) diagnosis_.focus->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showStart() { showDiagnosis(start_, form_.Links, form_.Tabs, form_.Address); }

void MainWindow::diagnose() {
  const request::Request request = form_.Request();
  // Return in the address box arrives here even when the button is disabled, so readiness and a
  // run in progress are checked again.
  if (!request.Ready() || flow_.Phase() == flow::Phase::Running) return;
  begin(flow_.Begin(request, now()));
}

void MainWindow::begin(const flow::Run& run) {
  const base::Context background = base::Context::Background();
  // A run without a deadline still gets a scope, so that cancelling and closing can stop it.
  stop_ = run.Deadline ? base::WithDeadline(background, *run.Deadline) : base::WithCancel(background);

  screens::RunningScreen screen = screens::Running(icon_, version_, flow_.Request().Address);
  screen.View.Cancel->OnTapped = [this] { cancel(); };
  // Copied before the links are moved out of the view below; tick() needs only the progress part.
  running_ = screen.View;
  // Fills in the progress before the page is shown, rather than a second later at the clock's
  // first beat.
  tick();

  clock_ = std::make_unique<QTimer>();
  clock_->setInterval(kTick);
  QObject::connect(clock_.get(), &QTimer::timeout, [this] { tick(); });
  clock_->start();

  showDiagnosis(screen.Screen, std::move(screen.View.Links), screen.View.Tabs, screen.View.Cancel);
  // Started last, so that an answer finds the running page in place and replaces it. The run's
  // number goes along so that flow_ can tell whose answer it is.
  wait_(stop_->ctx(), port_, run.Args, std::nullopt,
        [this, id = run.ID](flow::Process process) { finish(id, std::move(process)); });
}

void MainWindow::tick() {
  const flow::Progress progress = flow_.Progress(now());
  running_.Show(progress.Text, progress.Share, progress.Bounded);
}

void MainWindow::finish(std::int64_t id, flow::Process process) {
  if (!flow_.Finish(id, process)) return;
  // The clock has to stop before the running page is replaced, since tick() draws on that page's
  // widgets.
  quiet();
  const std::optional<flow::Trouble>& trouble = flow_.Outcome().Trouble;
  if (!trouble) return showReport();
  screens::TroubleScreen screen = screens::Trouble(icon_, version_, trouble->Sentences());
  screen.View.Back->OnTapped = [this] { back(); };
  showDiagnosis(screen.Screen, std::move(screen.View.Links), screen.View.Tabs, screen.View.Back);
}

void MainWindow::showReport() {
  const flow::Outcome& outcome = flow_.Outcome();
  screens::ReportScreen screen = screens::Report(icon_, outcome.Report, outcome.Open, -1);
  screen.View->New->OnTapped = [this] { back(); };
  screen.View->Again->OnTapped = [this] { again(); };
  screen.View->Save->OnTapped = [this, save = screen.View->Save] { saveMenu(save); };
  report_ = screen.View;
  // The layer the verdict names, chosen on the rail, is where reading starts.
  const std::vector<parts::Pressable*>& entries = screen.View->rail->Entries();
  // An index below zero or past the end gives no entry to focus: with three entries, 2 picks the
  // last, while -1 and 3 pick none.
  QWidget* verdict = outcome.Open >= 0 && static_cast<std::size_t>(outcome.Open) < entries.size()
                         ? entries[static_cast<std::size_t>(outcome.Open)]
                         : nullptr;
  showDiagnosis(screen.Screen, screen.View->Links, screen.View->Tabs, verdict);
}

void MainWindow::again() { begin(flow_.Again(now())); }

// If flow_ has nothing to cancel, the page and the clock are left alone.
void MainWindow::cancel() {
  if (!flow_.Cancel()) return;
  quiet();
  showStart();
}

void MainWindow::back() {
  flow_.Back();
  showStart();
}

// Ends the clock and the run's context. It may be called when neither exists, as happens when the
// window closes with no run going.
void MainWindow::quiet() {
  clock_.reset();
  if (stop_) stop_->Cancel();
  stop_.reset();
}

void MainWindow::visit(const std::string& address) {
  QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  if (!url.isValid()) return notVisited(address);
  browse(url, [this, address](base::Error err) {
    if (err) notVisited(address);
  });
}

// Opening may fail after another page has been shown. The link is then no longer in links_, there
// is no button to anchor the notice to, and nothing is said.
void MainWindow::notVisited(const std::string& address) {
  const screens::Link* link = nullptr;
  for (const screens::Link& l : links_) {
    if (l.Address == address) link = &l;
  }
  if (link == nullptr) return;
  // The earlier notice goes first, so that repeated failures do not pile up.
  if (notice_) notice_->deleteLater();
  notice_ = LinkNotice(w_, *link->Button, address);
  notice_->raise();
  notice_->show();
}

// The contexts of the diagnosis and the tool runs are ended before runs_.Close(), which waits for
// runs still going; in the other order it could wait on a run that nobody had told to stop.
void MainWindow::closed() {
  quiet();
  if (saving_) saving_->end();
  tools_.closed();
  runs_.Close();
}

std::unique_ptr<MainWindow> NewWindow(Frame& w, look::Resource icon, std::string version, bool software,
                                      std::shared_ptr<const flow::Port> port) {
  return std::make_unique<MainWindow>(w, icon, std::move(version), software, std::move(port));
}

// Lines up the right edges and leaves a gap of 4 below the anchor. An anchor at (100, 40) sized 80
// by 20, with content 50 wide, gives (130, 64), and both end at x = 180.
QPoint under(const QWidget& anchor, const QWidget& content) {
  QPoint at = anchor.mapTo(anchor.window(), QPoint(0, 0));
  return QPoint(at.x() + anchor.width() - content.minimumSizeHint().width(), at.y() + anchor.height() + 4);
}

}  // namespace vantrel::gui::window
