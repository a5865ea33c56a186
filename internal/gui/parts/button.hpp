// The window's push button: three kinds, five looks, an optional icon before
// the label. The focus ring lies over the face on the button's outer two
// pixels, since Qt clips a widget to its parent and a ring outside the
// button would be cut at each container's edge.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "internal/gui/look/look.hpp"
#include "internal/gui/look/theme.hpp"
#include "internal/gui/parts/touch.hpp"

namespace vantrel::gui::parts {

// Any value outside the three draws as Quiet.
enum class Kind { Primary = 0, Secondary = 1, Quiet = 2 };

// How a button of a kind looks in a state; an absent role is transparent.
struct ButtonLook {
  std::optional<look::Role> Face;
  std::optional<look::Role> Edge;
  look::Role Ink;
};
ButtonLook LookOf(Kind kind, State state);

class Button final : public Touchable {
 public:
  Button(Kind kind, std::string label, std::optional<look::Resource> icon,
         std::function<void()> tapped);

  // The widest of `texts` sets the label's room, so the button keeps its
  // width whichever of them it shows.
  Button* Fit(std::vector<std::string> texts);
  Button* Pin(State s);

  const std::string& Label() const { return label_; }
  void SetLabel(std::string label);

  // Runs on a tap while enabled.
  std::function<void()> OnTapped;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override { return minimumSizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void Refresh() override;
  void Tapped(std::optional<QPointF> at) override;

 private:
  // After a change of label or fitted texts: the minimum was `before`.
  void Resized(QSize before);
  QFont Font() const;
  double LabelWidth(const std::string& text) const;

  Kind kind_;
  std::string label_;
  std::optional<look::Resource> icon_;
  std::vector<std::string> fits_;
};

// A new button without a parent; the container it is put in owns it.
Button* NewButton(Kind kind, std::string label, std::optional<look::Resource> icon = std::nullopt,
                  std::function<void()> tapped = {});

}  // namespace vantrel::gui::parts
