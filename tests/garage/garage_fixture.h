#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui_access.h"
#include "garage/t_shop.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "scenes/scenes.h"
#include "support/test_game.h"

namespace hy::test {

// The game's own garage, reached as a player reaches it: the entry menu seeds a fresh store,
// then the garage opens.
struct GarageRun {
  TestGame t;

  explicit GarageRun(bool seed = true) {
    RegisterScenes(t.game.scenes());
    if (seed) {
      t.game.OpenScene("giris");
      t.Frames(1);
    }
  }
  void Open(const std::string& name = "garaj") {
    t.game.OpenScene(name);
    t.Frames(2);
  }
  Scene& scene() { return t.scene(); }
  void Click(const std::string& name) {
    ASSERT_EQ(ClickByName(t.scene(), name), ClickResult::Clicked) << name;
    t.Frames(1);
  }
  bool Shown(const std::string& name) { return t.scene().Find(name) != nullptr; }
  std::string Text(const std::string& name) {
    GameObject* o = t.scene().Find(name);
    if (!o) return "<" + name + " not shown>";
    return WidgetText(*o).value_or("<no text>");
  }
  int Pref(const std::string& key) { return t.prefs.GetInt(key); }
  bool Has(const std::string& key) { return t.prefs.HasKey(key); }
  // The wallet reads the store every frame, so the next frame's purchases see the new balance.
  void Coins(int value) {
    t.prefs.SetInt("Coins", value);
    t.Frames(1);
  }
  // From the carousel to the garage menu of the truck shown.
  void SelectTruck() { Click("SelectCar"); }
  void OpenCustomize() {
    SelectTruck();
    Click("OpenCustomizeMenu");
  }
};

// The objects of one item of each shop on the truck shown: a rim on each wheel, the roof item.
inline std::vector<GameObject*> ItemObjects(Scene& scene, ItemType kind, int item) {
  std::vector<GameObject*> out;
  auto group = [&](GroupDisplay* d) {
    if (!d) return;
    if (auto* g = d->Group(item))
      for (const Ref<GameObject>& o : *g)
        if (o.get()) out.push_back(o.get());
  };
  auto list = [&](std::vector<Ref<GameObject>>& items) {
    if (static_cast<size_t>(item) < items.size() && items[static_cast<size_t>(item)].get())
      out.push_back(items[static_cast<size_t>(item)].get());
  };
  switch (kind) {
    case ItemType::Ring:
      group(scene.FindObjectOfType<T_Rings>());
      break;
    case ItemType::Teker:
      group(scene.FindObjectOfType<T_Teker>());
      break;
    case ItemType::Sticker:
      group(scene.FindObjectOfType<T_Sticker>());
      break;
    case ItemType::Horn:
      if (auto* d = scene.FindObjectOfType<T_Horn>()) list(d->Horns);
      break;
    case ItemType::Guard:
      if (auto* d = scene.FindObjectOfType<T_Guard>()) list(d->Guards);
      break;
    case ItemType::Roof:
      if (auto* d = scene.FindObjectOfType<T_Roof>()) list(d->Roofs);
      break;
    case ItemType::Exhaust:
      if (auto* d = scene.FindObjectOfType<T_Exhaust>()) list(d->Exhausts);
      break;
  }
  return out;
}

}  // namespace hy::test
