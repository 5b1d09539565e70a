#include "scenes/parking_hud_view.h"

#include <cmath>

#include "parking/parking_manager.h"
#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "vehicle/camera_manager.h"
#include "vehicle/input_system.h"
#include "vehicle/smooth_follow.h"
#include "vehicle/vehicle_controller.h"

namespace hy {

namespace {
constexpr Color kGearForward{0.2f, 0.24f, 0.3f, 1};
constexpr Color kGearReverse{0.86f, 0.12f, 0.1f, 1};
constexpr float kRollingBackMph = 1;

void SetText(Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}
void Show(Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get())
    if (g->activeSelf() != on) g->SetActive(on);
}
bool Shown(const Ref<GameObject>& o) {
  const GameObject* g = o.get();
  return g && g->activeInHierarchy();
}
}  // namespace

std::optional<EdgeArrow> EdgeArrowFor(Vec3 projected, Vec2 screen, Vec2 margin) {
  const float halfW = screen.x / 2 - margin.x, halfH = screen.y / 2 - margin.y;
  if (halfW <= 0 || halfH <= 0) return std::nullopt;
  const Vec2 centre{screen.x / 2, screen.y / 2};
  Vec2 d{projected.x - centre.x, projected.y - centre.y};
  if (projected.z > 0 && std::fabs(d.x) <= halfW && std::fabs(d.y) <= halfH) return std::nullopt;
  // Behind the camera the projection comes out mirrored through the centre.
  if (projected.z <= 0) d = {-d.x, -d.y};
  if (std::fabs(d.x) < 1e-3f && std::fabs(d.y) < 1e-3f) d = {0, -1};  // straight behind
  float t = std::min(std::fabs(d.x) > 1e-6f ? halfW / std::fabs(d.x) : INFINITY,
                     std::fabs(d.y) > 1e-6f ? halfH / std::fabs(d.y) : INFINITY);
  EdgeArrow a;
  a.position = {centre.x + d.x * t, centre.y + d.y * t};
  a.degrees = std::atan2(-d.x, d.y) * kRad2Deg;
  return a;
}

int GearKey(bool reverseChosen, bool rollingBack, float speedMph, int gear) {
  if (reverseChosen || rollingBack) return -1;
  if (speedMph < 0.5f) return 0;
  return std::max(0, gear) + 1;
}

std::string GearTextOf(int key) {
  return key < 0 ? "R" : key == 0 ? "N" : std::to_string(key);
}

std::string GearText(bool reverseChosen, bool rollingBack, float speedMph, int gear) {
  return GearTextOf(GearKey(reverseChosen, rollingBack, speedMph, gear));
}

void ParkingHudView::Start() {
  if (RectTransform* r = hitsPanel.get()) hitsHome_ = r->anchoredPosition;
}

void ParkingHudView::LateUpdate() {
  if (!manager_.get() && reason_ == FailReason::None) manager_ = ParkingManager::instance.get();
  ParkingManager* m = manager_.get();
  // The HUD's widgets are its own: an object it switches is looked at again only when the
  // switch it wants changes, or once anything has switched an object since it last looked.
  const uint64_t epoch = scene().activityEpoch();
  recheck_ = epoch != epochSeen_;
  ShowTruck();
  ShowHits(m);
  ShowFailure(m);
  ShowView();
  ShowBayArrow(m);
  epochSeen_ = scene().activityEpoch();
}

void ParkingHudView::Switch(Ref<GameObject>& o, bool on, signed char& shown) {
  if (shown == static_cast<signed char>(on) && !recheck_) return;
  Show(o, on);
  shown = static_cast<signed char>(on);
}

