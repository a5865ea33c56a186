#include "internal/gui/window/window.hpp"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include "internal/gui/window/access.hpp"

namespace vantrel::gui::window {
namespace {

// A port that is never run by these tests.
class NoPort final : public flow::Port {
 public:
  flow::Process Run(const base::Context&, const std::vector<std::string>&,
                    const std::optional<std::string>&) const override {
    return {};
  }
};

struct Opened {
  Frame frame;
  std::unique_ptr<MainWindow> main = NewWindow(frame, {}, "0.3.0", false, std::make_shared<NoPort>());
  Opened() {
    frame.resize(1240, 820);
    main->showStart();
  }
};

TEST(MainWindow, DiagnoseWaitsForAnAddressThatIsNotBlank) {
  Opened o;
  const screens::StartForm& form = o.main->form();
  EXPECT_FALSE(form.Diagnose->isEnabled());
  form.Address->setText("   ");
  EXPECT_FALSE(form.Diagnose->isEnabled());
  form.Address->setText("x");
  EXPECT_TRUE(form.Diagnose->isEnabled());
  form.Address->clear();
  EXPECT_FALSE(form.Diagnose->isEnabled());
}

TEST(StartForm, ControlsShowTheirDefaultsAndAnUntouchedFormIsEmpty) {
  Opened o;
  const screens::StartForm& form = o.main->form();
  ASSERT_EQ(form.typed.size(), 3u);
  EXPECT_EQ(form.typed.at("timeout")->placeholderText(), "60");
  EXPECT_EQ(form.typed.at("probe-timeout")->placeholderText(), "10");
  EXPECT_EQ(form.typed.at("pac-url")->placeholderText(), "http://proxy.example/proxy.pac");
  ASSERT_EQ(form.ticked.count("redact"), 1u);
  EXPECT_TRUE(form.ticked.at("redact")->text().isEmpty());
  EXPECT_EQ(form.ticked.at("redact")->accessibleName(), "Mask names");

  request::Request r = form.Request();
  EXPECT_EQ(r.Address, "");
  EXPECT_EQ(r.Typed, (std::map<std::string, std::string>{{"pac-url", ""}, {"probe-timeout", ""}, {"timeout", ""}}));
  EXPECT_EQ(r.Ticked, (std::map<std::string, bool>{{"redact", false}}));

  form.Address->setText(" https://a.example ");
  form.typed.at("timeout")->setText("30");
  form.ticked.at("redact")->setChecked(true);
  r = form.Request();
  EXPECT_EQ(r.Address, " https://a.example ");
  EXPECT_EQ(r.Typed.at("timeout"), "30");
  EXPECT_TRUE(r.Ticked.at("redact"));
}

TEST(MainWindow, ALinkThatDoesNotOpenShowsItsNoticeUnderIt) {
  Opened o;
  o.frame.show();
  auto* button = parts::NewButton(parts::Kind::Quiet, "GitHub");
  auto* page = new QWidget;
  button->setParent(page);
  button->setGeometry(900, 10, 120, 36);
  std::vector<QUrl> asked;
  o.main->browse = [&](const QUrl& url, beside::Opened done) {
    asked.push_back(url);
    done(base::Error::New("no browser"));
  };
  o.main->showDiagnosis(page, {screens::Link{button, "https://source.example/vantrel"}});

  QTest::keyClick(button, Qt::Key_Space);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].toString(), "https://source.example/vantrel");
  QWidget* notice = o.main->notice();
  ASSERT_NE(notice, nullptr);
  QStringList texts;
  for (auto* label : notice->findChildren<QLabel*>()) texts << label->text();
  EXPECT_EQ(texts, (QStringList{"The page did not open",
                                "This desktop did not hand it to a browser. Copy the address and open it yourself.",
                                "https://source.example/vantrel"}));
  EXPECT_EQ(notice->pos(), under(*button, *notice));
  EXPECT_EQ(notice->pos().y(), 10 + 36 + 4);
  EXPECT_EQ(notice->pos().x() + notice->minimumSizeHint().width(), 900 + 120);

  // A second failure replaces the first notice; an address no link has, none.
  QTest::keyClick(button, Qt::Key_Space);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(o.frame.findChildren<QLabel*>(QString(), Qt::FindChildrenRecursively).size(), 3);
  QWidget* second = o.main->notice();
  o.main->notVisited("https://elsewhere.example/");
  EXPECT_EQ(o.main->notice(), second);
}

TEST(MainWindow, ALinkThatOpensShowsNothing) {
  Opened o;
  auto* button = parts::NewButton(parts::Kind::Quiet, "Donate");
  o.main->browse = [](const QUrl&, beside::Opened done) { done({}); };
  o.main->showDiagnosis(button, {screens::Link{button, "https://support.example/"}});
  o.main->visit("https://support.example/");
  EXPECT_EQ(o.main->notice(), nullptr);
}

TEST(Access, ButtonsArePressableByNameAndEntriesNamedByPlaceholder) {
  InstallAccess();
  Opened o;
  o.frame.show();
  const screens::StartForm& form = o.main->form();
  QAccessibleInterface* diagnose = QAccessible::queryAccessibleInterface(form.Diagnose);
  ASSERT_NE(diagnose, nullptr);
  EXPECT_EQ(diagnose->role(), QAccessible::Button);
  EXPECT_EQ(diagnose->text(QAccessible::Name), "Diagnose");
  EXPECT_TRUE(diagnose->state().disabled);
  form.Address->setText("x");
  EXPECT_FALSE(diagnose->state().disabled);

  int taps = 0;
  form.Diagnose->OnTapped = [&] { ++taps; };
  ASSERT_NE(diagnose->actionInterface(), nullptr);
  EXPECT_EQ(diagnose->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  diagnose->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(taps, 1);
  form.Address->clear();
  diagnose->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(taps, 1) << "a disabled button was pressed";

  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(form.Address);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(QAccessible::Name), "https://example.com");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form.typed.at("timeout"))->text(QAccessible::Name), "Time limit");
}

// Qt tells the accessibility layer of every change to a box, and the
// telling asks for the box's interface; a box with nothing to be named by
// once sent that round for ever.
TEST(Access, ABoxWithoutNameOrPlaceholderStaysUnnamed) {
  InstallAccess();
  QLineEdit box("https://example.com");
  box.setEnabled(false);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->text(QAccessible::Name), "");
}

}  // namespace
}  // namespace vantrel::gui::window
