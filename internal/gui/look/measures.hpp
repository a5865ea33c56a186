// The named measures every part and screen is laid out with, in pixels
// unless the name says otherwise; no part writes a number of its own.
#pragma once

namespace vantrel::gui::look {

// Spacing scale.
inline constexpr int step1 = 4, step2 = 8, step3 = 12, step4 = 16, step5 = 24, step6 = 32,
                     step7 = 48;
// Gaps.
inline constexpr int GapInline = 8, GapMark = 6, GapTight = 4, GapRow = 12, GapField = 16,
                     GapCard = 24, GapScreen = 32, GapButtons = 12;
// Insets.
inline constexpr int InsetCard = 24, InsetPage = 32, InsetBar = 16, InsetControl = 16,
                     InsetBadge = 8, InsetRow = 12, InsetCell = 12, InsetOverlay = 48;
// The theme's own paddings.
inline constexpr int ThemePadding = 4, ThemeInnerPadding = 8, FocusGap = 2;
// Text sizes.
inline constexpr int TextTitle = 22, TextHeading = 16, TextLead = 16, TextBody = 14,
                     TextCaption = 12, TextMono = 13;
// Corners and strokes.
inline constexpr int RadiusControl = 6, RadiusCard = 10, Hairline = 1, StrokeFocus = 2,
                     StrokeSelected = 3, StrokeVerdict = 4;
// Heights, marks and icons.
inline constexpr int ControlHeight = 36, BadgeHeight = 22, MarkInline = 14, MarkRow = 16,
                     MarkLarge = 28, IconControl = 16, IconApp = 28;
// Widths.
inline constexpr int RailWidth = 264, RailItemHeight = 52, PageWidth = 1560, ColumnWidth = 720,
                     LabelWidth = 168, FieldWidthShort = 120, ProseWidth = 820;
// Input: text lines per wheel notch, rows of a tool's box, bytes a box takes.
inline constexpr int WheelLines = 3, ToolInputRows = 5, ToolInputBytes = 32768;
// Trust-matrix columns.
inline constexpr int ColTrusts = 148, ColRuntime = 112, ColAnchors = 80, ColChosen = 112,
                     ColToggle = 16, ColInstanceMin = 160;
// Other blocks.
inline constexpr int TrackHeight = 6, MenuWidth = 320, NoticeWidth = 560, DialogWidth = 720,
                     ChooserWidth = 904, ChooserHeight = 544, SwatchSide = 32, SheetColumn = 440;
// The window.
inline constexpr int WindowWidth = 1240, WindowHeight = 820, WindowMinWidth = 1000,
                     WindowMinHeight = 640;
// How long "copied" shows, in seconds.
inline constexpr int CopiedFor = 2;

}  // namespace vantrel::gui::look
