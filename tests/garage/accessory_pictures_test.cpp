#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "garage/t_shop.h"
#include "garage_fixture.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_picture.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_query.h"
#include "scenes/accessory_kit.h"
#include "scenes/driving_kit.h"
#include "scenes/garage_data.h"
#include "scenes/truck_data.h"

namespace hy::test {
namespace {

struct Tab {
  const char* tab;
  ItemType kind;
  const char* word;    // stem of the slot's object names
  const char* select;  // stem of its buttons' names
  size_t count;
};

std::vector<Tab> Tabs() {
  const GarageSpec& g = ShippedGarage();
  return {{"ShowRims", ItemType::Ring, "Ring", "SelectRing", g.rims.size()},
          {"ShowWheels", ItemType::Teker, "Teker", "SelectRing", g.wheels.size()},
          {"ShowStickers", ItemType::Sticker, "Sticker", "SelectRing", g.stickers.size()},
          {"ShowHorns", ItemType::Horn, "Horn", "SelectHorn", g.horns.size()},
          {"ShowGuards", ItemType::Guard, "Guard", "SelectGuard", g.guards.size()},
          {"ShowRoofs", ItemType::Roof, "Roof", "SelectRoof", g.roofs.size()},
          {"ShowExhausts", ItemType::Exhaust, "Exhaust", "SelectExhaust", g.exhausts.size()}};
}

// What the eye tells apart in an item: how many vertices it shows in each colour. The truck
// wears an item's plain parts merged into one mesh with the colour on each vertex, its glowing
// parts as meshes of their own; the picture keeps every part apart.
using Looks = std::map<std::tuple<float, float, float>, size_t>;

void AddLook(Looks& looks, const Mesh& mesh, Color material) {
  if (mesh.colors.size() == mesh.positions.size() && !mesh.colors.empty()) {
    for (Color c : mesh.colors)
      ++looks[{c.r, c.g, c.b}];
  } else {
    looks[{material.r, material.g, material.b}] += mesh.positions.size();
  }
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
         inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

// Each tab, once open, is marked as the open one, and each slot of it shows a picture of its own
// item: the meshes the truck wears for that
// item (told apart by size and colour) are all in it, with no more beside them than the tyre and
// plain rim a wheel item stands on; an item that is nothing to see shows the struck-out ring.
// The interface dump names each picture after its item.
TEST(AccessoryPictures, EachSlotOfEachTabShowsItsOwnItem) {
  GarageRun g;
  g.Open();
  g.OpenCustomize();
  for (const Tab& tab : Tabs()) {
    g.Click(tab.tab);
    // The open tab, and only it, is marked.
    const Color open = g.scene().Find(tab.tab)->GetComponent<Image>()->color;
    for (const Tab& other : Tabs()) {
      if (std::string(other.tab) == tab.tab) continue;
      EXPECT_NE(g.scene().Find(other.tab)->GetComponent<Image>()->color, open)
          << other.tab << " looks open beside " << tab.tab;
    }
    for (size_t i = 0; i < tab.count; ++i) {
      const int item = static_cast<int>(i);
      const std::string where = std::string(tab.tab) + " item " + std::to_string(i);
      GameObject* slot = g.scene().Find(std::string(tab.word) + "Picture" + std::to_string(i));
      ASSERT_NE(slot, nullptr) << where;
      const Image* image = slot->GetComponent<Image>();
      ASSERT_NE(image, nullptr) << where;

      Looks worn;
      // One wheel's rim or tyre, one side's sticker: the item's first object. The plain tyre
      // and the bare box have none.
      std::vector<GameObject*> objects = ItemObjects(g.scene(), tab.kind, item);
      if (!objects.empty())
        for (Transform* part : objects.front()->transform.children())
          if (auto* r = part->gameObject().GetComponent<MeshRenderer>())
            if (!r->shadowsOnly) AddLook(worn, *r->mesh, r->sharedMaterial()->color);

      if (!image->model) {
        EXPECT_TRUE(worn.empty()) << where << " wears something but shows no picture";
        EXPECT_NE(tab.kind, ItemType::Teker) << where << ": the stock tyre is a tyre to see";
        EXPECT_EQ(image->sprite, "none") << where;
        continue;
      }
      EXPECT_EQ(image->model->name, AccessoryName(tab.kind, item)) << where;
      EXPECT_NE(DescribeWidget(*slot).find("model \"" + image->model->name + "\""),
                std::string::npos)
          << DescribeWidget(*slot);
      Looks shown;
      for (const ModelPart& p : image->model->parts)
        if (!p.backdrop) AddLook(shown, *p.mesh, p.material->color);
      for (const auto& [colour, vertices] : worn) {
        ASSERT_GE(shown[colour], vertices) << where << ": a mesh of the item is not in its picture";
        shown[colour] -= vertices;
      }
      size_t more = 0;
      for (const auto& [colour, vertices] : shown)
        more += vertices > 0 ? 1 : 0;
      EXPECT_LE(more, tab.kind == ItemType::Teker  ? 2u
                      : tab.kind == ItemType::Ring ? 1u
                                                   : 0u)
          << where << ": the picture holds more than its item";
    }
  }
}

// The framing follows each item's own size: the largest and the smallest item the garage sells,
// on the largest and the smallest truck, both lie whole inside their square, fill most of it
// and sit in its middle.
TEST(AccessoryPictures, TheLargestAndSmallestItemsFitTheirPicturesWhole) {
  struct Framed {
    std::string what;
    std::shared_ptr<ModelPicture> picture;
    float size = 0;
  };
  std::vector<Framed> all;
  for (const TruckSpec& truck : ShippedTrucks())
    for (const Tab& tab : Tabs())
      for (size_t i = 0; i < tab.count; ++i)
        if (auto p = AccessoryPicture(tab.kind, static_cast<int>(i), truck)) {
          Bounds b = PartsBounds(p->parts);
          all.push_back({truck.name + " " + p->name, p, (b.max - b.min).magnitude()});
        }
  ASSERT_GT(all.size(), 2u);
  auto [smallest, largest] = std::minmax_element(
      all.begin(), all.end(), [](const Framed& a, const Framed& b) { return a.size < b.size; });
  EXPECT_GT(largest->size, smallest->size * 10) << "the extremes are far apart in size";
  for (const Framed* f : {&*smallest, &*largest}) {
    const ModelPicture& p = *f->picture;
    float reach = 0;
    for (const ModelPart& part : p.parts) {
      if (part.backdrop) continue;
      for (Vec3 v : part.mesh->positions) {
        Vec3 at = PicturePoint(p, PartPoint(part, v));
        ASSERT_GT(at.z, 0) << f->what << ": behind the camera";
        EXPECT_LE(std::max(std::fabs(at.x), std::fabs(at.y)), 0.95f) << f->what;
        reach = std::max({reach, std::fabs(at.x), std::fabs(at.y)});
      }
    }
    EXPECT_GT(reach, 0.6f) << f->what << " is lost in its picture";
    Vec3 middle = PicturePoint(p, PartsBounds(p.parts).centre());
    EXPECT_LT(std::hypot(middle.x, middle.y), 0.15f) << f->what << " is off centre";
  }
}

// A locked item is dimmed under a padlock, and neither covers its name or price at any screen
// size; an owned one shows bright. All of it stays on the item's own button.
TEST(AccessoryPictures, ThePadlockDimsThePictureButNeverCoversTheText) {
  GarageRun g;
  g.Open();
  g.OpenCustomize();
  const Vec2 screens[] = {{1280, 720}, {800, 600}, {1920, 1080}};
  for (const Tab& tab : Tabs()) {
    g.Click(tab.tab);
    for (size_t i = 0; i < tab.count; ++i) {
      const std::string n = std::to_string(i), where = std::string(tab.tab) + " item " + n;
      GameObject* lock = g.scene().FindIncludingInactive(std::string(tab.word) + "Lock" + n);
      ASSERT_NE(lock, nullptr) << where;
      // The fresh store owns item 0 of rims, horns, guards, roofs and exhausts only.
      const bool owned = i == 0 && tab.kind != ItemType::Teker && tab.kind != ItemType::Sticker;
      EXPECT_EQ(lock->activeInHierarchy(), !owned) << where;
      if (owned) continue;
      EXPECT_GE(lock->GetComponent<Image>()->color.a, 0.5f) << where << " is not dimmed";
      GameObject* icon = g.scene().Find(std::string(tab.word) + "LockIcon" + n);
      GameObject* name = g.scene().Find(std::string(tab.word) + "Name" + n);
      GameObject* price = g.scene().Find(std::string(tab.word) + "Price" + n);
      GameObject* picture = g.scene().Find(std::string(tab.word) + "Picture" + n);
      GameObject* button = g.scene().Find(tab.select + n);
      ASSERT_TRUE(icon && name && price && picture && button) << where;
      EXPECT_FALSE(WidgetText(*price).value_or("").empty()) << where;
      for (Vec2 screen : screens) {
        const std::string at =
            where + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        Rect iconRect = ScreenRect(*icon, screen), buttonRect = ScreenRect(*button, screen);
        for (GameObject* text : {name, price}) {
          Rect r = ScreenRect(*text, screen);
          EXPECT_FALSE(Overlap(iconRect, r)) << at << ": the padlock covers " << text->name;
          EXPECT_FALSE(Overlap(ScreenRect(*lock, screen), r))
              << at << ": the veil dims " << text->name;
          EXPECT_TRUE(Inside(r, buttonRect)) << at << ": " << text->name;
        }
        EXPECT_TRUE(Inside(iconRect, buttonRect)) << at;
        EXPECT_TRUE(Inside(ScreenRect(*picture, screen), ScreenRect(*lock, screen))) << at;
      }
    }
  }
}

}  // namespace
}  // namespace hy::test