void ParkingHudView::ShowTruck() {
  if (!truck_.get()) truck_ = scene().FindObjectOfType<VehicleController2017>();
  VehicleController2017* t = truck_.get();
  if (!t) return;
  InputSystem* in = inputs.get();
  bool chosen = in && in->reversing;
  bool rollingBack = t->reversing && t->currentSpeed > kRollingBackMph;
  const int mph = static_cast<int>(std::lround(t->currentSpeed));
  if (mph != speedShown_) {
    if (Text* label = speed.get()) label->text = std::to_string(mph);
    speedShown_ = mph;
  }
  // The gear's text is made again only when the gear shown changes, not on every frame.
  const int key = GearKey(chosen, rollingBack, t->currentSpeed, t->currentGear);
  if (key != gearKey_) {
    gearKey_ = key;
    gearText_ = GearTextOf(key);
  }
  if (Text* label = gear.get(); label && label->text != gearText_) label->text = gearText_;
  const bool reverse = key < 0;
  if (static_cast<signed char>(reverse) != boxReverse_) {
    if (Image* box = gearBox.get()) box->color = reverse ? kGearReverse : kGearForward;
    boxReverse_ = static_cast<signed char>(reverse);
  }
  Switch(reverseBadge, reverse, badgeShown_);
}

void ParkingHudView::ShowHits(ParkingManager* m) {
  // The manager is gone once a fourth hit has failed the level.
  int count = m ? m->CollisionCount : (reason_ == FailReason::Hits ? 4 : hitsSeen_);
  if (m && m->CollisionCount >= 4) count = 4;
  const float now = time().time;
  if (count > hitsSeen_) {
    hitAt_ = now;
    settled_ = false;
    if (!chase_.get())
      if (GameObject* cam = scene().FindWithTag("MainCamera"))
        chase_ = cam->GetComponent<SmoothFollow>();
    if (SmoothFollow* f = chase_.get()) f->Shake(kShakeSeconds);
  }
  hitsSeen_ = count;
  if (count >= 4)
    for (int i = 0; i < 4; ++i)
      Show(hits[i], i == 3);

  const float since = now - hitAt_;
  // Once the flash and the shake have run out and their last frame is written, there is
  // nothing to write until the next hit.
  const bool over = !(since >= 0 && since < std::max(kFlashSeconds, kShakeSeconds));
  if (over && settled_) return;
  settled_ = over;
  if (Image* flash = hitFlash.get()) {
    float k = since >= 0 && since < kFlashSeconds ? 1 - since / kFlashSeconds : 0;
    flash->color.a = 0.45f * k;
    if (flash->gameObject().activeSelf() != (k > 0)) flash->gameObject().SetActive(k > 0);
  }
  if (RectTransform* r = hitsPanel.get()) {
    float k = since >= 0 && since < kShakeSeconds ? 1 - since / kShakeSeconds : 0;
    r->anchoredPosition =
        hitsHome_ + Vec2{std::sin(since * 70) * 9 * k, std::cos(since * 55) * 4 * k};
  }
}

void ParkingHudView::ShowFailure(ParkingManager* m) {
  // The failure screen comes and goes by a switch: while none has been made since it was last
  // seen hidden, it still is.
  if (failedHidden_ && !recheck_) return;
  failedHidden_ = !Shown(failedMenu);
  if (failedHidden_) {
    // Closed by "+5 MIN": the run goes on, and a later failure says its own reason.
    if (reason_ == FailReason::Time) reason_ = FailReason::None;
    return;
  }
  if (reason_ == FailReason::None)
    reason_ = m && m->timedOut() && m->CollisionCount < 4 ? FailReason::Time : FailReason::Hits;
  if (reason_ == FailReason::Time)
    SetText(failReason, "OUT OF TIME\nThe clock ran out before the truck was parked.");
  else
    SetText(failReason, "TOO MANY HITS\nThe fourth hit ends the level.");
  Show(moreTime, reason_ == FailReason::Time);
  Show(failHint, reason_ == FailReason::Hits);
}

