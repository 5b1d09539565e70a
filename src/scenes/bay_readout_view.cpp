#include "scenes/bay_readout_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "parking/parking_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/ui_kit.h"

namespace hy {

namespace {

constexpr Color kDiagram{0.05f, 0.06f, 0.09f, 0.92f};
constexpr Color kLine{0.92f, 0.93f, 0.95f, 1};
constexpr Color kLit{0.25f, 0.92f, 0.38f, 1};
constexpr Color kDark{0.5f, 0.1f, 0.08f, 0.95f};
constexpr Color kTruck{0.55f, 0.75f, 1.0f, 0.7f};
constexpr Color kCaption{0.7f, 0.76f, 0.86f, 1};
constexpr float kMark = 12;  // a corner check's square, canvas units
constexpr float kEdge = 3;   // between a mark and the bay's line

// The diagram's size inside the panel, which the layout below gives it.
constexpr Vec2 kDiagramSize{92, 164};

void Show(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

void Put(RectTransform* r, Vec2 at, Vec2 size) {
  if (!r) return;
  r->anchoredPosition = at;
  r->sizeDelta = size;
}

// The hold's seconds left, and what its label shows of them: tenths, rounded as printf's
// "%.1f" rounds.
float SecondsLeft(float hold) {
  return std::max(0.0f, (1 - hold) * ParkingManager::kHoldSeconds);
}
int64_t HoldTenths(float hold) {
  return static_cast<int64_t>(RoundEven(static_cast<double>(SecondsLeft(hold)) * 10));
}

int MarkIndex(const BayCheckMark& c) {
  switch (c.kind) {
    case BayCheckKind::Front:
      return 4;
    case BayCheckKind::Back:
      return 5;
    case BayCheckKind::Area:
      return c.number >= 1 && c.number <= 4 ? c.number - 1 : -1;
  }
  return -1;
}

}  // namespace

void BayReadoutView::LateUpdate() {
  ParkingManager* m = ParkingManager::instance.get();
  // A scene whose manager has no bay (the quarry) or whose truck is yet to come is looked at
  // again now and then, not on every frame.
  const GameTime& clock = time();
  if (m && (watch_.manager.get() != m ||
            (clock.unscaledTime - watchedAt_ >= 1 && (!watch_.truck.get() || !watch_.bay.get()))))
      [[unlikely]] {
    watch_ = WatchBay(scene(), *m);
    watchedAt_ = clock.unscaledTime;
  }
  const bool read = m && ReadBay(watch_, clock.time, reading_);
  // The widgets are this view's alone: each is written when what it shows changes, and an
  // object is shown or hidden again only when that changes or something else has switched an
  // object since this view last looked (the activity epoch moves with every switch).
  const uint64_t epoch = scene().activityEpoch();
  const bool recheck = epoch != epochSeen_;
  if (read != panelShown_ || recheck) {
    Show(panel.get(), read);
    panelShown_ = read;
  }
  if (!read) return;  // the marks and the marker are looked at again once there is a reading
  ShowReading(recheck);
  epochSeen_ = scene().activityEpoch();
}

void BayReadoutView::ShowReading(bool recheck) {
  const BayReadout& r = reading_;
  if (!(r.bayWidth == laidOutFor_[0] && r.bayLength == laidOutFor_[1] && r.line == laidOutFor_[2]))
      [[unlikely]]
    LayOut(r);

  // The marks change only with the checks, which the reading says when they are rewritten.
  if (r.checksStamp != marksFor_ || recheck) [[unlikely]] {
    marksFor_ = r.checksStamp;
    ShowMarks(r, recheck);
  }

  const Vec2 at{r.offset.side * scale_, r.offset.along * scale_};
  // Shown while any of it can reach into the diagram, which cuts off the rest.
  const float reach = std::max(r.truckSize.x, r.truckSize.y) * scale_ / 2;
  const bool inside = r.truckSize.x > 0 && std::fabs(at.x) <= kDiagramSize.x / 2 + reach &&
                      std::fabs(at.y) <= kDiagramSize.y / 2 + reach;
  if (inside != markerShown_ || recheck) {
    if (RectTransform* t = truck.get()) Show(&t->gameObject(), inside);
    markerShown_ = inside;
  }
  if (inside) {
    const Vec2 size{r.truckSize.x * scale_, r.truckSize.y * scale_};
    if (!(at == markerAt_ && size == markerSize_)) {
      Put(truck.get(), at, size);
      markerAt_ = at;
      markerSize_ = size;
    }
    // The diagram's up is the bay's front end; a nose turned right turns clockwise on screen.
    if (r.offset.angle != markAngle_) {
      if (RectTransform* t = truck.get())
        t->gameObject().transform.localRotation = Quat::Euler(0, 0, -r.offset.angle);
      markAngle_ = r.offset.angle;
    }
  }

  if (r.hold != ringShown_) {
    if (Image* i = ring.get()) i->fillAmount = r.hold;
    ringShown_ = r.hold;
  }
  // Each label is written when what it shows changes: formatting them every frame cost more
  // than the rest of the readout together.
  const int64_t holdKey = r.hold >= 1 ? -1 : r.holding ? HoldTenths(r.hold) : -2;
  if (holdKey != shown_[0]) {
    shown_[0] = holdKey;
    WriteHold(r);
  }
  if (const int64_t key = MetresKey(r.offset.side); key != shown_[1]) {
    shown_[1] = key;
    if (Text* t = side.get()) t->text = SideText(r.offset.side);
  }
  if (const int64_t key = MetresKey(r.offset.along); key != shown_[2]) {
    shown_[2] = key;
    if (Text* t = along.get()) t->text = AlongText(r.offset.along);
  }
  if (const int64_t key = AngleKey(r.offset.angle); key != shown_[3]) {
    shown_[3] = key;
    if (Text* t = angle.get()) t->text = AngleText(r.offset.angle);
  }
}

void BayReadoutView::WriteHold(const BayReadout& r) {
  Text* t = holdText.get();
  if (!t) return;
  char buf[16];
  if (r.hold >= 1)
    std::snprintf(buf, sizeof buf, "OK");
  else if (r.holding)
    std::snprintf(buf, sizeof buf, "%.1f", SecondsLeft(r.hold));
  else
    std::snprintf(buf, sizeof buf, "HOLD");
  t->text = buf;
}

void BayReadoutView::ShowMarks(const BayReadout& r, bool recheck) {
  // Each mark is shown or hidden once at most (switching an object costs its whole subtree),
  // and only when a check came or went or turned: the marks are this view's alone.
  unsigned placed = 0, lit = 0;
  for (const BayCheckMark& c : r.checks) {
    int i = MarkIndex(c);
    if (i < 0) continue;
    placed |= 1u << i;
    lit = c.holds ? lit | 1u << i : lit & ~(1u << i);
  }
  if (placed == marksPlaced_ && lit == marksLit_ && !recheck) return;
  marksPlaced_ = placed;
  marksLit_ = lit;
  for (int i = 0; i < 6; ++i) {
    if (placed >> i & 1u) Show(marks[i].lit.get(), lit >> i & 1u);
    if (RectTransform* p = marks[i].place.get()) Show(&p->gameObject(), placed >> i & 1u);
  }
}

void BayReadoutView::LayOut(const BayReadout& r) {
  laidOutFor_[0] = r.bayWidth;
  laidOutFor_[1] = r.bayLength;
  laidOutFor_[2] = r.line;
  const float outerW = r.bayWidth + 2 * r.line, outerL = r.bayLength + 2 * r.line;
  if (!(outerW > 0 && outerL > 0)) {
    scale_ = 0;
    return;
  }
  // The bay as large as the diagram holds it, a little in from its edges.
  scale_ = std::min((kDiagramSize.x - 10) / outerW, (kDiagramSize.y - 10) / outerL);
  const float hx = outerW * scale_ / 2, hz = outerL * scale_ / 2;
  const float t = std::max(2.0f, r.line * scale_);
  Put(lines[0].get(), {-hx + t / 2, 0}, {t, 2 * hz});
  Put(lines[1].get(), {hx - t / 2, 0}, {t, 2 * hz});
  Put(lines[2].get(), {0, hz - t / 2}, {2 * hx, t});
  Put(lines[3].get(), {0, -hz + t / 2}, {2 * hx, t});

  // Each check at the place its sensor has in the bay: the area checks in the corner on the
  // sensor's side of each axis, the front and back checks between the corners of their end.
  const float cornerX = hx - t - kEdge - kMark / 2, endY = hz - t - kEdge - kMark / 2;
  const float endWidth = std::max(8.0f, 2 * (cornerX - kMark / 2 - 3 * kEdge));
  for (const BayCheckMark& c : r.checks) {
    int i = MarkIndex(c);
    if (i < 0) continue;
    float sx = c.at.x < 0 ? -1.0f : 1.0f, sy = c.at.y < 0 ? -1.0f : 1.0f;
    if (c.kind == BayCheckKind::Area)
      Put(marks[i].place.get(), {sx * cornerX, sy * endY}, {kMark, kMark});
    else
      Put(marks[i].place.get(), {0, sy * endY}, {endWidth, kMark * 0.7f});
  }
}

BayReadoutView* BuildBayReadout(Scene& s, Transform& parent, const Place& place) {
  // The view sits on a holder that stays shown, so it can show the panel again.
  GameObject* holder = s.CreateObject("BayReadoutHolder", &parent);
  holder->AddComponent<RectTransform>()->Stretch();
  auto* view = holder->AddComponent<BayReadoutView>();
  GameObject* panel = MakePanel(s, holder->transform, "BayReadout", place, palette::kPanel);
  view->panel = panel;
  Transform& p = panel->transform;

  const Slot inner = Inset(10);
  GameObject* diagram = PanelIn(s, p, "BayDiagram", LeftStrip(inner, kDiagramSize.x), kDiagram);
  view->diagram = diagram->GetComponent<RectTransform>();
  // A truck turned across the bay reaches past the diagram's sides: it is cut off there.
  diagram->AddComponent<RectMask>();
  Transform& d = diagram->transform;
  // Built in drawing order: the painted lines, the truck, then the checks over it.
  for (int i = 0; i < 4; ++i)
    view->lines[i] =
        MakePanel(s, d, "BayDiagramLine" + std::to_string(i), {{0.5f, 0.5f}, {}, {2, 2}}, kLine)
            ->GetComponent<RectTransform>();
  GameObject* truck = MakePanel(s, d, "BayTruck", {{0.5f, 0.5f}, {}, {20, 50}}, kTruck);
  truck->GetComponent<Image>()->sprite = "truck_top";
  truck->SetActive(false);
  view->truck = truck->GetComponent<RectTransform>();
  const char* markNames[] = {"BayCheck1", "BayCheck2",     "BayCheck3",
                             "BayCheck4", "BayCheckFront", "BayCheckBack"};
  for (int i = 0; i < 6; ++i) {
    GameObject* mark = MakePanel(s, d, markNames[i], {{0.5f, 0.5f}, {}, {kMark, kMark}}, kDark);
    GameObject* lit = MakeFullPanel(s, mark->transform, std::string(markNames[i]) + "Lit", kLit);
    lit->SetActive(false);
    view->marks[i] = {mark->GetComponent<RectTransform>(), lit};
  }

  // Beside the diagram: the hold ring on top, the three readings under it.
  const Slot beside = RightOfLeft(inner, kDiagramSize.x, 10);
  const float ringSize = 78;
  GameObject* ring = PanelIn(s, p, "BayHoldRing",
                             CentreIn(TopStrip(beside, ringSize), {ringSize, ringSize}), kLit);
  view->ring = ring->GetComponent<Image>();
  view->ring->sprite = "ring";
  view->ring->fillAmount = 0;
  view->holdText = LabelIn(s, ring->transform, "BayHoldText", "HOLD", Inset(12), 18);
  view->holdText->bold = true;

  std::vector<Slot> rows = Column(BelowTop(beside, ringSize, 6), 3, 2);
  const char* captions[] = {"SIDE", "ALONG", "ANGLE"};
  const char* names[] = {"BaySideText", "BayAlongText", "BayAngleText"};
  Ref<Text>* values[] = {&view->side, &view->along, &view->angle};
  for (size_t i = 0; i < rows.size(); ++i) {
    LabelIn(s, p, std::string(names[i]) + "Caption", captions[i], LeftStrip(rows[i], 62), 15,
            TextAnchor::MiddleLeft, kCaption);
    *values[i] =
        LabelIn(s, p, names[i], "", RightOfLeft(rows[i], 62, 0), 19, TextAnchor::MiddleRight);
  }
  panel->SetActive(false);
  return view;
}

}  // namespace hy
