#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class Camera;
class Canvas;
class CameraManager;
class Image;
class InputSystem;
class ParkingManager;
class RectTransform;
class SmoothFollow;
class Text;
class VehicleController2017;

// Where the arrow to an off-screen point sits: its centre in screen pixels (from the bottom
// left) and its turn, counter-clockwise from pointing straight up.
struct EdgeArrow {
  Vec2 position;
  float degrees = 0;
};
// The arrow for a point the camera projects to `projected` (pixels, z its distance in front),
// held `margin` pixels (sideways, up and down) inside the edge of a `screen`; none while the
// point is on screen.
std::optional<EdgeArrow> EdgeArrowFor(Vec3 projected, Vec2 screen, Vec2 margin);

// What the gear box reads: "R" while reverse is chosen or the truck rolls backward, "N" at a
// standstill, else the forward gear from 1.
std::string GearText(bool reverseChosen, bool rollingBack, float speedMph, int gear);
// The same reading as a number: -1 for "R", 0 for "N", else the gear from 1; and its text.
int GearKey(bool reverseChosen, bool rollingBack, float speedMph, int gear);
std::string GearTextOf(int key);

// Why a failed run failed, as the failure screen says it.
enum class FailReason { None, Hits, Time };

// The driving HUD's live parts: speed, gear and reverse, the filling hit row with its flash and
// shake, the failure screen's reason, the camera's name and the arrow to the bay. It only shows
// what the level manager, the truck and the cameras already decide.
class ParkingHudView : public Component {
 public:
  Ref<Text> speed;
  Ref<Text> gear;
  Ref<Image> gearBox;
  Ref<GameObject> reverseBadge;
  Ref<GameObject> hits[4];       // the row filled for 1 to 4 hits (the manager shows 1 to 3)
  Ref<RectTransform> hitsPanel;  // shaken on a hit
  Ref<Image> hitFlash;
  Ref<GameObject> failedMenu;
  Ref<Text> failReason;
  Ref<GameObject> moreTime;  // the "+5 MIN" button, offered for a time-out only
  Ref<GameObject> failHint;  // in its place after hits
  Ref<Text> viewName;        // the camera's name, always shown
  Ref<Text> viewBanner;      // the camera's name, big for a moment after a change
  std::vector<std::string> viewNames;
  Ref<RectTransform> bayArrow;  // a child of the canvas root, anchored at its bottom left
  Ref<CameraManager> cameras;
  Ref<InputSystem> inputs;

  static constexpr float kFlashSeconds = 0.45f;
  static constexpr float kShakeSeconds = 0.4f;
  static constexpr float kBannerSeconds = 1.6f;

  void Start() override;
  void LateUpdate() override;

  FailReason reason() const { return reason_; }

 private:
  void ShowTruck();
  void ShowHits(ParkingManager* manager);
  void ShowFailure(ParkingManager* manager);
  void ShowView();
  void ShowBayArrow(ParkingManager* manager);
  // Shows or hides `o` unless it was last left that way (`shown`: -1 never, else the switch)
  // and nothing has been switched since.
  void Switch(Ref<GameObject>& o, bool on, signed char& shown);

  Ref<VehicleController2017> truck_;
  Ref<ParkingManager> manager_;
  Ref<SmoothFollow> chase_;
  Ref<Canvas> canvas_;
  KeptPose bayAt_;  // the bay's place, which stands still while the truck drives
  // Everything the arrow is worked out from: while none of it changes (a window's chase camera
  // moves every frame; a headless game's stands still), the arrow stays as it was placed.
  struct ArrowInputs {
    const RectTransform* widget = nullptr;
    const Camera* camera = nullptr;
    uint64_t cameraStamp = 0;
    float fieldOfView = 0, aspect = 0;  // the aspect set, else the screen's
    const Transform* bay = nullptr;
    uint64_t bayStamp = 0;
    Vec2 screen;
    const Canvas* canvas = nullptr;
    Vec2 referenceResolution;
    bool scaleWithScreen = false;
    float matchWidthOrHeight = 0;
    bool operator==(const ArrowInputs&) const = default;
  };
  std::optional<ArrowInputs> arrowFor_;
  std::optional<EdgeArrow> arrow_;  // as placed for arrowFor_
  int hitsSeen_ = 0;
  float hitAt_ = -100;
  int viewShown_ = -1;
  bool keysShown_ = false;
  int speedShown_ = std::numeric_limits<int>::min();
  int gearKey_ = std::numeric_limits<int>::min();  // the gear gearText_ was made for
  std::string gearText_;
  // As last written: the gear box's colour (reversing or not), the reverse badge's and the
  // arrow's switches (-1 before the first), whether the failure screen was seen hidden and the
  // view banner faded out; the activity epoch they were written at, and whether it has moved.
  signed char boxReverse_ = -1, badgeShown_ = -1, arrowShown_ = -1;
  bool failedHidden_ = false, bannerSettled_ = false;
  uint64_t epochSeen_ = 0;
  bool recheck_ = true;
  bool settled_ = false;  // the flash and the shake have run out and been written so
  float viewAt_ = -100;
  Vec2 hitsHome_;
  FailReason reason_ = FailReason::None;
};

}  // namespace hy
