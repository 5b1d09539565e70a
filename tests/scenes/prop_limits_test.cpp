#include "scenes/prop_limits.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/services/services.h"
#include "scenes/data_file.h"
#include "scenes/driving_kit.h"
#include "scenes/level_data.h"

namespace hy {
namespace {

std::string Prop(const std::string& kind, float x, float z, float heading = 0) {
  return "{\"kind\": \"" + kind + "\", \"at\": [" + std::to_string(x) + ", " + std::to_string(z) +
         "], \"heading\": " + std::to_string(heading) + "}";
}

std::string LevelWith(const std::string& props) {
  return R"({"name": "T", "rewards": [3,2,1,0], "spawns": [{"at": [0,0]}],
    "bay": {"at": [0,30], "width": 4}, "props": [)" +
         props + R"(], "path": [{"points": [[0,30]]}]})";
}

// Props stand apart, touch, or stand in each other; a level with too many is refused before its
// props are read.
TEST(PropLayout, ALevelFileWithTooManyOrOverlappingPropsNamesTheFileAndTheField) {
  std::string grid;  // cones a metre apart: none overlap
  for (size_t i = 0; i <= kMostLevelProps; ++i)
    grid += (i ? "," : "") + Prop("cone", static_cast<float>(i % 20), static_cast<float>(i / 20));
  const std::string allowed = grid.substr(0, grid.rfind(",{"));
  struct Case {
    std::string props;
    std::string fragment;  // empty: accepted
  } cases[] = {
      {allowed, ""},
      {grid, "field 'props' holds 401 props; a level holds at most 400"},
      {Prop("cone", 0, 0) + "," + Prop("cone", 0.45f, 0), ""},  // side by side, touching
      {Prop("cone", 0, 0) + "," + Prop("wall", 5, 5) + "," + Prop("cone", 0.1f, 0.2f),
       "field 'props[2]' (cone at [0.1, 0.2]) stands in 'props[0]' (cone at [0, 0])"},
      // A wall is 6 m long across its heading: turned, it reaches a cone 2.5 m ahead of it.
      {Prop("wall", 0, 0) + "," + Prop("cone", 0, 2.5f), ""},
      {Prop("wall", 0, 0, 90) + "," + Prop("cone", 0, 2.5f), "field 'props[1]'"},
      // Turned 45 degrees, it runs from ahead-left to behind-right.
      {Prop("wall", 0, 0, 45) + "," + Prop("cone", 1.5f, 1.5f), ""},
      {Prop("wall", 0, 0, 45) + "," + Prop("cone", 1.5f, -1.5f), "field 'props[1]'"},
      {Prop("car", 0, 0) + "," + Prop("car", 1.9f, 0), ""},
      {Prop("car", 0, 0) + "," + Prop("car", 1.5f, 3), "field 'props[1]'"},
  };
  auto dir =
      std::filesystem::temp_directory_path() / ("haulyard_props_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "level.json";
  for (const Case& c : cases) {
    std::ofstream(file) << LevelWith(c.props);
    try {
      LevelSpec level = LoadLevel(file);
      EXPECT_TRUE(c.fragment.empty()) << "accepted " << level.props.size() << " props";
    } catch (const DataError& e) {
      std::string what = e.what();
      EXPECT_FALSE(c.fragment.empty()) << what;
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
    }
  }
  std::filesystem::remove_all(dir);
}

// The footprints the check uses are the colliders the level builds, turned the way it turns them.
TEST(PropLayout, FootprintsAreTheBuiltCollidersTurnedByTheirHeading) {
  MemoryPrefStore prefs;
  Services services;
  Game game(prefs, services);
  game.scenes().Register("T", [](Scene& s) {
    int n = 0;
    for (const char* kind : {"cone", "barrier", "wall", "kerb"})
      BuildObstacle(s, kind, {10.0f * static_cast<float>(n++), 0, 0}, 45, kind);
    BuildParkedCar(s, {50, 0, 0}, 45, Color::white(), "car");
  });
  game.OpenScene("T");
  for (const char* kind : {"cone", "barrier", "wall", "kerb", "car"}) {
    GameObject* o = game.activeScene()->Find(kind);
    ASSERT_NE(o, nullptr) << kind;
    const ColliderShape shape = o->GetComponent<BoxCollider>()->shape();
    EXPECT_FLOAT_EQ(shape.size.x, PropFootprint(kind).x) << kind;
    EXPECT_FLOAT_EQ(shape.size.z, PropFootprint(kind).y) << kind;
    // Its width runs from ahead-left to behind-right, as the check's own turn has it.
    const Vec3 across = o->transform.right();
    EXPECT_NEAR(across.x, std::sqrt(0.5f), 1e-4f) << kind;
    EXPECT_NEAR(across.z, -std::sqrt(0.5f), 1e-4f) << kind;
  }
}

}  // namespace
}  // namespace hy
