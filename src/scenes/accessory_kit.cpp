#include "scenes/accessory_kit.h"

#include <array>
#include <cmath>
#include <string>

#include "garage/t_shop.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/model_picture.h"
#include "scenes/world_kit.h"

namespace hy {

namespace {

// The accessory palette: item colours cycle through it, so neighbouring items differ.
constexpr std::array<Color, 11> kTints = {{{0.78f, 0.79f, 0.82f, 1},
                                           {0.85f, 0.68f, 0.2f, 1},
                                           {0.08f, 0.08f, 0.09f, 1},
                                           {0.8f, 0.1f, 0.08f, 1},
                                           {0.12f, 0.32f, 0.85f, 1},
                                           {0.95f, 0.95f, 0.95f, 1},
                                           {0.6f, 0.38f, 0.2f, 1},
                                           {0.1f, 0.62f, 0.28f, 1},
                                           {0.98f, 0.5f, 0.08f, 1},
                                           {0.5f, 0.2f, 0.62f, 1},
                                           {0.35f, 0.36f, 0.4f, 1}}};

Color Tint(int i) {
  return kTints[static_cast<size_t>(i) % kTints.size()];
}

// The shape of the truck the accessories sit on, from the same numbers its template uses.
struct Frame {
  float w, len, r, top, frameTop, cabLen, cabTop, cabMidZ, cabBackZ, boxLen, boxMidZ, boxMidY,
      boxHeight;
  explicit Frame(const TruckSpec& s) {
    w = s.size.x;
    len = s.size.z;
    r = s.wheelRadius;
    top = s.size.y - r;
    frameTop = 0.45f;
    cabLen = 2.3f;
    cabTop = frameTop + (top - frameTop) * 0.9f;
    cabMidZ = len / 2 - cabLen / 2;
    cabBackZ = len / 2 - cabLen;
    boxLen = len - cabLen - 0.4f;
    boxMidZ = -len / 2 + boxLen / 2;
    boxHeight = top - frameTop;
    boxMidY = frameTop + boxHeight / 2;
  }
};

// One mesh of an item, in the item's own frame: a wheel's hub for rims and tyres, the middle of
// a load-box side for stickers, the item's mount point for the others. The truck and the shop's
// picture are both made from these, so the picture shows what the truck wears.
struct ItemPart {
  const char* name;
  std::shared_ptr<Mesh> mesh;
  Color color;
  Vec3 at;
  Quat rot = {};
  bool glow = false;
};

std::vector<ItemPart> RimParts(const Frame& f, int item) {
  const float r = f.r;
  std::vector<ItemPart> out;
  out.push_back({"RimDisc",
                 MakeCylinder(r * (0.56f + 0.01f * (item % 4)), 0.46f, 16, Axis::X),
                 Tint(item),
                 {}});
  int spokes = item % 3 == 0 ? 0 : (item % 3 == 1 ? 4 : 6);
  for (int sp = 0; sp < spokes; ++sp)
    out.push_back({"RimSpoke",
                   MakeBox({0.47f, r * 1.05f, 0.07f}),
                   Tint(item + 5),
                   {},
                   Quat::Euler(180.0f / static_cast<float>(spokes) * sp, 0, 0)});
  if (spokes == 6)
    out.push_back({"RimCap", MakeCylinder(r * 0.18f, 0.48f, 10, Axis::X), Tint(item + 2), {}});
  return out;
}

// Item 0 is the plain tyre, which is the wheel itself.
std::vector<ItemPart> TyreParts(const Frame& f, int item) {
  const float r = f.r;
  std::vector<ItemPart> out;
  if (item == 0) return out;
  out.push_back({"TyreBand", MakeCylinder(r * 0.8f, 0.43f, 18, Axis::X), Tint(item), {}});
  if (item % 2 == 0)
    out.push_back(
        {"TyreTread", MakeCylinder(r * 1.03f, 0.34f, 18, Axis::X), {0.1f, 0.1f, 0.11f, 1}, {}});
  return out;
}

// Item 0 is the bare box.
std::vector<ItemPart> StickerParts(const Frame& f, int item) {
  std::vector<ItemPart> out;
  if (item == 0) return out;
  int stripes = 1 + item % 3;
  float h = f.boxHeight * (item % 2 == 0 ? 0.3f : 0.12f);
  for (int st = 0; st < stripes; ++st) {
    float y = (static_cast<float>(st) - (stripes - 1) / 2.0f) * (h + 0.12f);
    out.push_back(
        {"StickerStripe", MakeBox({0.02f, h, f.boxLen * 0.85f}), Tint(item + st), {0, y, 0}});
  }
  return out;
}

// Trumpets of growing count and length.
std::vector<ItemPart> HornParts(const Frame&, int item) {
  std::vector<ItemPart> out;
  int trumpets = 1 + item % 3;
  for (int t = 0; t < trumpets; ++t) {
    float len = 0.35f + 0.12f * static_cast<float>(t + item % 2);
    float x = (static_cast<float>(t) - (trumpets - 1) / 2.0f) * 0.22f;
    out.push_back(
        {"HornTrumpet", MakeCylinder(0.06f + 0.01f * t, len, 10, Axis::Z), Tint(item), {x, 0, 0}});
  }
  return out;
}

// Item 0 is none; the others are bull bars of growing height.
std::vector<ItemPart> GuardParts(const Frame& f, int item) {
  std::vector<ItemPart> out;
  if (item == 0) return out;
  float height = 0.5f + 0.08f * static_cast<float>(item);
  int bars = 1 + item % 3;
  for (int b = 0; b < bars; ++b)
    out.push_back(
        {"GuardBar",
         MakeBox({f.w * 0.85f, 0.08f, 0.08f}),
         Tint(item),
         {0, 0.2f + height * static_cast<float>(b + 1) / static_cast<float>(bars + 1), 0}});
  for (float x : {-f.w * 0.35f, f.w * 0.35f})
    out.push_back(
        {"GuardPost", MakeCylinder(0.05f, height, 8), Tint(item), {x, 0.2f + height / 2, 0}});
  return out;
}

// Item 0 is none; then light bars, beacons, deflectors and racks.
std::vector<ItemPart> RoofParts(const Frame& f, int item) {
  std::vector<ItemPart> out;
  if (item == 0) return out;
  switch (item % 4) {
    case 1:  // a light bar
      out.push_back({"RoofBar",
                     MakeBox({f.w * 0.8f, 0.1f, 0.2f}),
                     Tint(item + 2),
                     {0, 0.1f, f.cabLen * 0.35f}});
      for (int l = 0; l < 2 + item / 4; ++l)
        out.push_back({"RoofLamp",
                       MakeCylinder(0.07f, 0.08f, 10, Axis::Z),
                       {1, 0.95f, 0.7f, 1},
                       {-f.w * 0.3f + 0.2f * l, 0.1f, f.cabLen * 0.35f + 0.12f},
                       {},
                       true});
      break;
    case 2:  // beacons
      for (float x : {-f.w * 0.3f, f.w * 0.3f})
        out.push_back(
            {"RoofBeacon", MakeCylinder(0.1f, 0.16f, 12), Tint(item + 8), {x, 0.1f, 0}, {}, true});
      break;
    case 3:  // a wind deflector
      out.push_back({"RoofDeflector",
                     MakeWedge({f.w * 0.9f, 0.35f + 0.05f * item, f.cabLen * 0.8f}),
                     Tint(item),
                     {0, 0.2f, 0},
                     Quat::Euler(0, 180, 0)});
      break;
    default:  // a roof rack
      out.push_back(
          {"RoofRack", MakeBox({f.w * 0.75f, 0.05f, f.cabLen * 0.6f}), Tint(item), {0, 0.15f, 0}});
      for (float x : {-f.w * 0.35f, f.w * 0.35f})
        out.push_back({"RoofRackRail",
                       MakeBox({0.05f, 0.12f, f.cabLen * 0.6f}),
                       Tint(item + 1),
                       {x, 0.2f, 0}});
      break;
  }
  return out;
}

// One stack or two, taller and capped as the items go up.
std::vector<ItemPart> ExhaustParts(const Frame& f, int item) {
  std::vector<ItemPart> out;
  float height = (f.cabTop - f.frameTop) * (0.8f + 0.05f * static_cast<float>(item));
  std::vector<float> sides = item % 2 == 0 ? std::vector<float>{1} : std::vector<float>{-1, 1};
  for (float side : sides) {
    float x = side * (f.w / 2 - 0.18f);
    out.push_back({"ExhaustPipe",
                   MakeCylinder(0.07f + 0.005f * item, height, 10),
                   Tint(item),
                   {x, height / 2, 0}});
    if (item >= 3)
      out.push_back({"ExhaustCap",
                     MakeCylinder(0.1f, 0.08f, 10),
                     {0.08f, 0.08f, 0.09f, 1},
                     {x, height + 0.04f, 0}});
  }
  return out;
}

std::vector<ItemPart> PartsOf(ItemType kind, const Frame& f, int item) {
  switch (kind) {
    case ItemType::Ring:
      return RimParts(f, item);
    case ItemType::Teker:
      return TyreParts(f, item);
    case ItemType::Sticker:
      return StickerParts(f, item);
    case ItemType::Horn:
      return HornParts(f, item);
    case ItemType::Guard:
      return GuardParts(f, item);
    case ItemType::Roof:
      return RoofParts(f, item);
    case ItemType::Exhaust:
      return ExhaustParts(f, item);
  }
  return {};
}

std::shared_ptr<Material> MaterialOf(const ItemPart& p) {
  return p.glow ? Glow(p.name, p.color) : Paint(p.name, p.color);
}

// An item's parts under its holder, which the garage shows and hides: the plain-coloured parts
// merged into one mesh (the truck is drawn in three passes a frame, and a rim alone has up to
// eight parts on each of four wheels), each glowing part a mesh of its own.
GameObject* Fit(Scene& s, Transform& parent, const std::string& name,
                const std::vector<ItemPart>& parts) {
  GameObject* holder = s.CreateObject(name, &parent);
  MeshBatch batch;
  for (const ItemPart& p : parts)
    batch.Add(MaterialOf(p), *p.mesh, p.at, p.rot);
  batch.Build(s, &holder->transform, name);
  return holder;
}

struct Kit {
  Scene& s;
  Frame f;
  std::vector<Transform*> wheels;
};

// Rims: a disc over the hub of every wheel, plain, with four spokes or with six and a cap.
void BuildRims(Kit& k, GroupDisplay& d, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    auto* group = d.Group(static_cast<int>(i));
    for (Transform* wheel : k.wheels)
      group->push_back(
          Fit(k.s, *wheel, "Rim" + std::to_string(i), RimParts(k.f, static_cast<int>(i))));
  }
}

// Tyres: the others add a coloured sidewall band, some a chunky tread.
void BuildTyres(Kit& k, GroupDisplay& d, size_t count) {
  for (size_t i = 1; i < count; ++i) {
    auto* group = d.Group(static_cast<int>(i));
    for (Transform* wheel : k.wheels)
      group->push_back(
          Fit(k.s, *wheel, "Tyre" + std::to_string(i), TyreParts(k.f, static_cast<int>(i))));
  }
}

// Stickers on both sides of the load box: stripes and bands.
void BuildStickers(Kit& k, GameObject& root, GroupDisplay& d, size_t count) {
  const Frame& f = k.f;
  for (size_t i = 1; i < count; ++i) {
    auto* group = d.Group(static_cast<int>(i));
    for (float side : {-1.0f, 1.0f}) {
      GameObject* sticker =
          Fit(k.s, root.transform, "Sticker" + std::to_string(i) + (side < 0 ? "L" : "R"),
              StickerParts(f, static_cast<int>(i)));
      sticker->transform.localPosition = {side * (f.w / 2 + 0.015f), f.boxMidY, f.boxMidZ};
      group->push_back(sticker);
    }
  }
}

// Horns on the cab roof, each item with its own sound.
void BuildHorns(Kit& k, GameObject& root, T_Horn& d, size_t count) {
  const Frame& f = k.f;
  const auto& clips = HornClips();
  for (size_t i = 0; i < count; ++i) {
    GameObject* horn =
        Fit(k.s, root.transform, "Horn" + std::to_string(i), HornParts(f, static_cast<int>(i)));
    horn->transform.localPosition = {0, f.cabTop + 0.1f, f.len / 2 - 0.5f};
    // Silent when the truck is placed: the garage's horn panel sounds it on a preview, the
    // horn button in a level.
    auto* source = horn->AddComponent<AudioSource>();
    source->SetClip(clips[i % clips.size()]);
    source->playOnAwake = false;
    source->spatialBlend = 0;
    d.Horns.push_back(horn);
  }
}

// Guards before the grille.
void BuildGuards(Kit& k, GameObject& root, T_Guard& d, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    GameObject* guard =
        Fit(k.s, root.transform, "Guard" + std::to_string(i), GuardParts(k.f, static_cast<int>(i)));
    guard->transform.localPosition = {0, 0, k.f.len / 2 + 0.22f};
    d.Guards.push_back(guard);
  }
}

