/*
 * Builds the sensors' display as a stretched holder carrying the ProximityBar widget, with a small
 * panel inside it, and hands the widget its segments and panel.
 */
#include "scenes/proximity_hud.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenes/ui_kit.h"
#include "vehicle/proximity_alarm.h"

namespace hy {

GameObject* BuildProximityBar(Scene& s, Transform& canvas) {
  GameObject* holder = s.CreateObject("ProximitySensors", &canvas);
  holder->AddComponent<RectTransform>()->Stretch();
  auto* widget = holder->AddComponent<ProximityBar>();
  GameObject* bar = MakePanel(s, holder->transform, "ProximityBar", {{0.5f, 0}, {0, 24}, {190, 70}},
                              palette::kPanel);
  struct Row {
    const char* caption;
    float y;
    // Points at the widget's own list, so the loop fills frontSegments and backSegments directly,
    // leftmost segment first.
    std::vector<Ref<Image>>* segments;
  } rows[] = {{"F", 17, &widget->frontSegments}, {"R", -17, &widget->backSegments}};
  for (const Row& row : rows) {
    MakeLabel(s, bar->transform, std::string("Proximity") + row.caption, row.caption,
              {{0, 0.5f}, {10, row.y}, {24, 30}}, 20);
    for (int i = 0; i < 4; ++i) {
      // Segments start at x = 40, 76, 112 and 148; at 32 wide the last ends at 180 inside the 190
      // panel.
      GameObject* seg =
          MakePanel(s, bar->transform, std::string("Proximity") + row.caption + std::to_string(i),
                    {{0, 0.5f}, {40.0f + 36.0f * static_cast<float>(i), row.y}, {32, 24}},
                    {0.25f, 0.27f, 0.3f, 0.8f});
      row.segments->push_back(seg->GetComponent<Image>());
    }
  }
  // Only the inner panel is switched off. The widget sits on the holder, which stays active, so it
  // can keep running while the bar is hidden.
  bar->SetActive(false);
  widget->bar = bar;
  return holder;
}

}  // namespace hy
