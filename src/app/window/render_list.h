#pragma once

#include <memory>
#include <vector>

#include "app/window/mat4.h"
#include "platform/core/math.h"
#include "platform/render/light.h"

namespace hy {

class Camera;
class Material;
class Mesh;
class Scene;
class TextMesh;
struct RenderSettings;

namespace gfx {

// One mesh to draw this frame, with everything the GL side needs and nothing of the scene.
struct DrawItem {
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Material> material;
  Mat4 world;
  bool castShadows = true;
  bool receiveShadows = true;
  float viewDepth = 0;  // distance along the camera's forward, for sorting see-through surfaces
  // Which renderer it came from, only ever compared: how the shadow pass knows a mesh again
  // from one frame to the next.
  const void* source = nullptr;
  // Nothing from its object up moves by physics (no rigidbody): scenery the shadow pass may
  // keep in a map drawn once, for as long as its world matrix stays as it was.
  bool still = false;
};

// A light reduced to what the shaders take: colour already scaled by intensity.
struct LightItem {
  LightType type = LightType::Directional;
  Vec3 position;
  Vec3 direction{0, 0, 1};  // where it shines
  Vec3 color{1, 1, 1};
  float intensity = 1;
  float range = 10;
  float cosOuter = 0;  // spot cone edges
  float cosInner = 0;
  LightShadows shadows = LightShadows::None;
};

// A 3D label and where it stands.
struct TextItem {
  const TextMesh* text = nullptr;
  Mat4 world;
};

// The camera's view of this frame.
struct ViewInfo {
  Vec3 eye;
  Quat rotation;
  float fieldOfView = 60;
  float nearPlane = 0.3f;
  float farPlane = 1000;
  float aspect = 16.0f / 9.0f;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  bool bloom = false;
  bool sunShafts = false;
  Mat4 view, projection, viewProjection;
};

// Everything the scene holds for the renderer this frame, collected on the game's side of the
// line so it can be checked without a window.
struct RenderList {
  bool hasCamera = false;
  ViewInfo view;
  std::vector<DrawItem> opaque;       // in scene order
  std::vector<DrawItem> transparent;  // farthest first
  std::vector<DrawItem> shadowsOnly;  // drawn into the shadow map alone
  std::vector<LightItem> suns;        // directional lights, brightest first
  std::vector<LightItem> lamps;       // point and spot lights that reach the view, nearest first
  std::vector<TextItem> texts;
  Color sky{0.35f, 0.55f, 0.85f, 1};  // the sky's zenith colour
  bool hasHorizon = false;            // a sky material's own horizon; else the zenith, paled
  Color horizon;
  int antiAliasingLevel = 2;  // the quality level whose edge smoothing is allowed
  Color ambient;
  bool fog = false;
  Color fogColor;
};

// Collects the enabled renderers on active objects, the lights that shine (intensity above 0),
// the 3D labels and the main camera's view on a screen of `screen` pixels. At most `maxLamps`
// point and spot lights are kept, the ones that matter most to the view. Each enabled mesh group
// is brought up to date first and drawn as its merged meshes, in place of the renderers it
// merged.
RenderList CollectRenderList(const Scene& scene, const RenderSettings& settings, Vec2 screen,
                             int maxLamps);
// The same through another camera, such as a rear-view mirror drawn into its part of the
// screen: the aspect is that of its part.
RenderList CollectRenderList(const Scene& scene, const RenderSettings& settings, Vec2 screen,
                             int maxLamps, const Camera* camera);

// Cameras drawn as insets over the main view: enabled, on active objects, not the main camera,
// and covering only part of the screen. In increasing depth.
std::vector<const Camera*> InsetCameras(const Scene& scene);

// The part of a screen of `screen` pixels a camera draws into: x, y from the bottom-left, w, h.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};
PixelRect ViewportPixels(const Camera& camera, Vec2 screen);

}  // namespace gfx
}  // namespace hy
