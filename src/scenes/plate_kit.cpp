#include "scenes/plate_kit.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_shapes.h"
#include "platform/ui/text_mesh.h"
#include "profile/plate_pictures.h"
#include "profile/profile_texts.h"
#include "scenes/world_kit.h"

namespace hy {

void AddNumberPlates(Scene& s, Transform& truck, float frontZ, float backZ, float height) {
  auto face = Paint("NumberPlate", {0.95f, 0.93f, 0.82f, 1});
  // A box's end faces run their texture across the way a viewer outside sees as mirrored: the
  // plate's picture is turned back, so its left edge shows on the plate's left.
  face->mainTextureScale = {-1, 1};
  face->mainTextureOffset = {1, 0};
  GameObject* plates[2] = {};
  const char* ends[2] = {"Front", "Back"};
  for (int i = 0; i < 2; ++i) {
    const bool front = i == 0;
    GameObject* plate =
        MakeMeshObject(s, &truck, std::string("NumberPlate") + ends[i],
                       MakeBox({0.56f, 0.13f, 0.02f}), face, {0, height, front ? frontZ : backZ});
    // Both plates face outward with the same face of the box, so a picture on it reads the
    // right way round at either end; the text sits a hair in front of that face.
    if (!front) plate->transform.localRotation = Quat::Euler(0, 180, 0);
    GameObject* text = s.CreateObject(std::string("PlateText") + ends[i], &plate->transform);
    text->transform.localPosition = {0, 0, 0.012f};
    text->transform.localRotation = Quat::Euler(0, 180, 0);
    auto* label = text->AddComponent<TextMesh>();
    label->characterSize = 0.07f;
    label->color = {0.08f, 0.08f, 0.1f, 1};
    text->AddComponent<plakacek>()->plaka = label;
    plates[i] = plate;
  }
  auto* pictures = s.CreateObject("PlateLoader", &truck)->AddComponent<PlateLoader>();
  pictures->target1 = plates[0];
  pictures->target2 = plates[1];
}

void AddRearMirror(Scene& s, Transform& truck, Vec3 at) {
  GameObject* mirror = s.CreateObject("RearViewMirror", &truck);
  mirror->tag = "dikiz";
  mirror->transform.localPosition = at;
  mirror->transform.localRotation = Quat::Euler(4, 164, 0);  // a little outward
  auto* cam = mirror->AddComponent<Camera>();
  cam->fieldOfView = 45;
  // A mirror shows what is behind the truck, tens of metres; every mesh it reaches costs a draw.
  cam->farClipPlane = kRearMirrorReach;
  cam->depth = 10;
  // Its height is kept here; the HUD sets its place, under the level's lines at the top.
  cam->rect = {0.36f, 0.72f, 0.28f, 0.15f};
}

}  // namespace hy
