#include <gtest/gtest.h>

#include "missions/cargo_drop.h"
#include "parking/manager_fixture.h"

namespace hy {
namespace {

using test::ManagerScene;

// A drop zone for three pieces, four "kaya" pieces falling into it one after another and an
// untagged box falling in first.
struct CargoDrop : ManagerScene {
  kargo* zone = nullptr;
  std::vector<GameObject*> pieces;
  GameObject* stranger = nullptr;
  void SetUp() override {
    Open({}, [&](Scene& s) -> GameObject* {
      GameObject* z = s.CreateObject("DropZone");
      z->transform.localPosition = {10, 1, 0};
      auto* box = z->AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = {6, 2, 6};
      zone = z->AddComponent<kargo>();
      zone->kargosayisi = 3;
      auto drop = [&](const std::string& name, float x, float y, const char* tag) {
        GameObject* p = s.CreateObject(name);
        p->tag = tag;
        p->transform.localPosition = {x, y, 0};
        p->AddComponent<Rigidbody>()->SetMass(50);
        p->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
        return p;
      };
      stranger = drop("Crate", 10, 3.5f, "Untagged");
      for (int i = 0; i < 4; ++i)
        pieces.push_back(drop("Rock" + std::to_string(i), 8.0f + i * 1.2f, 5.0f + i * 3, "kaya"));
      return nullptr;
    });
  }
};

TEST_F(CargoDrop, FinishesExactlyAtTheLevelsCountAndFreezesEachCountedPiece) {
  EXPECT_EQ(zone->level.get(), m);
  std::vector<int> countWhenFinished;
  Vec3 firstAt;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    t().Frames(1);
    if (zone->sayi == 1 && firstAt == Vec3{}) firstAt = pieces[0]->transform.position();
    if (m->FinishMenu->activeSelf() && countWhenFinished.empty())
      countWhenFinished.push_back(zone->sayi);
  }
  ASSERT_EQ(countWhenFinished.size(), 1u);
  EXPECT_EQ(countWhenFinished[0], 3);
  EXPECT_EQ(zone->sayi, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(pieces[i]->GetComponent<Rigidbody>()->isKinematic()) << i;
    EXPECT_FALSE(pieces[i]->GetComponent<BoxCollider>()->enabled()) << i;
  }
  // Frozen where it entered: still at the zone's top, never reached the ground.
  EXPECT_EQ(pieces[0]->transform.position(), firstAt);
  EXPECT_GT(firstAt.y, 1.5f);
  // The fourth is left alone and lands on the ground; the untagged box never counted.
  EXPECT_FALSE(pieces[3]->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_LT(pieces[3]->transform.position().y, 0.5f);
  EXPECT_FALSE(stranger->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(t().game.log().Count("1"), 1u);
  EXPECT_EQ(t().game.log().Count("3"), 1u);
  EXPECT_EQ(t().game.log().Count("4"), 0u);
}

}  // namespace
}  // namespace hy
