/*
 * Checks the queries that list the visible UI, find a widget by name and describe it in a line of
 * text. All the tests start from the same menu scene, which holds a hidden panel, a duplicate name
 * and an object without UI, so that each query has something it must leave out.
 */
#include "platform/ui/ui_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "support/test_game.h"

namespace hy {
namespace {

// A small menu: a canvas with live widgets, a hidden finish panel whose Retry button shares its
// name with a visible one, and a world object that is no UI.
struct MenuScene {
  test::TestGame t;
  Scene* scene = nullptr;
  MenuScene() {
    scene = &t.Open("Menu", [](Scene& s) {
      GameObject* canvas = s.CreateObject("Canvas");
      canvas->AddComponent<Canvas>();
      canvas->AddComponent<RectTransform>();
      Transform* root = &canvas->transform;

      // Made before the visible widgets, so its Retry comes first in the scene: a search that took
      // the first name match without checking visibility would return the wrong button.
      GameObject* finish = s.CreateObject("FinishMenu", root);
      finish->AddComponent<RectTransform>();
      s.CreateObject("Retry", &finish->transform)->AddComponent<Button>();
      // Only the panel is switched off. Its Retry is hidden through its parent, so visibility has
      // to be judged over the whole hierarchy.
      finish->SetActive(false);

      GameObject* play = s.CreateObject("Play", root);
      play->AddComponent<RectTransform>();
      play->AddComponent<Button>();
      s.CreateObject("Label", &play->transform)->AddComponent<Text>()->text = "Play";
      s.CreateObject("BuyCar", root)->AddComponent<Button>()->interactable = false;
      s.CreateObject("Sound", root)->AddComponent<Toggle>();
      auto* volume = s.CreateObject("Volume", root)->AddComponent<Slider>();
      volume->SetValue(0.5f);
      s.CreateObject("Money", root)->AddComponent<Text>()->text = "1,400 $";
      s.CreateObject("Retry", root)->AddComponent<Button>();
      s.CreateObject("Quote", root)->AddComponent<Text>()->text = "say \"hi\"\nbye";
      s.CreateObject("Truck");
    });
  }
};

TEST(UiQuery, VisibleUiListsLiveUiObjectsInSceneOrder) {
  MenuScene m;
  std::vector<std::string> names;
  for (GameObject* o : VisibleUi(*m.scene))
    names.push_back(o->name);
  // Label follows Play because it is its child; here creation order and a parent-first walk of the
  // tree give the same list.
  EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "Play", "Label", "BuyCar", "Sound", "Volume",
                                             "Money", "Retry", "Quote"}));
}

TEST(UiQuery, FindsOnlyVisibleObjectsByExactName) {
  MenuScene m;
  Scene& s = *m.scene;
  Button* retry = FindWidget<Button>(s, "Retry");
  ASSERT_NE(retry, nullptr);
  EXPECT_TRUE(retry->gameObject().activeInHierarchy());
  // Both buttons are called Retry, so the parent's name is what proves the visible one was found.
  EXPECT_EQ(retry->gameObject().transform.parent()->gameObject().name, "Canvas");

  EXPECT_EQ(FindWidget<Button>(s, "Label"), nullptr);  // there, but no button
  EXPECT_EQ(FindWidget<Button>(s, "play"), nullptr);
  EXPECT_EQ(FindVisibleUi(s, "FinishMenu"), nullptr);
  EXPECT_EQ(FindVisibleUi(s, "Truck"), nullptr);

  // The panel is still inactive at this point, so it is fetched with the lookup that covers
  // inactive objects.
  s.FindIncludingInactive("FinishMenu")->SetActive(true);
  EXPECT_NE(FindVisibleUi(s, "FinishMenu"), nullptr);
}

TEST(UiQuery, DescribeWidgetGivesKindsAndValuesOnOneLine) {
  MenuScene m;
  struct Case {
    const char* object;
    const char* want;
  };
  // BuyCar has no Text child, so its quoted name comes from the object, while a Text shows its
  // content. Quotes and newlines are escaped, which keeps the answer on one line, and a bare
  // canvas gives an empty string.
  const Case cases[] = {
      {"Play", "Button \"Play\" [interactable]"},
      {"BuyCar", "Button \"BuyCar\" [not interactable]"},
      {"Label", "Text \"Play\""},
      {"Money", "Text \"1,400 $\""},
      {"Sound", "Toggle on"},
      {"Volume", "Slider 0.5"},
      {"Quote", "Text \"say \\\"hi\\\"\\nbye\""},
      {"Canvas", ""},
  };
  for (const Case& c : cases) {
    GameObject* o = m.scene->Find(c.object);
    ASSERT_NE(o, nullptr) << c.object;
    EXPECT_EQ(DescribeWidget(*o), c.want) << c.object;
  }
  m.scene->Find("Sound")->GetComponent<Toggle>()->SetIsOn(false);
  // The interactable flag stays true here; a disabled component is enough to be described as not
  // interactable.
  m.scene->Find("Play")->GetComponent<Button>()->SetEnabled(false);
  EXPECT_EQ(DescribeWidget(*m.scene->Find("Sound")), "Toggle off");
  EXPECT_EQ(DescribeWidget(*m.scene->Find("Play")), "Button \"Play\" [not interactable]");
}

}  // namespace
}  // namespace hy
