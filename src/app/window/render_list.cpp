/*
 * Flattens a scene into the draws, lights and labels that one camera's picture needs. The view is
 * worked out first, because the depth of each item and the choice of lamps are measured from its
 * eye. Mesh groups come before single renderers, since the pieces a group has merged must then be
 * skipped. InsetCameras picks the further cameras that fill only part of the screen, and
 * ViewportPixels gives their place in pixels, which also sets the aspect of their view.
 */
#include "app/window/render_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/sky_material.h"
#include "platform/ui/text_mesh.h"

namespace hy::gfx {

namespace {

// Made once and shared, so an item without a material keeps the same address from frame to frame
// and Fingerprint sees no change.
const std::shared_ptr<const Material>& DefaultMaterial() {
  static const std::shared_ptr<const Material> m = std::make_shared<Material>("Default");
  return m;
}

Vec3 Rgb(Color c, float scale) {
  return {c.r * scale, c.g * scale, c.b * scale};
}

}  // namespace

RenderList CollectRenderList(const Scene& scene, const RenderSettings& settings, Vec2 screen,
                             int maxLamps) {
  return CollectRenderList(scene, settings, screen, maxLamps, MainCamera(scene));
}

std::vector<const Camera*> InsetCameras(const Scene& scene) {
  std::vector<const Camera*> out;
  const Camera* main = MainCamera(scene);
  for (const Camera* c : scene.FindObjectsOfType<Camera>()) {
    if (c == main || !c->enabled()) continue;
    const Camera::ViewportRect& r = c->rect;
    // Skips empty rectangles and those covering the full screen; one of full width but 0.3 high
    // still counts as an inset. The negated test also turns away NaN.
    if (!(r.width > 0 && r.height > 0) || (r.width >= 1 && r.height >= 1)) continue;
    out.push_back(c);
  }
  // Lower depth comes first, and cameras of equal depth keep the order in which they were found.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

PixelRect ViewportPixels(const Camera& camera, Vec2 screen) {
  const Camera::ViewportRect& r = camera.rect;
  float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
  float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f), y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
  PixelRect p;
  p.x = static_cast<int>(std::lround(x0 * screen.x));
  p.y = static_cast<int>(std::lround(y0 * screen.y));
  // Both edges are rounded and the size is their difference, so neighbouring rectangles share a
  // border. On 101 pixels split at 0.5, the left part is 0 to 51 and the right starts at 51 with
  // width 50; rounding each width alone would give 102.
  p.width = std::max(0, static_cast<int>(std::lround(x1 * screen.x)) - p.x);
  p.height = std::max(0, static_cast<int>(std::lround(y1 * screen.y)) - p.y);
  return p;
}

RenderList CollectRenderList(const Scene& scene, const RenderSettings& settings, Vec2 screen,
                             int maxLamps, const Camera* camera) {
  RenderList list;
  list.ambient = settings.ambientLight;
  list.fog = settings.fog;
  list.fogColor = settings.fogColor;
  list.antiAliasingLevel = settings.antiAliasingLevel;
  // Null when there is no skybox or it is a plain material; the ambient light of the settings then
  // stays.
  const auto* sky = dynamic_cast<const SkyMaterial*>(settings.skybox.get());
  if (sky) {
    list.ambient = sky->ambient;
    list.hasHorizon = true;
    list.horizon = sky->horizon;
  }

  if (const Camera* cam = camera) {
    ViewInfo& v = list.view;
    list.hasCamera = true;
    v.eye = cam->transform().position();
    v.rotation = cam->transform().rotation().normalized();
    v.fieldOfView = std::clamp(cam->fieldOfView, 1.0f, 179.0f);
    v.nearPlane = std::max(cam->nearClipPlane, 0.01f);
    // Keeps the planes apart, as Perspective divides by their difference: near 0.01 and far 0
    // become 0.01 and 0.02.
    v.farPlane = std::max(cam->farClipPlane, v.nearPlane * 2);
    v.aspect = screen.y > 0 ? cam->aspect() : 1.0f;
    if (cam->rect.width < 1 || cam->rect.height < 1) {
      // Uses the rounded pixels that the picture will fill: 300 by 160 gives 1.875.
      PixelRect part = ViewportPixels(*cam, screen);
      v.aspect = part.height > 0 ? static_cast<float>(part.width) / part.height : 1.0f;
    }
    // An inset of zero width ends here with aspect 0 and takes the shape of the whole screen.
    if (!(v.aspect > 0) || !std::isfinite(v.aspect))
      v.aspect = screen.y > 0 ? screen.x / screen.y : 1;
    v.clearColor = cam->clearColor;
    v.bloom = cam->bloom;
    v.sunShafts = cam->sunShafts;
    v.view = ViewMatrix(v.eye, v.rotation);
    v.projection = Mat4::Perspective(v.fieldOfView, v.aspect, v.nearPlane, v.farPlane);
    v.viewProjection = v.projection * v.view;
  }
  const Vec3 eye = list.view.eye;
  const Vec3 forward = list.view.rotation * Vec3::forward();

  // The sky takes the skybox material's colour; without one, the camera's background colour.
  list.sky = settings.skybox ? settings.skybox->color : list.view.clearColor;

  auto add = [&](DrawItem item, bool shadowsOnly) {
    Vec3 centre = item.world.TransformPoint({});
    // Depth is measured along the view direction to the item's origin, not to the middle of its
    // mesh.
    item.viewDepth = Dot(centre - eye, forward);
    if (shadowsOnly) {
      // An item that is neither seen nor casts a shadow is dropped. Below, an alpha under 0.999
      // makes an item transparent whatever its shader.
      if (item.castShadows) list.shadowsOnly.push_back(std::move(item));
    } else if (item.material->shader == ShaderKind::Transparent || item.material->color.a < 0.999f)
      list.transparent.push_back(std::move(item));
    else
      list.opaque.push_back(std::move(item));
  };

  // Parts that move together, each drawn as a few merged meshes: every group catches up with
  // its pieces first, and the pieces it merged are left out below.
  std::vector<const MeshRenderer*> merged;
  for (MeshGroup* g : scene.FindObjectsOfType<MeshGroup>()) {
    if (!g->enabled()) continue;
    // Must come before draws() and pieces() are read, or the list would hold the group's earlier
    // state.
    g->Refresh();
    const Mat4 world = WorldMatrix(g->transform());
    const bool still = g->gameObject().GetComponentInParent<Rigidbody>() == nullptr;
    for (const MeshGroup::Draw& d : g->draws()) {
      DrawItem item;
      item.mesh = d.mesh;
      item.material = d.material ? std::shared_ptr<const Material>(d.material) : DefaultMaterial();
      item.world = world;
      // The visible meshes of a group cast no shadow themselves; its shadow-only draws do, and add
      // keeps those only because this flag is set.
      item.castShadows = d.shadowsOnly;
      item.receiveShadows = d.receiveShadows;
      item.source = d.mesh.get();
      item.still = still;
      add(std::move(item), d.shadowsOnly);
    }
    merged.insert(merged.end(), g->pieces().begin(), g->pieces().end());
  }
  // Ordered by address just for the binary search below, which spares a scan of all pieces for
  // each renderer.
  std::sort(merged.begin(), merged.end());

  for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
    if (!r->enabled() || !r->mesh || r->mesh->indices.empty()) continue;
    if (std::binary_search(merged.begin(), merged.end(), r)) continue;
    DrawItem item;
    item.mesh = r->mesh;
    item.material = r->sharedMaterial() ? std::shared_ptr<const Material>(r->sharedMaterial())
                                        : DefaultMaterial();
    item.world = WorldMatrix(r->transform());
    item.castShadows = r->castShadows;
    item.receiveShadows = r->receiveShadows;
    item.source = r;
    item.still = r->gameObject().GetComponentInParent<Rigidbody>() == nullptr;
    add(std::move(item), r->shadowsOnly);
  }
  // Farthest first, so nearer surfaces blend over those behind them; equal depths keep their
  // order, which avoids flicker.
  std::stable_sort(list.transparent.begin(), list.transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });

  // A lamp and how much it matters to the view: nearer and wider reaching first.
  struct Ranked {
    LightItem light;
    float score;
  };
  std::vector<Ranked> lamps;
  for (Light* l : scene.FindObjectsOfType<Light>()) {
    if (!l->enabled() || !(l->intensity > 0)) continue;
    LightItem item;
    item.type = l->type;
    item.position = l->transform().position();
    item.direction = l->transform().forward().normalized();
    // The colour already includes the intensity, which is also stored alone to rank the suns.
    item.color = Rgb(l->color, l->intensity);
    item.intensity = l->intensity;
    // The floor keeps the score below from dividing by zero.
    item.range = std::max(l->range, 0.01f);
    // A spotAngle of 60 gives a half angle of 30 degrees: cosOuter is 0.866 and cosInner, at 24
    // degrees, 0.914.
    float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
    item.cosOuter = std::cos(half);
    // A soft rim a fifth of the cone wide, so spot edges do not cut hard.
    item.cosInner = std::cos(half * 0.8f);
    item.shadows = l->shadows;
    if (l->type == LightType::Directional) {
      // A sky brings its own sunlight: dusk is orange and low, night a faint blue.
      if (sky) {
        // Replaces the light's own colour and strength, so under a sky all suns tie in the sort
        // and stay in the order found.
        item.color = Rgb(sky->sunColor, sky->sunIntensity);
        item.intensity = sky->sunIntensity;
      }
      list.suns.push_back(item);
      continue;
    }
    // A lamp far outside the view's reach cannot light anything the player sees.
    float distance = Distance(item.position, eye);
    // With the far plane at 800, a lamp 900 away with range 50 is dropped, as its light stops 850
    // from the eye.
    if (list.hasCamera && distance - item.range > list.view.farPlane) continue;
    // Lower is better: a lamp 20 away with range 40 scores 0.5 and beats one 5 away with range 5,
    // which scores 1.
    lamps.push_back({item, distance / item.range});
  }
  std::stable_sort(list.suns.begin(), list.suns.end(), [](const LightItem& a, const LightItem& b) {
    return a.intensity > b.intensity;
  });
  std::stable_sort(lamps.begin(), lamps.end(),
                   [](const Ranked& a, const Ranked& b) { return a.score < b.score; });
  // The index is compared as an int, so a maxLamps of zero or less keeps no lamp.
  for (size_t i = 0; i < lamps.size() && static_cast<int>(i) < maxLamps; ++i)
    list.lamps.push_back(lamps[i].light);

  for (TextMesh* t : scene.FindObjectsOfType<TextMesh>()) {
    if (!t->enabled() || t->text.empty()) continue;
    // The label is held by pointer, so its text and colour are read when the list is used, while
    // its matrix is fixed here.
    list.texts.push_back({t, WorldMatrix(t->transform())});
  }
  return list;
}

}  // namespace hy::gfx