// Roof items on the cab.
void BuildRoofs(Kit& k, GameObject& root, T_Roof& d, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    GameObject* roof =
        Fit(k.s, root.transform, "Roof" + std::to_string(i), RoofParts(k.f, static_cast<int>(i)));
    roof->transform.localPosition = {0, k.f.cabTop, k.f.cabMidZ};
    d.Roofs.push_back(roof);
  }
}

// Exhaust stacks behind the cab.
void BuildExhausts(Kit& k, GameObject& root, T_Exhaust& d, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    GameObject* exhaust = Fit(k.s, root.transform, "Exhaust" + std::to_string(i),
                              ExhaustParts(k.f, static_cast<int>(i)));
    exhaust->transform.localPosition = {0, k.f.frameTop, k.f.cabBackZ - 0.15f};
    d.Exhausts.push_back(exhaust);
  }
}

std::shared_ptr<AudioClip> Pitched(const AudioClip& base, float factor, const std::string& name) {
  std::vector<float> out;
  const auto n = static_cast<float>(base.samples.size());
  for (float pos = 0; pos + 1 < n; pos += factor) {
    auto i = static_cast<size_t>(pos);
    float t = pos - static_cast<float>(i);
    out.push_back(base.samples[i] * (1 - t) + base.samples[i + 1] * t);
  }
  return std::make_shared<AudioClip>(name, std::move(out), base.sampleRate, base.channels);
}

}  // namespace

