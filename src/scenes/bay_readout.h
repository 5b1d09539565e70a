#pragma once

#include <cstdint>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class BoxCollider;
class ParkingManager;
class ParkingTrigger;
class Scene;
class TriggerFrontBack;

// The bay's painted outline, kept on the bay's object (the parent of its six sensors) for what
// draws the bay elsewhere, such as the HUD's diagram: the size inside the lines, in metres, and
// the lines' width.
class BayOutline : public Component {
 public:
  float width = 0, length = 0, line = 0;
};

// Where a truck stands in a bay, in the bay's own terms: "right" is the right of a truck parked
// in it, "along" runs toward the bay's front end, the way the parked truck faces.
struct BayOffset {
  float side = 0;   // metres the truck's centre stands right (+) or left (−) of the bay's centre
  float along = 0;  // metres toward the front end (+) or the rear end (−)
  float angle = 0;  // degrees the nose is turned from the bay's way, clockwise seen from above
                    // (+: to the right), in (−180, 180]
};
BayOffset OffsetInBay(Vec3 bayPosition, Quat bayRotation, Vec3 truckPosition, Quat truckRotation);

enum class BayCheckKind { Area, Front, Back };

// One of the bay's six checks where its sensor stands: `at` its middle and `size` its footprint
// in the bay's own space (x to the right, y toward the front end, metres), `holds` what the
// level manager has for it.
struct BayCheckMark {
  BayCheckKind kind = BayCheckKind::Area;
  int number = 0;  // an area sensor's tNum, 1 to 4
  Vec2 at, size;
  bool holds = false;
};

// Everything the HUD's bay readout shows.
struct BayReadout {
  BayOffset offset;
  Vec2 truckSize;  // the truck's footprint: width, length (0 when its body was not found)
  float bayWidth = 0, bayLength = 0, line = 0;
  std::vector<BayCheckMark> checks;  // the four area checks by tNum, then front, then back
  bool holding = false;              // all six hold and the hold is running
  float hold = 0;                    // share of the four-second hold done, 0 to 1

  // Kept from the reading before: the offset is worked out again only once the bay or the truck
  // has moved (their transforms' world stamps say so), or another bay or truck is watched.
  struct Kept {
    const Transform* bay = nullptr;
    const Transform* truck = nullptr;
    uint64_t bayStamp = 0, truckStamp = 0;
    // The bay's pose at bayStamp: the bay stands still while the truck moves.
    Vec3 bayPosition;
    Quat bayRotation;
    // The watch whose places `checks` holds: they are copied again only for another watch.
    uint64_t watch = ~uint64_t{0};
    unsigned held = ~0u;  // the manager's six checks as `checks` shows them, a bit each
  } kept;
  // Moves on whenever `checks` is written (another watch, or a check that came or went), so a
  // view can leave its marks as they are while it stays.
  uint64_t checksStamp = 0;
};

// The parts of the shown level the readout reads, found once: the manager, the bay with its
// outline and six sensors, and the truck with its body.
struct BayWatch {
  Ref<ParkingManager> manager;
  Ref<BayOutline> bay;
  std::vector<Ref<ParkingTrigger>> areas;
  std::vector<Ref<TriggerFrontBack>> ends;
  Ref<GameObject> truck;
  Ref<BoxCollider> truckBody;
  // Each sensor's place in the bay, read once: the sensors never move within their bay.
  std::vector<BayCheckMark> places;
  uint64_t id = 0;  // each watch WatchBay makes has its own
};
// The bay whose sensors report to `manager`, and the truck tagged "Player".
BayWatch WatchBay(const Scene& scene, ParkingManager& manager);

// The readout at game time `now`; none while a part is missing (no level, no truck).
std::optional<BayReadout> ReadBay(const BayWatch& watch, float now);
// The same into `into`, which keeps its room for the checks from one frame to the next; false
// (and `into` as it was) while a part is missing.
bool ReadBay(const BayWatch& watch, float now, BayReadout& into);

// The readout's texts: how far the truck is off to the side or along the bay, an arrow the way
// it is off as the diagram draws it (the front end up), and its angle with the way it is turned.
std::string SideText(float metres);
std::string AlongText(float metres);
std::string AngleText(float degrees);
// What those texts show of a reading, as a number: two readings with the same key read the
// same, so a label is written again only when its key changes, not on every frame the truck
// moves by less than the text shows.
int64_t MetresKey(float metres);
int64_t AngleKey(float degrees);

// Whole numbers as printf and nearbyint round them (to nearest, ties to even), for 0 <= x <
// 2^51: adding 2^52 leaves no bits for a fraction. No call into the maths library on every
// frame's reading.
inline double RoundEven(double x) {
  constexpr double k = 4503599627370496.0;
  return (x + k) - k;
}

}  // namespace hy
