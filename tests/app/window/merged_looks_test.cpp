#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/ui_access.h"
#include "platform/core/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/light.h"
#include "platform/render/mesh_group.h"
#include "scenes/scenes.h"
#include "vehicle/vehicle_controller.h"
#include "window_fixture.h"

namespace hy {
namespace {

void Merge(Scene& s, bool on) {
  for (MeshGroup* g : s.FindObjectsOfType<MeshGroup>())
    g->SetEnabled(on);
}

// How far two pictures of the same frame are apart: the worst channel, and the channels that
// differ by more than a rounding step.
struct Apart {
  int worst = 0;
  size_t channels = 0;
};
Apart Compare(const Picture& a, const Picture& b) {
  Apart d;
  EXPECT_EQ(a.rgba.size(), b.rgba.size());
  for (size_t i = 0; i < std::min(a.rgba.size(), b.rgba.size()); ++i) {
    int step = std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
    d.worst = std::max(d.worst, step);
    d.channels += step > 2;
  }
  return d;
}

// The same frame drawn with the mesh groups merging and with every piece drawn on its own:
// the picture must not change, and the merged one takes fewer draws. Moved vertices would move
// edges by whole pixels, and a colour, a glow or a normal carried wrongly onto the vertices
// would change whole surfaces.
void ExpectSamePictureInFewerDraws(test::WindowedGame& w, const std::string& what) {
  Merge(w.scene(), true);
  const Picture merged = w.front.Capture();
  const int mergedDraws = w.front.lastDraw().drawCalls;
  Merge(w.scene(), false);
  const Picture apart = w.front.Capture();
  const int apartDraws = w.front.lastDraw().drawCalls;
  Merge(w.scene(), true);
  const Apart d = Compare(merged, apart);
  // The same to the pixel on this renderer; a few edge pixels are let round the other way, as
  // the merged vertices are placed by one matrix less. A lens drawn without its glow on these
  // small pictures already changes some hundred.
  EXPECT_LE(d.channels, 16u) << what << ": worst step " << d.worst;
  EXPECT_LT(mergedDraws, apartDraws - 10) << what;
}

// A parking level with parked cars, the truck's brake, reversing and turn-signal lamps lit.
TEST(MergedLooks, ALevelLooksTheSameWithItsMovingPartsMerged) {
  test::WindowedGame w{640, 360, 1};
  ASSERT_TRUE(w.opened) << w.error;
  RegisterScenes(w.game.scenes());
  w.prefs.SetInt("TruckLevelID", 11);
  ASSERT_TRUE(w.game.OpenScene("Parking"));
  w.Frames(20);
  auto* truck = w.scene().FindObjectOfType<VehicleController2017>();
  ASSERT_TRUE(truck);
  for (auto* lamps : {&truck->brakeLights, &truck->reverseLights})
    for (auto& l : *lamps)
      if (Light* light = l.get()) light->intensity = 1;
  for (Light* l : truck->gameObject().GetComponentsInChildren<Light>(true))
    if (l->gameObject().name == "TurnSignalRearL") l->SetEnabled(true);
  w.Frames(2);  // the lenses catch up with their lamps
  ExpectSamePictureInFewerDraws(w, "level 12");
}

// The garage paints the tyres and fits another rim on the merged wheels: the very next picture
// shows each, and looks as the pieces drawn on their own do.
TEST(MergedLooks, TheGarageShowsAPaintedTyreAndANewRimAtOnce) {
  test::WindowedGame w{640, 360, 1};
  ASSERT_TRUE(w.opened) << w.error;
  RegisterScenes(w.game.scenes());
  w.prefs.SetInt("Coins", 100000);
  ASSERT_TRUE(w.game.OpenScene("garaj"));
  w.Frames(2);
  // A rim not yet bought shows on the truck while its purchase window asks.
  struct Step {
    const char* open;
    const char* press;
    const char* close;
  } steps[] = {{"OpenPaint", "kirmzi", "ClosePaint"},
               {"OpenCustomizeMenu", "SelectRing3", nullptr}};
  auto click = [&](const std::string& name) {
    ASSERT_EQ(ClickByName(w.scene(), name), ClickResult::Clicked) << name;
  };
  click("SelectCar");
  w.Frames(2);
  for (const Step& step : steps) {
    click(step.open);
    w.Frames(40);  // the camera turns to the part
    const Picture before = w.front.Capture();
    click(step.press);
    const Picture after = w.front.Capture();
    // The red tyres alone change some two thousand channels here; a merged mesh left as it was,
    // only the coin label's hundred or so.
    EXPECT_GT(Compare(before, after).channels, 600u) << step.press << " must show at once";
    ExpectSamePictureInFewerDraws(w, step.press);
    if (step.close) click(step.close);
    w.Frames(2);
  }
}

}  // namespace
}  // namespace hy