const std::vector<std::shared_ptr<AudioClip>>& HornClips() {
  static const std::vector<std::shared_ptr<AudioClip>> clips = [] {
    std::shared_ptr<AudioClip> air = synth::Horn();
    std::vector<std::shared_ptr<AudioClip>> out{air};
    int n = 1;
    for (float factor : {0.8f, 1.25f, 0.67f, 1.5f, 0.9f, 1.12f, 0.75f, 1.35f, 0.6f, 1.6f, 1.05f})
      out.push_back(Pitched(*air, factor, "Horn" + std::to_string(n++)));
    return out;
  }();
  return clips;
}

std::string AccessoryName(ItemType kind, int item) {
  const std::string n = std::to_string(item);
  const std::string next = std::to_string(item + 1);
  switch (kind) {
    case ItemType::Ring:
      return "RIM " + next;
    case ItemType::Teker:
      return item == 0 ? "STOCK TYRE" : "TYRE " + n;
    case ItemType::Sticker:
      return item == 0 ? "NO STICKER" : "STICKER " + n;
    case ItemType::Horn:
      return "HORN " + next;
    case ItemType::Guard:
      return item == 0 ? "NO GUARD" : "GUARD " + n;
    case ItemType::Roof:
      return item == 0 ? "PLAIN ROOF" : "ROOF " + n;
    case ItemType::Exhaust:
      return "EXHAUST " + next;
  }
  return "ITEM " + next;
}

