#pragma once

namespace hy {

class GameObject;
class Scene;
class Transform;

// The parking sensors' bar, small, at the bottom middle of the driving HUD: four segments for
// the front and four for the back, shown while the sensors work. A widget of its own, so the
// rest of the HUD can be laid out anew without it.
GameObject* BuildProximityBar(Scene& scene, Transform& canvas);

}  // namespace hy
