#include "scenes/bay_readout.h"

#include <cmath>

#include "parking/parking_manager.h"
#include "parking/parking_sensors.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "scenes/truck_template.h"

namespace hy {

namespace {

// Under this, a reading shows as none: a player cannot place a truck finer.
constexpr float kNoMetres = 0.05f;

// Half away from zero, as lround, for 0 <= x < 2^24: a float plus a half is exact in a double.
int RoundHalfUp(float x) {
  return static_cast<int>(static_cast<double>(x) + 0.5);
}

Vec2 Footprint(const BoxCollider& box) {
  Vec3 s = Scale(box.size, box.gameObject().transform.lossyScale());
  return {std::fabs(s.x), std::fabs(s.z)};
}

bool AreaCheck(const ParkingManager& m, int tNum) {
  switch (tNum) {
    case 1:
      return m.t0;
    case 2:
      return m.t1;
    case 3:
      return m.t2;
    case 4:
      return m.t3;
    default:
      return false;
  }
}

std::string Metres(float metres, const char* towardPlus, const char* towardMinus) {
  float a = std::fabs(metres);
  if (!(a >= kNoMetres)) return "0.0 m";  // NaN reads as none too
  // Whole metres, or tenths, rounded as printf's "%.0f" and "%.1f" round (ties to even; a float
  // times ten is exact in a double), without a trip through printf on every change.
  std::string text;
  if (a >= 99.5f) {
    text = "99+";
  } else if (a >= 9.95f) {
    text = std::to_string(static_cast<long>(RoundEven(static_cast<double>(a))));
  } else {
    const long tenths = static_cast<long>(RoundEven(static_cast<double>(a) * 10));
    text = std::to_string(tenths / 10);
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
  }
  return text + " m " + (metres > 0 ? towardPlus : towardMinus);
}

}  // namespace

BayOffset OffsetInBay(Vec3 bayPosition, Quat bayRotation, Vec3 truckPosition, Quat truckRotation) {
  Quat toBay = bayRotation.inverse();
  Vec3 d = toBay * (truckPosition - bayPosition);
  Vec3 nose = toBay * (truckRotation * Vec3::forward());
  BayOffset o;
  o.side = d.x;
  o.along = d.z;
  // Pointing straight up or down the nose has no heading: call it square.
  o.angle =
      std::fabs(nose.x) + std::fabs(nose.z) > 1e-6f ? std::atan2(nose.x, nose.z) * kRad2Deg : 0.0f;
  if (o.angle <= -180) o.angle += 360;
  return o;
}

namespace {

// Where a sensor's collider stands in the bay whose transform is `frame`.
BayCheckMark PlaceOf(const Transform& frame, const Collider* c, BayCheckKind kind, int number) {
  BayCheckMark k;
  k.kind = kind;
  k.number = number;
  if (c) {
    const Transform& t = c->gameObject().transform;
    const auto* box = dynamic_cast<const BoxCollider*>(c);
    Vec3 at = frame.InverseTransformPoint(box ? t.TransformPoint(box->center) : t.position());
    k.at = {at.x, at.z};
    if (box) k.size = Footprint(*box);
  }
  return k;
}

}  // namespace

BayWatch WatchBay(const Scene& scene, ParkingManager& manager) {
  BayWatch w;
  static uint64_t lastId = 0;
  w.id = ++lastId;
  w.manager = &manager;
  for (ParkingTrigger* area : scene.FindObjectsOfType<ParkingTrigger>())
    if (area->tManager.get() == &manager) {
      w.areas.push_back(area);
      if (!w.bay.get())
        if (Transform* bay = area->gameObject().transform.parent())
          w.bay = bay->gameObject().GetComponent<BayOutline>();
    }
  for (TriggerFrontBack* end : scene.FindObjectsOfType<TriggerFrontBack>())
    if (end->manager.get() == &manager) w.ends.push_back(end);
  if (GameObject* truck = scene.FindWithTag("Player")) {
    w.truck = truck;
    if (Transform* body = truck->transform.Find(truck_parts::kBody))
      w.truckBody = body->gameObject().GetComponent<BoxCollider>();
  }
  if (const BayOutline* bay = w.bay.get()) {
    const Transform& frame = bay->gameObject().transform;
    for (int tNum = 1; tNum <= 4; ++tNum)
      for (const Ref<ParkingTrigger>& a : w.areas)
        if (const ParkingTrigger* area = a.get(); area && area->tNum == tNum)
          w.places.push_back(PlaceOf(frame, area->gameObject().GetComponent<Collider>(),
                                     BayCheckKind::Area, tNum));
    for (TriggerType type : {TriggerType::Front, TriggerType::Back})
      for (const Ref<TriggerFrontBack>& e : w.ends)
        if (const TriggerFrontBack* end = e.get(); end && end->triggerType == type)
          w.places.push_back(
              PlaceOf(frame, end->gameObject().GetComponent<Collider>(),
                      type == TriggerType::Front ? BayCheckKind::Front : BayCheckKind::Back, 0));
  }
  return w;
}

std::optional<BayReadout> ReadBay(const BayWatch& w, float now) {
  BayReadout r;
  if (!ReadBay(w, now, r)) return std::nullopt;
  return r;
}

bool ReadBay(const BayWatch& w, float now, BayReadout& r) {
  const ParkingManager* m = w.manager.get();
  const BayOutline* bay = w.bay.get();
  const GameObject* truck = w.truck.get();
  if (!m || !bay || !truck) return false;
  const Transform& frame = bay->gameObject().transform;
  r.truckSize = {};
  r.holding = false;
  r.hold = 0;
  const Transform& truckAt = truck->transform;
  const uint64_t bayStamp = frame.worldStamp(), truckStamp = truckAt.worldStamp();
  BayReadout::Kept& k = r.kept;
  if (k.bay != &frame || k.bayStamp != bayStamp) [[unlikely]] {
    k.bayPosition = frame.position();
    k.bayRotation = frame.rotation();
    k.bay = &frame;
    k.bayStamp = bayStamp;
    k.truck = nullptr;
  }
  if (k.truck != &truckAt || k.truckStamp != truckStamp) {
    r.offset = OffsetInBay(k.bayPosition, k.bayRotation, truckAt.position(), truckAt.rotation());
    k.truck = &truckAt;
    k.truckStamp = truckStamp;
  }
  if (const BoxCollider* body = w.truckBody.get()) r.truckSize = Footprint(*body);
  r.bayWidth = bay->width;
  r.bayLength = bay->length;
  r.line = bay->line;

  // Each sensor where it stands, with what the manager holds for it: written again only for
  // another watch or once a check has come or gone.
  const unsigned held = (m->t0 ? 1u : 0u) | (m->t1 ? 2u : 0u) | (m->t2 ? 4u : 0u) |
                        (m->t3 ? 8u : 0u) | (m->tFront ? 16u : 0u) | (m->tBack ? 32u : 0u);
  if (k.watch != w.id || r.checks.size() != w.places.size()) [[unlikely]] {
    r.checks = w.places;
    k.watch = w.id;
    k.held = ~0u;
  }
  if (held != k.held) {
    k.held = held;
    ++r.checksStamp;
    for (BayCheckMark& c : r.checks)
      c.holds = c.kind == BayCheckKind::Area    ? AreaCheck(*m, c.number)
                : c.kind == BayCheckKind::Front ? m->tFront
                                                : m->tBack;
  }

  // The manager's own hold: it runs while it says the bay is held, and is whole once done.
  if (m->FinisheD()) {
    r.hold = 1;
  } else if (m->isFinish()) {
    r.holding = true;
    float left = m->holdEndsAt() - now;
    r.hold = std::clamp(1 - left / ParkingManager::kHoldSeconds, 0.0f, 1.0f);
  }
  return true;
}

std::string SideText(float metres) {
  return Metres(metres, "→", "←");
}

std::string AlongText(float metres) {
  return Metres(metres, "↑", "↓");
}

// printf rounds the exact value to nearest, ties to even, as nearbyint does; a float times ten
// is exact in a double, so the tenth it shows is this one.
int64_t MetresKey(float metres) {
  float a = std::fabs(metres);
  if (!(a >= kNoMetres)) return 0;
  const int64_t way = metres > 0 ? 1 : 2;
  if (a >= 99.5f) return (int64_t{1} << 40) | way;
  if (a >= 9.95f)
    return (int64_t{2} << 40) | (static_cast<int64_t>(RoundEven(static_cast<double>(a))) << 2) |
           way;
  return (int64_t{3} << 40) | (static_cast<int64_t>(RoundEven(static_cast<double>(a) * 10)) << 2) |
         way;
}

namespace {
// An angle in [−180, 180]. A reading is one already (the remainder leaves those as they are,
// ties going to the even quotient, 0), so only an angle from elsewhere pays for the division.
float Turn(float degrees) {
  return std::fabs(degrees) <= 180 ? degrees : std::remainder(degrees, 360.0f);
}
}  // namespace

int64_t AngleKey(float degrees) {
  if (!std::isfinite(degrees)) return 0;
  const float turn = Turn(degrees);
  int whole = RoundHalfUp(std::fabs(turn));
  if (whole == 0) return 0;
  if (whole == 180) return 180 << 2;
  return (whole << 2) | (turn > 0 ? 1 : 2);
}

std::string AngleText(float degrees) {
  if (!std::isfinite(degrees)) return "0°";
  const float turn = Turn(degrees);
  int whole = RoundHalfUp(std::fabs(turn));
  if (whole == 0) return "0°";
  if (whole == 180) return "180°";
  return std::to_string(whole) + "° " + (turn > 0 ? "R" : "L");
}

}  // namespace hy
