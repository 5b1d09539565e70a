/*
 * Checks which camera a scene picks as its main view, and how a camera maps between world points
 * and screen pixels. The selection cases are rows of a table, and each row gets a fresh game and
 * scene, so no camera carries over from one row to the next. The projection test keeps one camera
 * and changes its view step by step, so its expected numbers depend on the order of the
 * statements.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/render_settings.h"
#include "support/test_game.h"

namespace hy {
namespace {

TEST(Camera, MainCameraPrefersTheTaggedOneThenTheDeepest) {
  struct Cam {
    bool tagged;
    float depth;
    bool enabled = true;
    bool active = true;
    bool inset = false;  // drawn in a corner of the screen
  };
  struct Case {
    const char* name;
    std::vector<Cam> cameras;
    int want;  // index, -1 for none
  };
  // Fields left out of a row take the defaults: {false, 5} is an untagged camera at depth 5,
  // enabled, active and not an inset.
  const Case cases[] = {
      {"tagged wins over deeper", {{false, 5}, {true, -1}}, 1},
      {"disabled tagged is skipped", {{true, 9, false}, {false, 1}}, 1},
      {"inactive tagged is skipped", {{true, 9, true, false}, {false, 0}}, 1},
      {"deepest untagged", {{false, 0}, {false, 3}, {false, 2}}, 1},
      {"first of equal depth", {{false, 2}, {false, 2}}, 0},
      {"a deeper inset is no main view", {{false, 0}, {false, 10, true, true, true}}, 0},
      {"an inset when nothing fills the screen",
       {{false, 0, false}, {false, 10, true, true, true}},
       1},
      {"none enabled", {{false, 1, false}, {true, 1, true, false}}, -1},
      {"no camera", {}, -1},
  };
  for (const Case& c : cases) {
    test::TestGame t;
    std::vector<Camera*> made;
    Scene& s = t.Open("T", [&](Scene& s) {
      for (const Cam& k : c.cameras) {
        GameObject* o = s.CreateObject("Cam" + std::to_string(made.size()));
        if (k.tagged) o->tag = "MainCamera";
        auto* cam = o->AddComponent<Camera>();
        cam->depth = k.depth;
        if (k.inset) cam->rect = {0.36f, 0.72f, 0.28f, 0.17f};
        cam->SetEnabled(k.enabled);
        o->SetActive(k.active);
        // Creation order is kept so that want can index this list.
        made.push_back(cam);
      }
    });
    EXPECT_EQ(MainCamera(s), c.want < 0 ? nullptr : made[c.want]) << c.name;
  }
}

TEST(Camera, ProjectsAndPicksConsistently) {
  test::TestGame t;
  Camera* cam = nullptr;
  t.Open("T", [&](Scene& s) { cam = s.CreateObject("Cam")->AddComponent<Camera>(); });
  EXPECT_NEAR(cam->aspect(), 1280 / 720.0f, 1e-5f);  // from the game's resolution
  t.game.render().SetResolution(1000, 1000, false);
  EXPECT_NEAR(cam->aspect(), 1, 1e-5f);

  // At the origin looking along +z, 90° high on a 200×100 screen: 1 unit up at distance 1 is
  // the top edge, 2 units right is the right edge.
  cam->fieldOfView = 90;
  // This 2:1 size sets the horizontal scale, although the camera's own aspect is 1 by now. At
  // distance 10 the view reaches 10 up and 20 sideways, so x = 10 lands at 100 + 100 * 10/20 =
  // 150.
  const Vec2 screen{200, 100};
  struct Case {
    Vec3 world, want;
  };
  const Case cases[] = {
      {{0, 0, 10}, {100, 50, 10}},
      {{10, 0, 10}, {150, 50, 10}},
      {{0, 10, 10}, {100, 100, 10}},
      {{-20, -10, 10}, {0, 0, 10}},
  };
  for (const Case& c : cases) {
    Vec3 got = cam->WorldToScreenPoint(c.world, screen);
    EXPECT_NEAR(got.x, c.want.x, 1e-3f);
    EXPECT_NEAR(got.y, c.want.y, 1e-3f);
    EXPECT_NEAR(got.z, c.want.z, 1e-3f);
  }
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}, screen).z, 0) << "behind the camera";

  // Moved and turned, the ray through a point's projection passes through the point.
  cam->transform().SetPosition({3, 2, -5});
  cam->transform().SetRotation(Quat::Euler(10, 30, 0));
  cam->SetAspect(1.5f);
  for (Vec3 p : {Vec3{3, 2, 5}, Vec3{8, -1, 12}, Vec3{-2, 4, 20}}) {
    Vec3 sp = cam->WorldToScreenPoint(p, screen);
    ASSERT_GT(sp.z, 0);
    Ray ray = cam->ScreenPointToRay({sp.x, sp.y}, screen);
    EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
    Vec3 toPoint = p - ray.origin;
    // The direction has unit length, so this dot product is the distance along the ray, and what
    // remains after subtracting that stretch is the point's sideways miss.
    float along = Dot(toPoint, ray.direction);
    EXPECT_GT(along, 0);
    EXPECT_NEAR((toPoint - ray.direction * along).magnitude(), 0, 1e-3f);
  }
}

}  // namespace
}  // namespace hy
