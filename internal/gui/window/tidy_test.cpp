#include "internal/gui/window/tidy.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel::gui::window {
namespace {

using std::chrono::seconds;
constexpr std::uint64_t MiB = 1024 * 1024;

// Looks every 5 s from start; each step adds bytes before its look.
struct Beat {
  TidyTime start{};
  Tidy tidy{Reading{start, 0}};
  std::uint64_t total = 0;
  std::uint64_t inputs = 0;
  int at = 0;  // seconds since start

  // The actions of the looks over `span` seconds, adding `each` per look,
  // with a key or press before each look when `touched`.
  std::vector<std::pair<int, TidyAction>> Run(int span, std::uint64_t each = 0, bool touched = true) {
    std::vector<std::pair<int, TidyAction>> acted;
    for (int end = at + span; at < end;) {
      at += 5;
      total += each;
      if (touched && each > 0) ++inputs;
      TidyAction a = tidy.Look(total, start + seconds(at), inputs);
      if (a != TidyAction::Nothing) acted.emplace_back(at, a);
    }
    return acted;
  }
};

using Acted = std::vector<std::pair<int, TidyAction>>;

TEST(Tidy, LeftAloneAfterStartFramesOnceThenReleasesOnce) {
  Beat b;
  EXPECT_EQ(b.Run(600), (Acted{{70, TidyAction::Frame}, {85, TidyAction::Release}}));
}

TEST(Tidy, SteadyUseNeverFrames) {
  Beat b;
  EXPECT_EQ(b.Run(600, MiB), Acted{});
}

// A caret blinking in the address box allocates about 110 KB/s as it draws:
// over 2 MiB in every 70 s, but nobody is using the window.
TEST(Tidy, ABlinkingCaretIsNotUse) {
  Beat b;
  EXPECT_EQ(b.Run(600, 550 * 1024, false), (Acted{{70, TidyAction::Frame}, {85, TidyAction::Release}}));
  b.Run(5, 3 * MiB);
  Acted later = b.Run(200, 550 * 1024, false);
  ASSERT_EQ(later.size(), 2u) << "a span of use, then the caret alone again";
  EXPECT_EQ(later[0], std::make_pair(b.at - 200 + 70, TidyAction::Frame));
}

TEST(Tidy, UseWhileAFrameIsPendingStillReleases) {
  Beat b;
  b.Run(70);
  EXPECT_EQ(b.Run(15, 5 * MiB), (Acted{{85, TidyAction::Release}}));
}

TEST(Tidy, LittleUseAfterAReleaseNeverFramesAgainButASpanOfUseDoes) {
  Beat b;
  b.Run(85);
  EXPECT_EQ(b.Run(300, 100 * 1024), Acted{});
  b.Run(5, 3 * MiB);
  Acted later = b.Run(200);
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0], std::make_pair(b.at - 200 + 70, TidyAction::Frame));
  EXPECT_EQ(later[1].second, TidyAction::Release);
}

TEST(Tidy, SinceComparesAgainstTheNewestReadingAtLeastSeventySecondsOld) {
  TidyTime t0{};
  Tidy tidy(Reading{t0, 0});
  tidy.Since(t0 + seconds(30), 1);
  tidy.Since(t0 + seconds(60), 2);
  Reading first = tidy.Since(t0 + seconds(100), 3);
  EXPECT_EQ(first.At, t0 + seconds(30));
  EXPECT_EQ(first.Allocated, 1u);
  EXPECT_EQ(tidy.Since(t0 + seconds(101), 4).At, t0 + seconds(30));
}

TEST(TidyClock, ActsOnTheLook) {
  TidyTime now{};
  int frames = 0;
  int releases = 0;
  TidyClock clock{.tidy = Tidy(Reading{now, 0}),
                  .allocated = [] { return std::uint64_t(0); },
                  .inputs = [] { return std::uint64_t(0); },
                  .now = [&] { return now; },
                  .frame = [&] { ++frames; },
                  .release = [&] { ++releases; }};
  for (int i = 0; i < 40; ++i) {
    now += seconds(5);
    clock.Tick();
  }
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace vantrel::gui::window