void ParkingHudView::ShowView() {
  CameraManager* cams = cameras.get();
  if (!cams) return;
  int id = cams->CameraID;
  const float now = time().unscaledTime;
  InputSystem* in = inputs.get();
  bool keys = !in || in->controllType == InputType::Keyboard;
  // The names are written when the view or the controls change (or a label was emptied).
  if (id != viewShown_ || keys != keysShown_) {
    std::string name = id >= 0 && id < static_cast<int>(viewNames.size())
                           ? viewNames[static_cast<size_t>(id)]
                           : "VIEW " + std::to_string(id + 1);
    SetText(viewName, name + (keys ? "  [C]" : ""));
    SetText(viewBanner, name);
    keysShown_ = keys;
  }
  if (id != viewShown_) {
    // The first view is named in the corner only; a change is announced.
    if (viewShown_ >= 0) viewAt_ = now;
    viewShown_ = id;
    bannerSettled_ = false;
  }
  // Once the banner has faded out and been written so, there is nothing to write until the
  // next change of view.
  if (bannerSettled_ && !recheck_) return;
  if (Text* banner = viewBanner.get()) {
    float since = now - viewAt_;
    bool on = since >= 0 && since < kBannerSeconds;
    if (banner->gameObject().activeSelf() != on) banner->gameObject().SetActive(on);
    banner->color.a = on ? std::min(1.0f, (kBannerSeconds - since) * 3) : 0;
    bannerSettled_ = !on;
  }
}

void ParkingHudView::ShowBayArrow(ParkingManager* m) {
  RectTransform* arrow = bayArrow.get();
  if (!arrow) return;
  MeshRenderer* bay = m ? m->ParkRenderer.get() : nullptr;
  // The view the player steps through, not a mirror or another inset that is also on.
  Camera* cam = nullptr;
  if (CameraManager* cams = cameras.get())
    if (cams->CameraID >= 0 && cams->CameraID < static_cast<int>(cams->Cams.size()))
      cam = cams->Cams[static_cast<size_t>(cams->CameraID)].get();
  if (!cam || !cam->enabled()) cam = MainCamera(scene());
  std::optional<EdgeArrow> a;
  const ScreenResolution& res = game().render().resolution;
  Vec2 screen{static_cast<float>(res.width), static_cast<float>(res.height)};
  // The run has to be on: no arrow over a result screen.
  bool running = m && !m->FinisheD() && reason_ == FailReason::None;
  if (bay && cam && running && screen.x > 0 && screen.y > 0) {
    // The outermost canvas above the arrow sets its scale; found once, not by a walk a frame.
    if (!canvas_)
      for (Transform* t = &arrow->gameObject().transform; t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) canvas_ = c;
    const Canvas* canvas = canvas_.get();
    const Transform& bayAt = bay->gameObject().transform;
    ArrowInputs inputs{arrow,
                       cam,
                       cam->transform().worldStamp(),
                       cam->fieldOfView,
                       cam->aspect(),
                       &bayAt,
                       bayAt.worldStamp(),
                       screen,
                       canvas,
                       canvas ? canvas->referenceResolution : Vec2{},
                       canvas && canvas->scaleWithScreen,
                       canvas ? canvas->matchWidthOrHeight : 0.0f};
    if (arrowFor_ != inputs) {
      float scale = canvas ? canvas->ScaleFactor(screen) : 1.0f;
      arrow_ = EdgeArrowFor(cam->WorldToScreenPoint(bayAt_.position(bayAt), screen), screen,
                            Vec2{70, 140} * scale);
      if (arrow_) {
        arrow->anchoredPosition = {arrow_->position.x / scale, arrow_->position.y / scale};
        arrow->gameObject().transform.localRotation = Quat::Euler(0, 0, arrow_->degrees);
      }
      arrowFor_ = inputs;
    }
    a = arrow_;
  } else {
    arrowFor_.reset();
  }
  if (static_cast<signed char>(a.has_value()) != arrowShown_ || recheck_) {
    if (arrow->gameObject().activeSelf() != a.has_value())
      arrow->gameObject().SetActive(a.has_value());
    arrowShown_ = static_cast<signed char>(a.has_value());
  }
}

}  // namespace hy
