#include "platform/ui/modal.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"

namespace hy {

namespace {

// The sorting order of the canvas an object is drawn on: its nearest canvas, since a nested
// canvas is a layer of its own.
int LayerOf(const GameObject& o) {
  for (const Transform* t = &o.transform; t; t = t->parent())
    if (const auto* c = t->gameObject().GetComponent<Canvas>()) return c->sortingOrder;
  return 0;
}

bool Inside(const GameObject& o, const GameObject& panel) {
  for (const Transform* t = &o.transform; t; t = t->parent())
    if (&t->gameObject() == &panel) return true;
  return false;
}

}  // namespace

Modal* TopModal(const Scene& scene) {
  Modal* top = nullptr;
  int topLayer = 0;
  // In scene order, so of two on one layer the one made last (drawn last) wins.
  for (Modal* m : scene.FindObjectsOfType<Modal>()) {
    if (!m->enabled()) continue;
    int layer = LayerOf(m->gameObject());
    if (!top || layer >= topLayer) {
      top = m;
      topLayer = layer;
    }
  }
  return top;
}

bool BlockedByModal(const GameObject& widget) {
  return BlockedByModal(widget, TopModal(widget.scene()));
}

bool BlockedByModal(const GameObject& widget, const Modal* top) {
  if (!top) return false;
  if (Inside(widget, top->gameObject())) return false;
  return LayerOf(widget) <= LayerOf(top->gameObject());
}

}  // namespace hy
