#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"

namespace hy::test {

// A UI object placed in canvas units from its parent's bottom-left corner: `at` is where its
// bottom-left corner goes.
inline GameObject* PlaceAt(Scene& s, Transform& parent, const std::string& name, Vec2 at,
                           Vec2 size) {
  GameObject* o = s.CreateObject(name, &parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  return o;
}

}  // namespace hy::test
