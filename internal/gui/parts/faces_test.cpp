/*
 * Checks the text faces from three sides: the segments they build, the sizes they ask for and the
 * pixels they paint. TextOf reaches through a face's container to the rich text inside, where the
 * words, colour and wrapping can be read. The pixel tests compare against the page colour, so
 * anything else in the picture counts as ink. The last test covers a text that changes while
 * shown.
 */
#include "internal/gui/parts/faces.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QTest>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "internal/base/quote.hpp"
#include "internal/gui/look/apply.hpp"
#include "internal/gui/look/look.hpp"
#include "internal/gui/parts/changing.hpp"
#include "internal/gui/parts/layouts.hpp"
#include "internal/gui/parts/shown_test.hpp"

namespace vantrel::gui::parts {
namespace {

using testing::Paints;
using testing::Shot;
using Pieces = std::vector<std::string>;

// A separator ends its piece and never starts one, so a doubled slash gives a piece of its own and
// a closing slash leaves no empty piece behind. Empty text still gives one empty piece.
TEST(PathPieces, EndEachPieceAfterItsSeparator) {
  const std::pair<std::string, Pieces> cases[] = {
      {R"(C:\Program Files\OpenJDK\jdk-26.0.2.1)",
       {R"(C:\)", R"(Program Files\)", R"(OpenJDK\)", "jdk-", "26.0.2.1"}},
      {"a//b", {"a/", "/", "b"}},
      {"/usr/lib/", {"/", "usr/", "lib/"}},
      {"", {""}},
      {"plain", {"plain"}},
      {"snake_case-name", {"snake_", "case-", "name"}},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(pathPieces(text), want) << text;
}

// Resolves each rung's size name through the installed look, so a change in either the ladder or
// the theme's sizes shows here.
TEST(Ladder, RungsTakeSizesFromTheTheme) {
  struct Case {
    Style style;
    int size;
    const char* ink;
    bool bold, mono;
  };
  const Case cases[] = {
      {Title, 22, "ink", true, false},          {Heading, 16, "ink", true, false},
      {Lead, 16, "ink", false, false},          {Body, 14, "ink", false, false},
      {BodyMuted, 14, "ink.muted", false, false}, {Strong, 14, "ink", true, false},
      {Caption, 12, "ink", false, false},       {CaptionMuted, 12, "ink.muted", false, false},
      {CaptionStrong, 12, "ink.muted", true, false}, {Mono, 13, "ink", false, true},
      {MonoMuted, 13, "ink.muted", false, true},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Box> face(Text(c.style, "x"));
    const Segment& s = TextOf(face.get())->Segments().at(0);
    EXPECT_EQ(look::Installed().Size(s.Size), c.size) << c.style;
    EXPECT_EQ(s.Colour, c.ink) << c.style;
    EXPECT_EQ(s.Style.Bold, c.bold) << c.style;
    EXPECT_EQ(s.Style.Monospace, c.mono) << c.style;
    EXPECT_FALSE(s.Style.Italic || s.Inline) << c.style;
  }
}

// Each face is one mix of wrapping, truncation and alignment; the table spells out the mix, so a
// changed default in one of them is caught by name.
TEST(Faces, WrappingTruncationAndAlignment) {
  struct Case {
    const char* name;
    Box* face;
    Wrapping wrapping;
    bool truncate;
    Alignment align;
  };
  const Case cases[] = {
      {"Text", Text(Body, "a"), Wrapping::Off, false, Alignment::Leading},
      {"Para", Para(Body, "a"), Wrapping::Words, false, Alignment::Leading},
      {"Code", Code(Mono, "a"), Wrapping::Anywhere, false, Alignment::Leading},
      {"Path", Path(Body, "a/b"), Wrapping::Words, false, Alignment::Leading},
      {"Clip", Clip(Body, "a"), Wrapping::Off, true, Alignment::Leading},
      {"Number", Number(Body, "1"), Wrapping::Off, false, Alignment::Trailing},
      {"Inked", Inked(Body, "status.fail", "a"), Wrapping::Off, false, Alignment::Leading},
  };
  for (const Case& c : cases) {
    // Takes over the face that the table built, so it is freed at the end of its round.
    std::unique_ptr<Box> face(c.face);
    const RichText* text = TextOf(face.get());
    ASSERT_NE(text, nullptr) << c.name;
    EXPECT_EQ(text->Wraps(), c.wrapping) << c.name;
    EXPECT_EQ(text->Truncates(), c.truncate) << c.name;
    EXPECT_EQ(text->Segments()[0].Align, c.align) << c.name;
  }
}

TEST(Faces, InkedTakesTheRoleOrTheRungsInk) {
  std::unique_ptr<Box> fail(Inked(CaptionStrong, "status.fail", "FAIL"));
  const Segment& s = TextOf(fail.get())->Segments()[0];
  EXPECT_EQ(s.Colour, "status.fail");
  EXPECT_EQ(look::Installed().Size(s.Size), 12);
  EXPECT_TRUE(s.Style.Bold);
  // An empty role must fall back to the rung's own ink, which makes the face equal to a plain Text
  // in colour and size.
  std::unique_ptr<Box> plain(Inked(Strong, {}, "x"));
  std::unique_ptr<Box> text(Text(Strong, "x"));
  EXPECT_EQ(TextOf(plain.get())->Segments()[0].Colour, TextOf(text.get())->Segments()[0].Colour);
  EXPECT_EQ(plain->Minimum(), text->Minimum());
}

TEST(Faces, PathIsOneInlineSegmentPerPiece) {
  std::unique_ptr<Box> path(Path(Body, "/usr/lib"));
  const auto& segments = TextOf(path.get())->Segments();
  // The pieces are "/", "usr/" and "lib"; being inline, they read as one line again in Words.
  ASSERT_EQ(segments.size(), 3u);
  for (const Segment& s : segments) EXPECT_TRUE(s.Inline);
  EXPECT_EQ(TextOf(path.get())->Words(), "/usr/lib");
}

// Text from outside must come out as plain characters: markup is not interpreted, and control and
// direction marks appear as escapes. Only Code keeps a line feed as a real line, and even there a
// carriage return is escaped.
TEST(Faces, ShowOutsideTextPlainAndEscaped) {
  using Builder = Box* (*)(Style, std::string_view);
  struct Case {
    const char* face;
    Builder build;
    std::string words;
    std::string shown;
  };
  // The style is the same for all of them, since the escaping depends on the face's wrapping and
  // not on its rung.
  for (const Case& c : std::vector<Case>{
           {"text", Text, "<b>x</b>", "<b>x</b>"},
           {"text", Text, "a\x1b[31mb\nc", "a\\u001b[31mb\\u000ac"},
           {"para", Para, "one\ntwo\u202e", "one\\u000atwo\\u202e"},
           {"para", Para, "row\r\nfake row", "row\\u000d\\u000afake row"},
           {"clip", Clip, "a\nb", "a\\u000ab"},
           {"path", Path, "/tmp/\x07x", "/tmp/\\u0007x"},
           {"code", Code, "line one\nline two\r", "line one\nline two\\u000d"},
       }) {
    std::unique_ptr<Box> face(c.build(Body, c.words));
    EXPECT_EQ(TextOf(face.get())->Words(), c.shown) << c.face << " of " << base::Quote(c.words);
  }
}

// A rich text stand-in of a fixed natural size.
using Natural = testing::Block;

// The container takes 8 off each side, so 30 × 20 shrinks to 14 × 4, while 10 × 10 would fall to
// -6 and stops at 0.
TEST(Tight, TakesThePaddingOff) {
  EXPECT_EQ(room(nullptr), 8);
  for (auto [natural, want] : {std::pair{QSize(30, 20), QSizeF(14, 4)}, {QSize(10, 10), QSizeF(0, 0)}}) {
    std::unique_ptr<Box> box(tight(new Natural(natural)));
    EXPECT_EQ(box->Minimum(), want);
  }
  auto* inner = new Natural({30, 20});
  std::unique_ptr<Box> box(tight(inner));
  Put(box.get(), {0, 0}, {100, 40});
  // The other direction of the same rule: the inner widget is placed 8 outside the box on each
  // side, so 100 × 40 becomes 116 × 56 starting at (-8, -8).
  EXPECT_EQ(inner->geometry(), QRect(-8, -8, 116, 56));
}

TEST(Faces, WrappingFacesGrowDownAtTheirWidth) {
  const std::string sentence =
      "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
  std::unique_ptr<Box> para(Para(Body, sentence));
  // Without a width the paragraph is measured as a single line, which gives the unit for the
  // height checks below.
  const qreal line = para->Minimum().height();
  std::unique_ptr<Box> text(Text(Body, sentence));
  EXPECT_EQ(text->Minimum().height(), line) << "one line per paragraph before a width";
  EXPECT_LT(para->Minimum().width(), 20) << "padding and one character";
  // Text never wraps, so its minimum is the whole sentence, whereas Para can shrink to about one
  // character.
  EXPECT_GT(text->Minimum().width(), 400);
  EXPECT_GE(HeightAt(para.get(), 120), 3 * line);
  EXPECT_EQ(HeightAt(para.get(), 2000), line);
  // A word longer than the line breaks anywhere rather than running out.
  std::unique_ptr<Box> host(Para(Body, std::string(60, 'x')));
  // Sixty letters without a space offer no word break, so the height only grows if the word itself
  // is broken.
  EXPECT_GE(HeightAt(host.get(), 100), 3 * line);
  std::unique_ptr<Box> code(Code(Mono, std::string(60, 'x')));
  EXPECT_GE(HeightAt(code.get(), 100), 3 * line);
  std::unique_ptr<Box> path(Path(Body, "/usr/lib/jvm/java-17-openjdk-amd64/lib/security/cacerts"));
  // The path has no spaces either; it can wrap here because it may break after its separators.
  EXPECT_GE(HeightAt(path.get(), 150), 3 * line);
}

// The leftmost and rightmost columns holding anything but page.
std::pair<int, int> InkColumns(const QImage& image) {
  // These start values mean nothing found: an image of page colour alone returns its width and -1.
  int first = image.width(), last = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != look::Colour("page")) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  return {first, last};
}

TEST(Faces, ClipEndsInAnEllipsisAndNeverWraps) {
  const std::string words = "a text far wider than the little space it is given here";
  std::unique_ptr<Box> clip(Clip(Body, words));
  std::unique_ptr<Box> text(Text(Body, words));
  const qreal line = text->Minimum().height();
  // A clipped line may shrink almost to nothing, because its minimum does not depend on how long
  // the words are.
  EXPECT_LT(clip->Minimum().width(), 20);
  EXPECT_EQ(HeightAt(clip.get(), 100), line);
  const QImage cut = Shot(*clip);
  const int last = InkColumns(cut).second;
  EXPECT_LE(last, 99);
  // The cut text ends in the ellipsis: its last columns hold dots only, a
  // band a few pixels high, where a letter would reach above them.
  int top = cut.height(), bottom = -1;
  // Finds the highest and lowest painted row within the last six inked columns.
  for (int y = 0; y < cut.height(); ++y) {
    for (int x = last - 5; x <= last; ++x) {
      if (cut.pixelColor(x, y) != look::Colour("page")) top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  EXPECT_LE(bottom - top, 3);
  EXPECT_EQ(TextOf(clip.get())->Words(), words) << "the words are kept whole";
}

TEST(Faces, NumberSitsAtTheTrailingEdge) {
  std::unique_ptr<Box> number(Number(Body, "140"));
  // The box is made far wider than three digits need, so that leading and trailing alignment give
  // clearly different columns.
  Put(number.get(), {0, 0}, {200, number->Minimum().height()});
  const auto [first, last] = InkColumns(Shot(*number));
  // Both bounds are needed: the first shows that the digits moved right, the second that none run
  // past the 200 columns.
  EXPECT_GT(first, 150);
  EXPECT_LE(last, 199);
}

TEST(Faces, TitleIsDrawnInInkOnly) {
  std::unique_ptr<Box> title(Text(Title, "Vantrel"));
  Put(title.get(), {0, 0}, title->Minimum());
  const QImage image = Shot(*title);
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  }
  // Looks for the exact ink colour among the pixels, as smoothed letter edges add blends of ink
  // and page.
  EXPECT_TRUE(colours.contains(look::Colour("ink").rgb()));
  EXPECT_EQ(InkColumns(image).first, 0) << "the text starts at the face's own edge";
}

// Counts paints around two calls of Set. The words already shown must cause none; new words must
// cause at least one and be readable at once.
TEST(Changing, SameWordsCauseNoRepaint) {
  std::unique_ptr<Changing> clock(NewChanging(Body, "0:01"));
  clock->resize(200, 40);
  clock->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(clock.get()));
  // Lets the paints from showing the window finish before the counter below is attached.
  QApplication::processEvents();
  RichText* text = TextOf(clock.get());
  ASSERT_NE(text, nullptr);
  Paints paints(text);
  clock->Set("0:01");
  // Qt delivers repaints through the event loop, so without this the count would be 0 whether or
  // not one was asked for.
  QApplication::processEvents();
  EXPECT_EQ(paints.Count, 0);
  EXPECT_EQ(clock->Words(), "0:01");
  clock->Set("0:02");
  QApplication::processEvents();
  // At least one and not exactly one, since the number of paints for a single change is up to the
  // toolkit.
  EXPECT_GE(paints.Count, 1);
  EXPECT_EQ(clock->Words(), "0:02");
  EXPECT_EQ(text->Segments().size(), 1u) << "the one segment changed in place";
}

}  // namespace
}  // namespace vantrel::gui::parts
