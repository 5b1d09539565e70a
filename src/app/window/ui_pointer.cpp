/*
 * Finds the interface object under a point and feeds pointer input to it. Picking repeats the
 * drawing walk, canvas by canvas and parent before child, so the last object containing the point
 * is the one in front. A search from there up its parents finds the component that answers. A
 * press stores that component by handle under the pointer's id, and later moves and the release go
 * to it without picking again, wherever the pointer is by then.
 */
#include "app/window/ui_pointer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace hy {

namespace {

void Visit(GameObject& o, const Canvas& owner, const std::function<void(GameObject&)>& visit) {
  if (!o.activeInHierarchy()) return;
  // The owner itself must pass this test, since the walk starts there. The enabled flag is not
  // consulted, so objects below a disabled nested canvas stay out of the outer canvas's walk too.
  if (const Canvas* c = o.GetComponent<Canvas>(); c && c != &owner) return;
  visit(o);
  // A visitor may create objects under this one; walk a copy of the list.
  std::vector<Transform*> children = o.transform.children();
  for (Transform* child : children)
    Visit(child->gameObject(), owner, visit);
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : scene.FindObjectsOfType<Canvas>())
    if (c->enabled()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

void ForEachInDrawOrder(const Canvas& canvas, const std::function<void(GameObject&)>& visit) {
  Visit(canvas.gameObject(), canvas, visit);
}

bool CatchesPointer(const GameObject& o) {
  if (!o.GetComponent<RectTransform>()) return false;
  if (const auto* i = o.GetComponent<Image>(); i && i->enabled()) return true;
  if (const auto* s = o.GetComponent<Selectable>(); s && s->enabled()) return true;
  if (const auto* p = o.GetComponent<PointerEvents>(); p && p->enabled()) return true;
  return false;
}

GameObject* PickUi(const Scene& scene, Vec2 screenSize, Vec2 point) {
  GameObject* hit = nullptr;
  for (Canvas* canvas : CanvasesInDrawOrder(scene))
    ForEachInDrawOrder(*canvas, [&](GameObject& o) {
      // There is no early exit: a later match overwrites an earlier one, so a hit on a canvas of
      // order 5 replaces one of order 0.
      if (CatchesPointer(o) && ScreenRect(o, screenSize).Contains(point)) hit = &o;
    });
  return hit;
}

// An Image catches a press but does not answer it, so a press on a button's picture climbs to the
// button. On one object an enabled Selectable wins over PointerEvents.
Component* PointerHandler(const GameObject& target) {
  for (const Transform* t = &target.transform; t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    if (auto* s = o.GetComponent<Selectable>(); s && s->enabled()) return s;
    if (auto* p = o.GetComponent<PointerEvents>(); p && p->enabled()) return p;
  }
  return nullptr;
}

bool PointerRouter::Down(const Scene& scene, Vec2 screenSize, int pointerId, Vec2 position) {
  // A second press of a pointer that never came up (a lost release) starts over.
  Up(pointerId, position);
  GameObject* hit = PickUi(scene, screenSize, position);
  if (!hit) return false;
  auto* events = dynamic_cast<PointerEvents*>(PointerHandler(*hit));
  if (!events) return false;
  held_[pointerId] = {Ref<PointerEvents>(events), position};
  events->Press({position, {}, pointerId});
  return true;
}

void PointerRouter::Move(int pointerId, Vec2 position) {
  auto it = held_.find(pointerId);
  if (it == held_.end()) return;
  Vec2 delta = position - it->second.last;
  if (delta == Vec2{}) return;
  it->second.last = position;
  // Listeners may press other widgets or load a scene; the handle keeps this safe.
  Ref<PointerEvents> target = it->second.target;
  if (PointerEvents* e = target.get()) e->Drag({position, delta, pointerId});
}

void PointerRouter::Up(int pointerId, Vec2 position) {
  auto it = held_.find(pointerId);
  if (it == held_.end()) return;
  Held held = it->second;
  // Erased before Release runs, so a listener that calls back into the router finds this pointer
  // already up.
  held_.erase(it);
  if (PointerEvents* e = held.target.get()) e->Release({position, position - held.last, pointerId});
}

void PointerRouter::ReleaseAll() {
  // Up erases from held_, so the second loop needs its own list of ids and positions.
  std::vector<std::pair<int, Vec2>> pointers;
  for (auto& [id, h] : held_)
    pointers.push_back({id, h.last});
  for (auto& [id, at] : pointers)
    Up(id, at);
}

}  // namespace hy