std::shared_ptr<ModelPicture> AccessoryPicture(ItemType kind, int item, const TruckSpec& spec) {
  const Frame f(spec);
  std::vector<ItemPart> parts = PartsOf(kind, f, item);
  // Nothing to see, except the stock tyre, which is the wheel itself.
  if (parts.empty() && kind != ItemType::Teker) return nullptr;
  // A rim or a band alone is a coloured disc: each wheel item stands on its tyre (a tyre band
  // round a plain rim), framed with it. A roof item stands on the cab's roof and a sticker on a
  // panel of the load box, which are not framed, so the item itself fills the picture.
  const Color body{0.32f, 0.34f, 0.38f, 1};
  if (kind == ItemType::Ring || kind == ItemType::Teker)
    parts.insert(
        parts.begin(),
        {"PictureTyre", MakeCylinder(f.r, 0.42f, 18, Axis::X), {0.07f, 0.07f, 0.08f, 1}, {}});
  if (kind == ItemType::Teker)
    parts.push_back({"PictureRim", MakeCylinder(f.r * 0.56f, 0.46f, 16, Axis::X), Tint(0), {}});
  const size_t framed = parts.size();
  if (kind == ItemType::Roof)
    parts.push_back({"PictureRoof", MakeBox({f.w, 0.1f, f.cabLen}), body, {0, -0.05f, 0}});
  if (kind == ItemType::Sticker)
    parts.push_back({"PicturePanel",
                     MakeBox({0.03f, f.boxHeight, f.boxLen}),
                     {0.9f, 0.9f, 0.92f, 1},
                     {0.025f, 0, 0}});
  auto picture = std::make_shared<ModelPicture>();
  picture->name = AccessoryName(kind, item);
  for (size_t i = 0; i < parts.size(); ++i) {
    const ItemPart& p = parts[i];
    picture->parts.push_back({p.mesh, MaterialOf(p), p.at, p.rot, {1, 1, 1}, i >= framed});
  }
  // From where each kind reads best: wheels and stickers from the truck's left side, the others
  // from ahead and to the left, a little above.
  Vec3 look;
  switch (kind) {
    case ItemType::Ring:
    case ItemType::Teker:
      look = {0.92f, -0.22f, 0.32f};
      break;
    case ItemType::Sticker:
      look = {1, -0.1f, 0.25f};
      break;
    case ItemType::Exhaust:
      look = {0.8f, -0.25f, -0.55f};
      break;
    case ItemType::Guard:
      look = {0.5f, -0.25f, -0.85f};
      break;
    case ItemType::Horn:
      look = {0.5f, -0.45f, -0.75f};
      break;
    case ItemType::Roof:
      look = {0.5f, -0.55f, -0.67f};
      break;
  }
  FrameParts(*picture, look);
  return picture;
}

