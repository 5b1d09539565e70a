#pragma once

#include <limits>
#include <vector>

#include "platform/core/component.h"
#include "scenes/bay_readout.h"

namespace hy {

class Image;
class RectTransform;
class Text;
class Transform;
struct Place;

// The HUD's bay readout: a small top-down diagram of the bay with its six checks at their
// places (lit green while each holds, dark red while not) and the truck drawn where it stands,
// the truck's offset and angle to the bay as text, and the four-second hold as a ring that
// fills while all six hold. It only shows what `ReadBay` reads from the level.
class BayReadoutView : public Component {
 public:
  Ref<GameObject> panel;
  Ref<RectTransform> diagram;
  Ref<RectTransform> lines[4];
  struct Mark {
    Ref<RectTransform> place;
    Ref<GameObject> lit;
  };
  Mark marks[6];  // the four area checks by tNum, then front, then back
  Ref<RectTransform> truck;
  Ref<Image> ring;
  Ref<Text> holdText;
  Ref<Text> side, along, angle;

  void LateUpdate() override;

  // Canvas units per metre in the diagram, for the bay on show (0 before one is found).
  float diagramScale() const { return scale_; }

 private:
  void ShowReading(bool recheck);
  void LayOut(const BayReadout& r);
  void ShowMarks(const BayReadout& r, bool recheck);
  void WriteHold(const BayReadout& r);

  static constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  static constexpr int64_t kUnshown = std::numeric_limits<int64_t>::min();
  BayWatch watch_;
  BayReadout reading_;  // kept, so the checks' list is not made afresh every frame
  unsigned marksPlaced_ = ~0u, marksLit_ = ~0u;  // as last shown, a bit a mark
  uint64_t marksFor_ = ~uint64_t{0};             // the reading's checksStamp they show
  float watchedAt_ = -100;
  float scale_ = 0;
  float laidOutFor_[3] = {-1, -1, -1};  // the bay's width, length and line the diagram shows
  // What the hold, side, along and angle labels show, by their readings' keys; none at first.
  int64_t shown_[4] = {kUnshown, kUnshown, kUnshown, kUnshown};
  // The rest as last written: the panel's and the truck marker's switches, the marker's place,
  // size and turn, the ring's fill, and the activity epoch they were written at.
  bool panelShown_ = false, markerShown_ = false;
  Vec2 markerAt_{kNaN, kNaN}, markerSize_{kNaN, kNaN};
  float markAngle_ = kNaN;
  float ringShown_ = kNaN;
  uint64_t epochSeen_ = 0;
};

// Builds the readout's widgets in `place` under `parent`, with the view that runs them.
BayReadoutView* BuildBayReadout(Scene& scene, Transform& parent, const Place& place);

}  // namespace hy
