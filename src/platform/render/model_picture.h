#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hy {

class Material;
class Mesh;

// One mesh of a picture, placed in the picture's own frame.
struct ModelPart {
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Material> material;
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
  // Drawn, but left out of the framing: what the subject stands against (a panel a sticker is
  // on), which may run past the picture's edges.
  bool backdrop = false;
};

// A small square picture of a few meshes as a camera sees them: what a shop shows of an item it
// sells. Only a description: the window renders it once into a texture and draws that wherever
// an Image shows it, and renders it again only when something here changes (a part's material
// colour, the camera); a headless run keeps the description and names it.
struct ModelPicture {
  std::string name;  // what it shows, as --dump-ui names it
  std::vector<ModelPart> parts;
  Vec3 eye;
  Quat rotation;  // the camera's; it looks along its +z with y up
  float fieldOfView = 30;
  Color background{0.6f, 0.65f, 0.72f, 1};
  int size = 192;  // pixels a side of the rendered picture

  // Changes whenever what the picture would show changes; equal descriptions hash alike.
  uint64_t Hash() const;
};

// An axis-aligned box; empty until something is added.
struct Bounds {
  Vec3 min, max;
  bool empty = true;
  void Add(Vec3 p);
  Vec3 centre() const { return (min + max) * 0.5f; }
};

// The box round every vertex of every part but the backdrop, in the picture's frame.
Bounds PartsBounds(const std::vector<ModelPart>& parts);
// A part's vertex in the picture's frame.
Vec3 PartPoint(const ModelPart& part, Vec3 vertex);

// Sets the camera to look along `viewDirection` at the parts' bounds from just far enough that
// every corner of the bounds lands within `fill` of the square's half-width from its middle: a
// rim and a load-box sticker both fill their picture. Nothing to frame leaves the camera alone.
void FrameParts(ModelPicture& picture, Vec3 viewDirection, float fill = 0.86f);

// Where a point of the picture's frame lands: x and y from -1 to 1 across the square (right and
// up), z its distance in front of the camera.
Vec3 PicturePoint(const ModelPicture& picture, Vec3 point);

}  // namespace hy