void AddAccessories(GameObject& root, const TruckSpec& spec, int index, const GarageSpec& garage) {
  Kit k{root.scene(), Frame(spec), {}};
  for (const char* name : {"WheelFLModel", "WheelFRModel", "WheelRLModel", "WheelRRModel"})
    if (Transform* wheel = root.transform.Find(name)) k.wheels.push_back(wheel);

  auto* rims = root.AddComponent<T_Rings>();
  auto* tyres = root.AddComponent<T_Teker>();
  auto* stickers = root.AddComponent<T_Sticker>();
  auto* horns = root.AddComponent<T_Horn>();
  auto* guards = root.AddComponent<T_Guard>();
  auto* roofs = root.AddComponent<T_Roof>();
  auto* exhausts = root.AddComponent<T_Exhaust>();
  for (AccessoryDisplay* d : std::initializer_list<AccessoryDisplay*>{rims, tyres, stickers, horns,
                                                                      guards, roofs, exhausts})
    d->carID = index;

  BuildRims(k, *rims, garage.rims.size());
  BuildTyres(k, *tyres, garage.wheels.size());
  BuildStickers(k, root, *stickers, garage.stickers.size());
  BuildHorns(k, root, *horns, garage.horns.size());
  BuildGuards(k, root, *guards, garage.guards.size());
  BuildRoofs(k, root, *roofs, garage.roofs.size());
  BuildExhausts(k, root, *exhausts, garage.exhausts.size());
}

}  // namespace hy
