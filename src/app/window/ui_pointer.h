#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hy {

class Canvas;
class Component;
class GameObject;
class PointerEvents;
class Scene;

// Canvases in the order they are drawn: by sorting order, then scene order. A canvas nested in
// another is drawn as its own layer at its own order.
std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene);

// Visits the active objects of one canvas in drawing order (a parent before its children),
// leaving out nested canvases, which are layers of their own.
void ForEachInDrawOrder(const Canvas& canvas, const std::function<void(GameObject&)>& visit);

// True when the object stops a pointer: it shows a picture (an Image, even a clear one, which is
// how invisible touch areas are made) or is a widget.
bool CatchesPointer(const GameObject& object);

// The frontmost object under `point` (screen pixels, bottom-left origin) that catches pointers,
// or null. What is drawn on top gets the press, so an overlay panel shields the menu below it.
GameObject* PickUi(const Scene& scene, Vec2 screenSize, Vec2 point);

// The component that answers a press on `target`: the nearest widget (Selectable or
// PointerEvents) on the object or its parents; null when there is none.
Component* PointerHandler(const GameObject& target);

// Carries each pointer's press, drags and release to the PointerEvents that was under it when it
// went down, as the on-screen steering wheel and pedals need. Pointer ids are finger ids for
// touches and -1 for the left mouse button.
class PointerRouter {
 public:
  // True when a PointerEvents took the press.
  bool Down(const Scene& scene, Vec2 screenSize, int pointerId, Vec2 position);
  void Move(int pointerId, Vec2 position);
  void Up(int pointerId, Vec2 position);
  // Releases every held pointer where it last was (focus lost, window closed).
  void ReleaseAll();
  bool holding(int pointerId) const { return held_.count(pointerId) != 0; }

 private:
  // A pointer that is down, the widget it pressed and where it was last.
  struct Held {
    Ref<PointerEvents> target;
    Vec2 last;
  };
  std::map<int, Held> held_;
};

}  // namespace hy
