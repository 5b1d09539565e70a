#include "app/window/frontend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/window/ui_pointer.h"
#include "menus/store_links.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/toggle.h"
#include "scenes/scenes.h"
#include "support/ui_boxes.h"
#include "vehicle/steering_wheel.h"
#include "window_fixture.h"

namespace hy {
namespace {

// A pixel's colour in 0..1.
struct Rgb {
  float r, g, b;
  float luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

// A pixel of a picture, counting rows from the bottom as the game's screen points do.
Rgb At(const Picture& p, Vec2 at) {
  int x = std::clamp(static_cast<int>(at.x), 0, p.width - 1);
  int y = std::clamp(p.height - 1 - static_cast<int>(at.y), 0, p.height - 1);
  const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
  return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
}

GameObject* Mesh(Scene& s, const std::string& name, std::shared_ptr<hy::Mesh> mesh, Vec3 at,
                 Color c, ShaderKind kind = ShaderKind::Lit) {
  GameObject* o = s.CreateObject(name);
  o->transform.localPosition = at;
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->SetSharedMaterial(std::make_shared<Material>(name, c, kind));
  return o;
}

// A grey lot with a red box on it, a sun shining from the left and above, and the camera
// looking at the box from behind and above.
struct Lot {
  test::WindowedGame w{480, 270};
  Camera* camera = nullptr;
  Light* sun = nullptr;
  Lot() {
    w.Open("Lot", [this](Scene& s) {
      GameObject* cam = s.CreateObject("Camera");
      cam->tag = "MainCamera";
      cam->transform.localPosition = {0, 3, -8};
      cam->transform.LookAt({0, 0.5f, 0});
      camera = cam->AddComponent<Camera>();
      GameObject* light = s.CreateObject("Sun");
      light->transform.localRotation = Quat::LookRotation(Vec3{0.7f, -0.7f, 0.1f}.normalized());
      sun = light->AddComponent<Light>();
      sun->shadows = LightShadows::Soft;
      Mesh(s, "Ground", MakePlane(60, 60), {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
      Mesh(s, "Box", MakeBox({2, 2, 2}), {0, 1, 0}, {0.85f, 0.1f, 0.1f, 1});
    });
    w.Frames(1);
  }
  Vec2 Screen(Vec3 world) const {
    Vec3 p = camera->WorldToScreenPoint(world, w.front.screenSize());
    return {p.x, p.y};
  }
  Rgb Look(Vec3 world) { return At(w.front.Capture(), Screen(world)); }
};

// The window opens at the stored resolution entry; a size on the command line wins, and a
// stored height that is no entry of the list leaves the default size.
TEST(Window, OpensAtTheStoredResolutionUnlessTheCommandLineGivesASize) {
  struct Case {
    int stored, width, height;  // the stored "Resolution"; the command line's size (0: none)
    int wantW, wantH;
  } cases[] = {
      {506, 0, 0, 900, 506},      {1080, 0, 0, 1920, 1080}, {720, 0, 0, 1280, 720},
      {1080, 640, 360, 640, 360}, {777, 0, 0, 1280, 720},   {0, 0, 0, 1280, 720},
  };
  for (const Case& c : cases) {
    MemoryPrefStore prefs;
    if (c.stored) prefs.SetInt("Resolution", c.stored);
    WindowServices services;
    Game game(prefs, services);
    Frontend front(game, &services);
    WindowOptions o;
    o.width = c.width;
    o.height = c.height;
    o.quality = 0;
    std::string error;
    ASSERT_TRUE(front.Open(o, error)) << error;
    EXPECT_EQ(game.render().resolution.width, c.wantW) << c.stored << " " << c.width;
    EXPECT_EQ(game.render().resolution.height, c.wantH) << c.stored << " " << c.width;
  }
}

TEST(Rendering, ALitWorldUnderASkyGradient) {
  Lot lot;
  ASSERT_TRUE(lot.w.opened) << lot.w.error;
  Picture p = lot.w.front.Capture();
  ASSERT_EQ(p.width, 480);
  ASSERT_EQ(p.height, 270);
  Rgb front = At(p, lot.Screen({0, 1, -1})), top = At(p, lot.Screen({0, 2, 0}));
  EXPECT_GT(front.r, 2 * front.g) << "the box is red";
  EXPECT_GT(top.r, front.r + 0.15f) << "the top faces the sun, the front does not";
  Rgb ground = At(p, lot.Screen({-4, 0, -3}));
  EXPECT_NEAR(ground.r, ground.g, 0.04f);
  EXPECT_GT(ground.luma(), 0.25f);
  // The sky: blue overhead, paler toward the horizon.
  Vec2 horizon = lot.Screen({0, 3, 900});
  Rgb high = At(p, {240, 268}), low = At(p, {240, horizon.y + 6});
  EXPECT_GT(high.b, high.r + 0.1f);
  EXPECT_GT(low.luma(), high.luma() + 0.05f);
}

TEST(Rendering, SunShadowsFromTheMediumQualityLevelUp) {
  Lot lot;
  ASSERT_TRUE(lot.w.opened) << lot.w.error;
  // Behind the box from the sun, and in the open.
  const Vec3 shaded{2, 0, 0}, open{-3, 0, 0};
  lot.w.game.render().SetQualityLevel(0);
  Rgb shadedLow = lot.Look(shaded), openLow = lot.Look(open);
  EXPECT_FALSE(lot.w.front.lastDraw().shadows);
  for (int quality : {1, 2}) {
    lot.w.game.render().SetQualityLevel(quality);
    Rgb shadedNow = lot.Look(shaded), openNow = lot.Look(open);
    EXPECT_TRUE(lot.w.front.lastDraw().shadows) << quality;
    EXPECT_LT(shadedNow.luma(), shadedLow.luma() - 0.12f) << quality;
    // The low level has no sun highlights either; in the open the ground is lit alike.
    EXPECT_NEAR(openNow.luma(), openLow.luma(), 0.05f) << quality;
  }
}

TEST(Rendering, LampsLightTheGroundOnlyWhileTheyShine) {
  Lot lot;
  ASSERT_TRUE(lot.w.opened) << lot.w.error;
  const Vec3 spot{-3, 0, -2};
  GameObject* o = lot.w.scene().CreateObject("Lamp");
  o->transform.localPosition = {-3, 0.4f, -2};
  auto* lamp = o->AddComponent<Light>();
  lamp->type = LightType::Point;
  lamp->color = {1, 0.2f, 0.1f, 1};
  lamp->range = 4;
  lamp->intensity = 0;  // a brake light with the brake off
  Rgb off = lot.Look(spot);
  lamp->intensity = 3;
  Rgb on = lot.Look(spot);
  lamp->SetEnabled(false);
  Rgb unplugged = lot.Look(spot);
  EXPECT_GT(on.r, off.r + 0.15f);
  EXPECT_NEAR(unplugged.r, off.r, 0.02f);
}

TEST(Rendering, CameraEffectsFollowTheirSwitches) {
  Lot lot;
  ASSERT_TRUE(lot.w.opened) << lot.w.error;
  GameObject* lamp =
      Mesh(lot.w.scene(), "Lens", MakeBox({0.6f, 0.6f, 0.6f}), {-3, 1, -1}, {0.2f, 0.2f, 0.2f, 1});
  lamp->GetComponent<MeshRenderer>()->material().emission = {4, 4, 4, 1};
  // A little beside the glowing lens: bloom spills light there.
  Vec2 beside = lot.Screen({-3, 1, -1.3f}) + Vec2{0, 24};
  Rgb plain = At(lot.w.front.Capture(), beside);
  lot.camera->bloom = true;
  Rgb bloomed = At(lot.w.front.Capture(), beside);
  EXPECT_TRUE(lot.w.front.lastDraw().bloom);
  EXPECT_GT(bloomed.luma(), plain.luma() + 0.03f);

  // Shafts need the sun in view: with it behind the camera the switch alone does nothing.
  lot.camera->bloom = false;
  lot.camera->sunShafts = true;
  lot.w.front.Capture();
  EXPECT_FALSE(lot.w.front.lastDraw().sunShafts);
  // A low sun ahead, and a patch of sky beside it.
  lot.sun->transform().localRotation = Quat::LookRotation(Vec3{0.05f, -0.1f, -1}.normalized());
  lot.camera->sunShafts = false;
  Vec2 nearSun =
      lot.Screen(lot.camera->transform().position() + Vec3{-0.05f, 0.1f, 1} * 100) + Vec2{40, 0};
  Rgb clear = At(lot.w.front.Capture(), nearSun);
  lot.camera->sunShafts = true;
  Rgb rays = At(lot.w.front.Capture(), nearSun);
  EXPECT_TRUE(lot.w.front.lastDraw().sunShafts);
  EXPECT_GT(rays.luma(), clear.luma() + 0.02f);
}

TEST(Rendering, TexturesAndTheirOffsetAnd3DLabels) {
  Lot lot;
  ASSERT_TRUE(lot.w.opened) << lot.w.error;
  // Dark on the left half of the picture, light on the right.
  auto tex = std::make_shared<Texture>("Halves", 64, 64, Color::black());
  for (int y = 0; y < 64; ++y)
    for (int x = 32; x < 64; ++x)
      tex->SetPixel(x, y, Color::white());
  GameObject* sign = Mesh(lot.w.scene(), "Sign", MakeBox({4, 2, 0.1f}), {0, 2.2f, -3},
                          Color::white(), ShaderKind::Unlit);
  Material& m = sign->GetComponent<MeshRenderer>()->material();
  m.mainTexture = tex;
  // The face toward the camera runs its texture from the right edge to the left.
  const Vec3 left{-1, 2.2f, -3.06f}, right{1, 2.2f, -3.06f};
  EXPECT_GT(lot.Look(left).luma(), 0.8f);
  EXPECT_LT(lot.Look(right).luma(), 0.2f);
  m.mainTextureOffset = {0.5f, 0};
  EXPECT_LT(lot.Look(left).luma(), 0.2f);
  EXPECT_GT(lot.Look(right).luma(), 0.8f);
  tex->Fill(Color::green());  // drawn into at run time: the GPU copy follows
  lot.w.Frames(12);
  EXPECT_GT(lot.Look(left).g, 0.8f);
  EXPECT_LT(lot.Look(left).r, 0.2f);
  lot.w.scene().Destroy(sign);
  lot.w.Frames(1);

  auto greenPixels = [&] {
    Picture p = lot.w.front.Capture();
    int n = 0;
    for (size_t i = 0; i < p.rgba.size(); i += 4)
      n += p.rgba[i + 1] > p.rgba[i] + 60 && p.rgba[i + 1] > p.rgba[i + 2] + 60;
    return n;
  };
  EXPECT_EQ(greenPixels(), 0);
  GameObject* label = lot.w.scene().CreateObject("Bay");
  label->transform.localPosition = {0, 2.5f, -2};
  auto* text = label->AddComponent<TextMesh>();
  text->text = "BAY 3";
  text->color = Color::green();
  text->characterSize = 0.08f;
  text->fontSize = 80;
  EXPECT_GT(greenPixels(), 150);
}

// A canvas of widgets at one canvas unit a pixel.
struct Widgets {
  test::WindowedGame w{480, 270};
  Slider* slider = nullptr;
  Toggle* toggle = nullptr;
  Dropdown* dropdown = nullptr;
  InputField* field = nullptr;
  PointerEvents* pad = nullptr;
  int ended = 0;
  std::vector<std::string> pointer;

  static GameObject* Place(Scene& s, Transform& parent, const std::string& name, Vec2 at,
                           Vec2 size) {
    return test::PlaceAt(s, parent, name, at, size);
  }
  Widgets() {
    w.Open("Widgets", [this](Scene& s) {
      GameObject* c = s.CreateObject("Canvas");
      c->AddComponent<RectTransform>()->Stretch();
      c->AddComponent<Canvas>()->scaleWithScreen = false;
      Transform& root = c->transform;
      slider = Place(s, root, "Volume", {20, 200}, {200, 40})->AddComponent<Slider>();
      toggle = Place(s, root, "Sound", {260, 200}, {120, 40})->AddComponent<Toggle>();
      dropdown = Place(s, root, "Resolution", {20, 120}, {200, 40})->AddComponent<Dropdown>();
      dropdown->SetOptions({"900x506", "1280x720", "1920x1080"});
      field = Place(s, root, "Pin", {260, 120}, {180, 40})->AddComponent<InputField>();
      field->SetContentType(ContentType::Pin);
      field->SetCharacterLimit(4);
      field->onEndEdit.AddListener([this](const std::string&) { ++ended; });
      GameObject* wheel = Place(s, root, "Wheel", {300, 10}, {100, 80});
      wheel->AddComponent<Image>()->color = {1, 1, 1, 0.2f};
      pad = wheel->AddComponent<PointerEvents>();
      auto log = [this](const char* what) {
        return [this, what](const PointerEventData& d) {
          pointer.push_back(std::string(what) + " " + std::to_string(d.pointerId) + " " +
                            std::to_string(static_cast<int>(d.position.x)));
        };
      };
      pad->onPointerDown.AddListener(log("down"));
      pad->onDrag.AddListener(log("drag"));
      pad->onPointerUp.AddListener(log("up"));
    });
    w.Frames(1);
  }
  void Click(Vec2 at) {
    w.front.PushMouseMove(at);
    w.Frames(1);
    w.front.PushMouseButton(at, true);
    w.Frames(1);
    w.front.PushMouseButton(at, false);
    w.Frames(2);
  }
};

TEST(Interface, SlidersTogglesDropDownsAndTextFieldsWorkWithTheMouse) {
  Widgets u;
  ASSERT_TRUE(u.w.opened) << u.w.error;
  // Drag the slider's knob from the left end to three quarters.
  u.w.front.PushMouseMove({22, 220});
  u.w.Frames(1);
  u.w.front.PushMouseButton({22, 220}, true);
  u.w.Frames(1);
  u.w.front.PushMouseMove({170, 230});
  u.w.Frames(2);
  u.w.front.PushMouseButton({170, 230}, false);
  u.w.Frames(1);
  EXPECT_NEAR(u.slider->value(), 0.75f, 0.03f);

  u.Click({300, 220});
  EXPECT_FALSE(u.toggle->isOn());
  u.Click({300, 220});
  EXPECT_TRUE(u.toggle->isOn());

  // The list opens below the drop-down, one row of 0.9 of its height per entry.
  u.Click({100, 140});
  u.Click({100, 120 - 4 - 36 * 1.5f});
  EXPECT_EQ(u.dropdown->value(), 1);
  EXPECT_EQ(u.dropdown->captionText(), "1280x720");

  // Typing into the PIN field: letters and the fifth digit are refused, and keys stay out of
  // the game while the field has them.
  u.Click({300, 140});
  u.w.front.PushText("12a345");
  u.w.front.PushKey(Key::W, true);
  u.w.Frames(2);
  EXPECT_EQ(u.field->text(), "1234");
  EXPECT_FALSE(u.w.game.input().GetKey(Key::W));
  u.w.front.PushKey(Key::W, false);
  u.Click({100, 250});  // elsewhere: the field is done
  EXPECT_EQ(u.ended, 1);
  u.w.front.PushKey(Key::W, true);
  u.w.Frames(1);
  EXPECT_TRUE(u.w.game.input().GetKey(Key::W));
}

TEST(Interface, TouchesReachThePointerWidgetUnderTheFinger) {
  Widgets u;
  ASSERT_TRUE(u.w.opened) << u.w.error;
  u.w.front.PushFinger(41, {350, 50}, Frontend::FingerPhase::Down);
  u.w.front.PushFinger(42, {100, 20}, Frontend::FingerPhase::Down);  // on nothing
  u.w.Frames(1);
  u.w.front.PushFinger(41, {380, 50}, Frontend::FingerPhase::Move);
  u.w.front.PushFinger(41, {450, 50}, Frontend::FingerPhase::Move);  // off the wheel, still its
  u.w.Frames(1);
  u.w.front.PushFinger(41, {450, 50}, Frontend::FingerPhase::Up);
  u.w.Frames(1);
  EXPECT_EQ(u.pointer,
            (std::vector<std::string>{"down 0 350", "drag 0 380", "drag 0 450", "up 0 450"}));

  // The mouse presses it too, as pointer -1.
  u.pointer.clear();
  u.w.front.PushMouseButton({320, 40}, true);
  u.w.front.PushMouseMove({330, 40});
  u.w.front.PushMouseButton({330, 40}, false);
  u.w.Frames(1);
  EXPECT_EQ(u.pointer, (std::vector<std::string>{"down -1 320", "drag -1 330", "up -1 330"}));
}

TEST(Interface, TheSteeringWheelIsDrawnTurnedAsItsObjectIs) {
  test::WindowedGame w{480, 270};
  ASSERT_TRUE(w.opened) << w.error;
  GameObject* wheel = nullptr;
  w.Open("Wheel", [&](Scene& s) {
    GameObject* c = s.CreateObject("Canvas");
    c->AddComponent<RectTransform>()->Stretch();
    c->AddComponent<Canvas>()->scaleWithScreen = false;
    wheel = Widgets::Place(s, c->transform, "SteeringWheel", {140, 35}, {200, 200});
    auto* image = wheel->AddComponent<Image>();
    image->sprite = "steering_wheel";
    image->color = {0.15f, 0.15f, 0.17f, 1};
  });
  // The orange mark on the rim: at the top at rest, on the right with the wheel turned a
  // quarter clockwise (as the game turns it: a negative angle about z).
  auto orange = [&](Vec2 at) {
    Rgb p = At(w.front.Capture(), at);
    return p.r > 0.8f && p.g > 0.45f && p.g < 0.75f && p.b < 0.3f;
  };
  const Vec2 top{240, 135 + 86}, right{240 + 86, 135};
  EXPECT_TRUE(orange(top));
  EXPECT_FALSE(orange(right));
  wheel->transform.localRotation = Quat::Euler(0, 0, -90);
  EXPECT_FALSE(orange(top));
  EXPECT_TRUE(orange(right));
}

TEST(Interface, AFingerTurnsTheOnScreenWheelOfAParkingLevel) {
  SceneRegistry known;
  RegisterScenes(known);
  if (!known.Has("Parking")) GTEST_SKIP() << "no parking level is registered yet";
  GameOptions touch;
  touch.touchControls = true;
  test::WindowedGame w{640, 360, 0, touch};
  ASSERT_TRUE(w.opened) << w.error;
  RegisterScenes(w.game.scenes());
  ASSERT_TRUE(w.game.OpenScene("Parking"));
  // The level fades in behind a panel that takes every touch; wait until the wheel is free.
  Vec2 centre;
  SteeringWheel* wheel = nullptr;
  for (int i = 0; i < 900 && !wheel; ++i) {
    w.Frames(1);
    GameObject* picture = w.scene().Find("SteeringWheel");
    if (!picture) continue;
    centre = ScreenRect(*picture, w.front.screenSize()).center();
    GameObject* hit = PickUi(w.scene(), w.front.screenSize(), centre + Vec2{0, 40});
    if (hit == picture) wheel = w.scene().FindObjectOfType<SteeringWheel>();
  }
  ASSERT_NE(wheel, nullptr) << "the steering wheel never came up";
  // From the top of the wheel round to its right side: a quarter turn clockwise.
  w.front.PushFinger(3, centre + Vec2{0, 50}, Frontend::FingerPhase::Down);
  w.Frames(1);
  for (int step = 1; step <= 6; ++step) {
    float a = step * 15 * kDeg2Rad;
    w.front.PushFinger(3, centre + Vec2{std::sin(a) * 50, std::cos(a) * 50},
                       Frontend::FingerPhase::Move);
    w.Frames(1);
  }
  EXPECT_NEAR(wheel->wheelAngle, 90, 5);
  EXPECT_TRUE(wheel->wheelBeingHeld);
  w.front.PushFinger(3, centre + Vec2{50, 0}, Frontend::FingerPhase::Up);
  w.Frames(60);
  EXPECT_FALSE(wheel->wheelBeingHeld);
  EXPECT_LT(std::fabs(wheel->wheelAngle), 1);  // let go, it springs back
}

// The entry menu in a window, its buttons pressed with the mouse.
struct Menu : ::testing::Test {
  std::filesystem::path urls =
      std::filesystem::temp_directory_path() / ("haulyard_menu_urls_" + std::to_string(::getpid()));
  std::unique_ptr<test::WindowedGame> w;
  void SetUp() override {
    ::setenv("HAULYARD_URL_LOG", urls.c_str(), 1);
    w = std::make_unique<test::WindowedGame>(640, 360);
    ASSERT_TRUE(w->opened) << w->error;
    RegisterScenes(w->game.scenes());
    ASSERT_TRUE(w->game.OpenScene("giris"));
    w->Frames(2);
  }
  void TearDown() override {
    w.reset();
    ::unsetenv("HAULYARD_URL_LOG");
    std::filesystem::remove(urls);
  }
  Rect RectOf(const std::string& name) {
    return ScreenRect(*w->scene().FindIncludingInactive(name), w->front.screenSize());
  }
  void Click(const std::string& name, bool withinOneFrame = false) {
    Vec2 at = RectOf(name).center();
    w->front.PushMouseMove(at);
    w->Frames(1);
    w->front.PushMouseButton(at, true);
    if (!withinOneFrame) w->Frames(1);
    w->front.PushMouseButton(at, false);
    w->Frames(2);
  }
  bool Visible(const std::string& name) { return w->scene().Find(name) != nullptr; }
};

TEST_F(Menu, ButtonsShowTheirColoursAndAnswerClicks) {
  Rect play = RectOf("LoadLevelgaraj");
  Rgb face = At(w->front.Capture(), {play.x + play.width * 0.12f, play.center().y});
  EXPECT_NEAR(face.r, 0.96f, 0.08f);
  EXPECT_NEAR(face.g, 0.62f, 0.08f);
  EXPECT_NEAR(face.b, 0.11f, 0.08f);

  Click("rate");
  Click("more", true);  // pressed and released between two frames still counts
  const auto& opened = w->services.openedUrls();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], DetailsPageUrl(w->services));
  EXPECT_EQ(opened[1], DeveloperPageUrl(w->services));
}

TEST_F(Menu, TheBackKeyOpensTheQuitMenuWhichShieldsTheMenuBelow) {
  w->front.PushKey(Key::Escape, true);
  w->front.PushKey(Key::Escape, false);
  w->Frames(2);
  ASSERT_TRUE(Visible("exitMenu"));
  Click("rate");  // under the dark overlay now
  EXPECT_TRUE(w->services.openedUrls().empty());
  Click("SetFalseexitMenu");
  EXPECT_FALSE(Visible("exitMenu"));
  Click("rate");
  EXPECT_EQ(w->services.openedUrls().size(), 1u);
}

TEST_F(Menu, SharingPutsTheInvitationOnTheClipboardWithANotice) {
  Click("Share");
  char* clip = SDL_GetClipboardText();
  std::string text = clip ? clip : "";
  SDL_free(clip);
  EXPECT_EQ(text, ShareInvitation(w->services));
  float alpha = 0;
  EXPECT_NE(w->services.notice(alpha), "");
  EXPECT_GT(alpha, 0);
}

TEST(Window, TheGamesResolutionAndQualitySettingsTakeEffect) {
  Lot lot;
  ASSERT_TRUE(lot.w.opened) << lot.w.error;
  lot.w.game.render().SetResolution(400, 300, false);
  lot.w.Frames(2);
  EXPECT_EQ(lot.w.front.screenSize(), (Vec2{400, 300}));
  Picture p = lot.w.front.Capture();
  EXPECT_EQ(p.width, 400);
  EXPECT_EQ(p.height, 300);
  EXPECT_FLOAT_EQ(lot.camera->aspect(), 400.0f / 300.0f);

  struct Case {
    int quality;
    bool shadows;
  } cases[] = {{0, false}, {1, true}, {2, true}};
  for (const Case& c : cases) {
    lot.w.game.render().SetQualityLevel(c.quality);
    lot.w.Frames(1);
    EXPECT_EQ(lot.w.front.lastDraw().shadows, c.shadows) << c.quality;
  }

  // Full screen: the window takes the screen and the world is drawn at the height asked for.
  lot.w.game.render().SetResolution(1280, 720, true);
  lot.w.Frames(2);
  const ScreenResolution& r = lot.w.game.render().resolution;
  EXPECT_TRUE(r.fullScreen);
  Vec2 screen = lot.w.front.screenSize();
  EXPECT_GE(screen.y, 240);
  EXPECT_NEAR(r.aspect(), screen.x / screen.y, 0.01f);
  EXPECT_EQ(lot.w.front.lastDraw().targetHeight, std::min(720, static_cast<int>(screen.y)));
}

}  // namespace
}  // namespace hy
