#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"

namespace hy {

class GameObject;
class Material;
class Mesh;
class Scene;
class Transform;

// A child object showing `mesh` in `material`, placed in its parent's space.
GameObject* MakeMeshObject(Scene& scene, Transform* parent, const std::string& name,
                           std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                           Vec3 localPosition = {}, Quat localRotation = {});
// A lit material of one colour.
std::shared_ptr<Material> Paint(const std::string& name, Color color);
// A glowing material (lamps, markings).
std::shared_ptr<Material> Glow(const std::string& name, Color color);

}  // namespace hy
