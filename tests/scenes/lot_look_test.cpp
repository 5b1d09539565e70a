#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/level_data.h"
#include "scenes/parking_lot.h"
#include "scenes/scenes.h"
#include "state/first_run_seed.h"
#include "support/test_game.h"

namespace hy {
namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// Every vertex of the meshes whose object's name starts with `prefix`, in world space, to the
// millimetre, sorted: drawn ones and shadow-only ones apart.
struct LotVertices {
  std::vector<std::array<long, 3>> drawn, shadow;
  std::vector<Vec3> drawnWorld;
};

LotVertices Collect(Scene& scene, const std::string& prefix) {
  LotVertices v;
  for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
    if (!r->mesh || !StartsWith(r->gameObject().name, prefix)) continue;
    for (Vec3 p : r->mesh->positions) {
      Vec3 w = r->transform().TransformPoint(p);
      std::array<long, 3> key{std::lround(w.x * 1000), std::lround(w.y * 1000),
                              std::lround(w.z * 1000)};
      (r->shadowsOnly ? v.shadow : v.drawn).push_back(key);
      if (!r->shadowsOnly) v.drawnWorld.push_back(w);
    }
  }
  std::sort(v.drawn.begin(), v.drawn.end());
  std::sort(v.shadow.begin(), v.shadow.end());
  return v;
}

// The lot's scenery is drawn as a few merged meshes, apart from the static boxes that stop the
// truck. The merged look must still stand where every box is (a parked truck or a wall that
// stops the truck where nothing shows would be a hit out of thin air), its shadow casters must
// hold exactly the pieces drawn, and the asphalt pieces must pave the lot without a gap.
TEST(LotLook, MergedSceneryStandsInEveryColliderAndCastsEveryPiece) {
  for (int level : {0, 11, 23}) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    test::TestGame t;
    SeedFirstRun(t.prefs);
    t.prefs.SetInt("TruckLevelID", level);
    RegisterScenes(t.game.scenes());
    ASSERT_TRUE(t.game.OpenScene("Parking"));
    t.Frames(1);
    Scene& s = t.scene();

    LotVertices scenery = Collect(s, "LotScenery");
    ASSERT_FALSE(scenery.drawn.empty());
    EXPECT_EQ(scenery.shadow, scenery.drawn);

    // Each parked vehicle's box and each side of the boundary has drawn scenery inside it.
    std::vector<const BoxCollider*> boxes;
    for (BoxCollider* box : s.FindObjectsOfType<BoxCollider>()) {
      const std::string& name = box->gameObject().name;
      if (name == "ParkedVehicle" || name == "LotBoundary") boxes.push_back(box);
    }
    ASSERT_GE(boxes.size(), 5u);  // four sides and at least one parked vehicle
    for (const BoxCollider* box : boxes) {
      const Transform& at = box->transform();
      bool inside = std::any_of(scenery.drawnWorld.begin(), scenery.drawnWorld.end(), [&](Vec3 w) {
        Vec3 d = at.InverseTransformPoint(w) - box->center;
        return std::fabs(d.x) <= box->size->x / 2 + 0.01f &&
               std::fabs(d.y) <= box->size->y / 2 + 0.01f &&
               std::fabs(d.z) <= box->size->z / 2 + 0.01f;
      });
      EXPECT_TRUE(inside) << box->gameObject().name << " at " << at.position().x << ", "
                          << at.position().z << " centre " << box->center->x << ", "
                          << box->center->z;
    }

    // The asphalt pieces: inside the paved rectangle, and together exactly its area.
    const LotBounds lot = LotAround(ShippedLevels()[static_cast<size_t>(level)]);
    const float kerb = 0.3f;
    double area = 0;
    int pieces = 0;
    for (MeshRenderer* r : s.FindObjectsOfType<MeshRenderer>()) {
      if (!r->mesh || !StartsWith(r->gameObject().name, "LotAsphalt")) continue;
      ++pieces;
      Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
      for (Vec3 p : r->mesh->positions) {
        Vec3 w = r->transform().TransformPoint(p);
        lo = {std::min(lo.x, w.x), 0, std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), 0, std::max(hi.z, w.z)};
      }
      EXPECT_GE(lo.x, lot.min.x - kerb - 0.01f);
      EXPECT_GE(lo.z, lot.min.y - kerb - 0.01f);
      EXPECT_LE(hi.x, lot.max.x + kerb + 0.01f);
      EXPECT_LE(hi.z, lot.max.y + kerb + 0.01f);
      area += static_cast<double>(hi.x - lo.x) * (hi.z - lo.z);
    }
    EXPECT_GT(pieces, 1);
    const double paved =
        static_cast<double>(lot.max.x - lot.min.x + 2 * kerb) * (lot.max.y - lot.min.y + 2 * kerb);
    EXPECT_NEAR(area, paved, paved * 1e-4);
  }
}

}  // namespace
}  // namespace hy
