#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/ui_batch.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/ui/rect.h"

struct ImDrawList;

namespace hy {

class Canvas;
class GameObject;
class InputField;
class Scene;

namespace gfx {

class GpuCache;
class UiFonts;

// Draws every canvas of the scene through ImGui in the game's look (rounded panels, big
// touch-friendly buttons, DejaVu text scaled with the canvas) and turns presses, drags and typing
// on widgets into their actions. Only the widget frontmost under the pointer answers it, so
// overlays shield what lies below. Actions are queued while drawing and run between frames,
// because a listener may rebuild the very interface being drawn.
class UiPainter {
 public:
  UiPainter(UiFonts& fonts, GpuCache& cache) : fonts_(&fonts), cache_(&cache) {}

  // Builds this frame's interface inside an ImGui frame (between NewFrame and Render). `mouse`
  // is the pointer in screen pixels from the bottom-left corner, when there is one.
  void Paint(Scene& scene, Vec2 screenSize, std::optional<Vec2> mouse);
  // A short message over everything, such as "copied to the clipboard"; alpha fades it.
  void PaintNotice(const std::string& text, float alpha, Vec2 screenSize);

  // Runs and clears the queued widget actions; returns how many there were.
  int RunActions();
  size_t queuedActions() const { return actions_.size(); }
  // The runs of the last Paint's triangles that leave a box for the painter's own fill (UiHole).
  const std::vector<UiHole>& holes() const { return holes_; }
  // Whether a stack of layers has its middle filled once (on by default); off, each is blended
  // whole, as the tests compare.
  void SetLayerCut(bool on) { cutLayers_ = on; }
  // Whether the last Paint drew the pad's focus ring on a widget.
  bool focusDrawn() const { return focusDrawn_; }

 private:
  // What a canvas passes down its tree while it is drawn.
  struct Context {
    float scale = 1;             // pixels per canvas unit of the layer's root canvas
    float alpha = 1;             // dims the children of a locked widget
    GameObject* live = nullptr;  // the widget object the pointer may operate this frame
    bool showFocus = false;      // a pad is in use: the focused widget shows it
    PadFamily family = PadFamily::Generic;
  };
  void PaintTree(GameObject& o, const Canvas& layer, Context ctx, ImDrawList* dl);
  void PaintObject(GameObject& o, Context& ctx, ImDrawList* dl);
  void PaintText(GameObject& o, const Context& ctx, ImDrawList* dl);
  void Queue(std::function<void()> action) { actions_.push_back(std::move(action)); }
  // A rounded rectangle of one colour in a stack drawn as one: a drop shadow, a lip, a face.
  struct Layer;
  static constexpr int kMaxLayers = 3;
  // Draws `count` layers (at most kMaxLayers), bottom first.
  void PaintLayers(ImDrawList* dl, const Layer* layers, int count);

  UiFonts* fonts_;
  GpuCache* cache_;
  Vec2 screen_;
  std::vector<std::function<void()>> actions_;
  bool focusDrawn_ = false;
  std::vector<UiHole> holes_;
  bool cutLayers_ = true;
  // The text being typed into each field, kept while ImGui edits it.
  struct FieldBuffer {
    Ref<InputField> field;
    std::string text;
  };
  std::unordered_map<const void*, FieldBuffer> fields_;
};

// The pad's focus on a widget whose rectangle is `r` (screen pixels, bottom-left origin): a ring
// around it and the glyph of the button that presses it.
void PaintFocus(ImDrawList* dl, UiFonts& fonts, const Rect& r, Vec2 screen, float scale,
                PadFamily family);

// Corner radius of a panel of this size, in pixels: round enough to read as a game's panel,
// never so round a thin bar turns into a pill, and square for whatever fills the screen.
float PanelRounding(float width, float height, float scale, bool fillsScreen);

}  // namespace gfx
}  // namespace hy
