/*
 * Builds a modal keyboard as a tree of objects: a full-screen canvas, a veil, and a panel holding
 * the text strip and the keys. The key listeners share one KeyboardState for the target field, the
 * strip's text and the SHIFT state. A character key, SPACE or DEL sends its edit through
 * InputField::SetText, so the field's own filter decides what stays, and Refresh then redraws the
 * strip and the captions. DONE only calls `close`; removing the keyboard is left to that callback.
 */
#include "platform/ui/onscreen_keyboard.h"

#include <cctype>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/modal.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hy {

namespace {

// Ten characters to a row, as the centring below expects. Letters are stored in upper case, which
// fixes the key names; lower case is made only for captions and typing.
constexpr const char* kRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL'", "ZXCVBNM-.@"};
constexpr float kKey = 84, kGap = 10;
constexpr Color kKeyFace{0.27f, 0.33f, 0.43f, 1};
constexpr Color kWideFace{0.96f, 0.62f, 0.11f, 1};
constexpr Color kLight{0.96f, 0.96f, 0.96f, 1};

// `at` is the offset from the parent's bottom centre to the new box's bottom centre, so a larger y
// is higher up.
GameObject* Box(Scene& s, Transform& parent, const std::string& name, Vec2 at, Vec2 size,
                Color color) {
  GameObject* o = s.CreateObject(name, &parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0};
  rt->pivot = {0.5f, 0};
  rt->anchoredPosition = at;
  rt->sizeDelta = size;
  o->AddComponent<Image>()->color = color;
  return o;
}

Text* Label(Scene& s, GameObject& on, const std::string& text, int fontSize, Color color) {
  GameObject* o = s.CreateObject(on.name + "Label", &on.transform);
  o->AddComponent<RectTransform>()->Stretch();
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->bold = true;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = color;
  return t;
}

// What the keyboard shares between its keys.
struct KeyboardState {
  Ref<InputField> field;
  Ref<Text> preview;
  bool upper = true;
  std::vector<std::pair<char, Ref<Text>>> letters;  // letter keys' captions, for SHIFT
};

void Refresh(KeyboardState& k) {
  // displayText keeps a password masked here too; the underscore stands for the cursor and never
  // enters the field.
  if (Text* p = k.preview.get()) p->text = k.field ? k.field->displayText() + "_" : "";
  for (auto& [c, label] : k.letters)
    if (Text* t = label.get())
      t->text = std::string(1, static_cast<char>(k.upper ? c : std::tolower(c)));
}

}  // namespace

std::string WithoutLastCharacter(const std::string& text) {
  size_t n = text.size();
  // Steps back over continuation bytes, then the cut takes the lead byte as well: "aé" is three
  // bytes, n stops at 2 and one byte remains. Empty text stays empty.
  while (n > 0 && (static_cast<unsigned char>(text[n - 1]) & 0xC0) == 0x80)
    --n;
  return text.substr(0, n > 0 ? n - 1 : 0);
}

