/*
 * Checks the finished card by laying it out without a parent, then reading its words, the colours
 * of chosen pixels and the width of the sentence. The pixel positions depend on the card's insets
 * and mark size, so a change to those measures moves the points these tests must look at.
 */
#include "internal/gui/parts/verdict.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "internal/gui/parts/shown_test.hpp"

namespace vantrel::gui::parts {
namespace {

using testing::At;
using testing::LayOut;
using testing::Shot;
using testing::Words;
using List = std::vector<std::string>;

// Only the status varies. The sentence and exit code 4 stay the same even for a PASS, which shows
// that the tone comes from the status alone.
model::Report Failed(std::string status) {
  model::Report r;
  r.Verdict.Status = std::move(status);
  r.Verdict.Sentence = "Python does not trust the chain this server presents.";
  r.Verdict.ExitCode = 4;
  r.DurationMS = 4378;
  r.Privilege = "elevated";
  r.OS = "linux";
  r.Arch = "amd64";
  return r;
}

TEST(VerdictCard, StatusSentenceAndFacts) {
  std::unique_ptr<QWidget> card(Verdict(Failed("FAIL")));
  LayOut(card.get(), 900);
  // The words come in reading order: status, sentence, then the facts from left to right.
  EXPECT_EQ(Words(card.get()),
            (List{"FAIL", "Python does not trust the chain this server presents.", "exit code 4",
                  "took 4.4 s", "ran elevated", "on linux/amd64"}));
}

// Status words match by exact case, so "fail" gets the same neutral tone as the unknown "MAYBE".
// With that tone the point at the mark's side shows the card's own surface, #1e2126.
TEST(VerdictCard, StripeAndMarkSpeakTheTone) {
  const struct {
    const char* status;
    const char* stripe;
    const char* markSide;    // (40, 38), inside the mark's left edge
    const char* markCentre;  // (50, 38)
  } cases[] = {
      {"FAIL", "#ff8d8d", "#ff8d8d", "#16181c"},  // the octagon and its cross
      {"PASS", "#56d364", "#56d364", nullptr},    // the disc
      {"MAYBE", "#a0a6ad", "#1e2126", "#a0a6ad"}, // neutral: only a small dot
      {"fail", "#a0a6ad", "#1e2126", "#a0a6ad"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<QWidget> card(Verdict(Failed(c.status)));
    LayOut(card.get(), 900);
    const QImage image = Shot(*card);
    // Column 9 runs through the stripe, and half the height falls within it. At height 20 the same
    // column still shows the card's surface.
    EXPECT_EQ(At(image, 9, card->height() / 2), c.stripe) << c.status;
    EXPECT_EQ(At(image, 9, 20), "#1e2126") << c.status << ": the stripe stops 24 from the top";
    EXPECT_EQ(At(image, 40, 38), c.markSide) << c.status;
    if (c.markCentre != nullptr) {
      EXPECT_EQ(At(image, 50, 38), c.markCentre) << c.status;
    }
    EXPECT_EQ(At(image, 0, card->height() / 2), "#2c3138") << c.status << ": the card's edge";
  }
}

TEST(VerdictCard, ALongSentenceWrapsAtTheProseWidth) {
  model::Report r = Failed("FAIL");
  // One word of 400 letters gives no blank to wrap at, the hardest case for the limit.
  r.Verdict.Sentence = std::string(400, 'x');
  // At 2000 the prose width decides, so the bound is 820 + 16 = 836. At 500 the card is the
  // narrower one, and the bound is 516.
  for (qreal width : {2000.0, 500.0}) {
    std::unique_ptr<QWidget> card(Verdict(r));
    LayOut(card.get(), width);
    const auto texts = testing::All<RichText>(card.get());
    const auto sentence = std::find_if(texts.begin(), texts.end(),
                                       [&](RichText* t) { return t->Words() == r.Verdict.Sentence; });
    ASSERT_NE(sentence, texts.end());
    // Faces carry their padding on both sides.
    EXPECT_LE((*sentence)->width(), std::min<qreal>(820, width) + 16) << width;
  }
}

}  // namespace
}  // namespace vantrel::gui::parts