GameObject* BuildOnScreenKeyboard(Scene& s, InputField& field, std::function<void()> close) {
  GameObject* root = s.CreateObject("OnScreenKeyboard");
  root->AddComponent<RectTransform>()->Stretch();
  root->AddComponent<Canvas>()->sortingOrder = 1000;
  // The Modal sits on the root so that the keys count as inside it and are not blocked themselves.
  root->AddComponent<Modal>();
  GameObject* veil = s.CreateObject("KeyboardVeil", &root->transform);
  veil->AddComponent<RectTransform>()->Stretch();
  veil->AddComponent<Image>()->color = {0, 0, 0, 0.55f};

  // Ten keys and nine gaps make 930 units; with a row step of 94 the digits sit at y 396 and the
  // bottom row at 20.
  const float width = 10 * kKey + 9 * kGap;
  const float rowStep = kKey + kGap;
  // The listeners hold copies of this pointer, so the state outlives this function.
  auto state = std::make_shared<KeyboardState>();
  state->field = &field;
  GameObject* panel = Box(s, root->transform, "KeyboardPanel", {0, 20},
                          {width + 40, 6 * rowStep + 110}, {0.1f, 0.13f, 0.18f, 0.97f});
  Transform& p = panel->transform;
  GameObject* strip =
      Box(s, p, "KeyboardStrip", {0, 5 * rowStep + 40}, {width, 76}, {0.97f, 0.97f, 0.95f, 1});
  state->preview = Label(s, *strip, "", 34, {0.1f, 0.1f, 0.12f, 1});
  state->preview->gameObject().name = "KeyboardText";

  // An empty `what` means delete the last character.
  auto type = [state](std::string what) {
    InputField* f = state->field.get();
    if (!f) return;
    // In a Name field the filter sets the case of letters, whatever SHIFT says.
    f->SetText(what.empty() ? WithoutLastCharacter(f->text()) : f->text() + what);
    Refresh(*state);
  };
  for (int row = 0; row < 4; ++row) {
    const std::string keys = kRows[row];
    const float y = (4 - row) * rowStep + 20;
    for (size_t i = 0; i < keys.size(); ++i) {
      char c = keys[i];
      // Columns run from 0 to 9 with their middle at 4.5, so x goes from -423 to 423.
      float x = (static_cast<float>(i) - 4.5f) * (kKey + kGap);
      GameObject* key = Box(s, p, std::string("Key") + c, {x, y}, {kKey, kKey}, kKeyFace);
      Text* caption = Label(s, *key, std::string(1, c), 34, kLight);
      if (std::isalpha(static_cast<unsigned char>(c))) state->letters.push_back({c, caption});
      key->AddComponent<Button>()->onClick.AddListener([state, type, c] {
        bool letter = std::isalpha(static_cast<unsigned char>(c));
        // This must read `upper` before it is cleared below.
        type(std::string(1, static_cast<char>(letter && !state->upper ? std::tolower(c) : c)));
        // As a phone's keyboard: a capital starts the text, small letters follow.
        if (letter && state->upper) {
          state->upper = false;
          // The refresh inside `type` still drew capitals, so the captions need another.
          Refresh(*state);
        }
      });
    }
  }
  // The bottom row: SHIFT, SPACE, DEL, DONE.
  struct Wide {
    const char* name;
    const char* caption;
    float x, w;
  };
  // Each x is the middle of the columns a key spans, less 4.5: SPACE covers columns 2 to 6, middle
  // 4, hence -0.5.
  const float unit = kKey + kGap;
  // Over the ten columns: SHIFT two, SPACE five, DEL one, DONE two.
  const Wide wide[] = {{"KeyShift", "SHIFT", -4.0f * unit, 2 * unit},
                       {"KeySpace", "SPACE", -0.5f * unit, 5 * unit},
                       {"KeyDelete", "DEL", 2.5f * unit, unit},
                       {"KeyDone", "DONE", 4.0f * unit, 2 * unit}};
  for (const Wide& w : wide) {
    // Taking off one gap lines the edges up with the rows above: SHIFT is 178 wide, two keys and
    // the gap between them.
    GameObject* key = Box(s, p, w.name, {w.x, 20}, {w.w - kGap, kKey},
                          std::string(w.name) == "KeyDone" ? kWideFace : kKeyFace);
    Label(s, *key, w.caption, 30,
          std::string(w.name) == "KeyDone" ? Color{0.1f, 0.1f, 0.12f, 1} : kLight);
    auto* b = key->AddComponent<Button>();
    const std::string name = w.name;
    if (name == "KeyShift")
      b->onClick.AddListener([state] {
        state->upper = !state->upper;
        Refresh(*state);
      });
    else if (name == "KeySpace")
      b->onClick.AddListener([type] { type(" "); });
    else if (name == "KeyDelete")
      b->onClick.AddListener([type] { type(""); });
    else
      b->onClick.AddListener([close] {
        // Calling an empty std::function would throw.
        if (close) close();
      });
  }
  // The strip was made with no text, so this shows what the field already holds.
  Refresh(*state);
  return root;
}

// Searches depth first below `keyboard`, which is not itself tested. An object that has the name
// but no Button, such as the panel, yields null.
Button* FindKey(GameObject& keyboard, const std::string& name) {
  for (Transform* c : keyboard.transform.children()) {
    if (c->gameObject().name == name) return c->gameObject().GetComponent<Button>();
    if (Button* b = FindKey(c->gameObject(), name)) return b;
  }
  return nullptr;
}

Button* FirstKey(GameObject& keyboard, const InputField& field) {
  // A number starts at the digits, anything else at the first letter.
  switch (field.contentType()) {
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber:
    case ContentType::Pin:
      // These names must match keys built from kRows, or the caller gets null.
      return FindKey(keyboard, "Key1");
    default:
      return FindKey(keyboard, "KeyQ");
  }
}

}  // namespace hy
