#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/window/frustum.h"
#include "app/window/gl_program.h"
#include "app/window/gpu_cache.h"
#include "app/window/render_list.h"
#include "app/window/shadow_cache.h"

struct ImFont;

namespace hy {
struct ModelPicture;
}

namespace hy::gfx {

// What a quality level turns on.
struct QualityProfile {
  bool specular = true;  // the sun's highlights on paint and glass
  bool smoothEdges = false;
  int shadowMap = 0;         // texels a side of the sun's shadow map; 0: no shadows
  bool softShadows = false;  // filtered edges, for suns that ask for soft shadows
  int maxLamps = 8;
  float anisotropy = 1;  // texture filtering of slanted surfaces; 1: plain
};
QualityProfile ProfileFor(int qualityLevel);

// The 3D view of a RenderList: a sky gradient, lit low-poly meshes with their materials, the
// lamps that are on, sun shadows at the high level, 3D labels, and the camera's bloom and sun
// shafts; drawn into an off-screen target and resolved into the window's back buffer.
class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current GL context.
  bool Init(std::string& error);
  // The font 3D labels are set in, and the GL texture of its atlas.
  void SetLabelFont(ImFont* font, unsigned atlasTexture) {
    labelFont_ = font;
    atlas_ = atlasTexture;
  }

  // Draws into the default framebuffer of `width` × `height` pixels. `viewScale` shrinks the 3D
  // view below the window's size (a lower screen resolution in full screen).
  void Draw(const RenderList& list, int qualityLevel, int width, int height, float viewScale = 1);
  // A second view over the first, into the window's pixels x, y (from the bottom left), w × h,
  // of a window of screenW × screenH: a rear-view mirror. With `keep` (0 and up) the picture is
  // drawn into a kept picture of that number first and shown from it, so ShowInset can show it
  // again on later frames without drawing it.
  void DrawInset(const RenderList& list, int qualityLevel, int x, int y, int w, int h, int screenW,
                 int screenH, int keep = -1);
  // Shows kept picture `keep` again in the same place; false when there is none of that screen
  // size to show.
  bool ShowInset(int keep, int x, int y, int w, int h, int screenW, int screenH);
  // A new picture for kept inset `keep` over two frames: BeginInset draws the first half of the
  // list's draws into a picture of its own and shows the kept one meanwhile (false, drawing
  // nothing, when there is no kept picture of that screen size to show); FinishInset, on the
  // next frame before Draw, draws the rest from the same list and makes it the kept picture
  // ShowInset shows (false when nothing was begun in that place). Its figures go to that
  // frame's stats.
  bool BeginInset(RenderList&& list, int qualityLevel, int x, int y, int w, int h, int screenW,
                  int screenH, int keep);
  bool FinishInset(int keep, int x, int y, int w, int h, int screenW, int screenH);
  // Lets go of the begun pictures and the lists they hold (the scene they came from is gone).
  void DropBegunInsets();

  // A shop's picture of a few meshes into the bound framebuffer, which is picture.size pixels
  // a side and already cleared: lit by a key and a fill light from the camera's side, so every
  // item reads the same way whatever the scene's own lights. The cache calls it.
  void DrawPicture(const ModelPicture& picture);

  GpuCache& cache() { return cache_; }

  // Leaving out what cannot show (meshes outside the view or the shadow map, lamps that do not
  // reach a mesh) is on unless turned off; the tests draw both ways and compare.
  void SetCulling(bool on) { culling_ = on; }
  // The scenery's shadows are kept in a map of their own, drawn again only when its box steps
  // or a kept caster changes, and each frame only what moves is drawn over a copy of it. On
  // unless turned off, which draws every caster every frame into the same box (the tests
  // compare both).
  void SetShadowCache(bool on) { shadowCache_ = on; }
  // How often the kept map has been drawn, and the shadow box has stepped, since Init.
  uint64_t keptShadowDraws() const { return keptDraws_; }
  uint64_t shadowBoxSteps() const { return shadowBox_.steps(); }

  // What the last frame drew, for the timing report and the tests.
  struct Stats {
    int drawCalls = 0;
    int culled = 0;  // draws left out as they could not show
    int lamps = 0;
    bool shadows = false;
    bool bloom = false;
    bool sunShafts = false;
    int insets = 0;       // views drawn over the main one this frame
    int insetsDrawn = 0;  // of them, drawn whole afresh rather than shown from a kept picture
    // Of them, pictures begun (their first half drawn, the kept one shown) and finished (the rest
    // drawn and the new picture shown).
    int insetsBegun = 0, insetsFinished = 0;
    int insetDrawCalls = 0;   // of drawCalls, those of the insets' passes
    bool composited = false;  // drawn off screen and composited, rather than straight to the window
    int targetWidth = 0, targetHeight = 0;
    double shadowSeconds = 0;  // the sun's shadow pass, measured only when timing is on
    // Meshes drawn into the shadow maps, and whether the map of the scenery's was drawn again.
    int shadowCasters = 0;
    bool keptShadowsDrawn = false;
  };
  const Stats& stats() const { return stats_; }
  // Waits for the driver after the shadow pass so the timing report can split it out; costs a
  // stall, so only --timing turns it on.
  void SetTimingPasses(bool on) { timePasses_ = on; }

 private:
  bool timePasses_ = false;
  // The off-screen picture of the world, for the passes that read it back.
  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  // A smaller picture for bloom and sun shafts.
  struct Half {
    unsigned fbo = 0, tex = 0;
    int width = 0, height = 0;
  };
  void EnsureTarget(int width, int height);
  // Plain 8-bit colour where nothing brighter than white is kept; high range for bloom's input.
  static void ShapeTarget(Target& t, int width, int height, bool highRange);
  void EnsureHalf(Half& h, int width, int height);
  static void FreeTarget(Target& t);
  static void FreeHalf(Half& h);
  void EnsureShadowMap(int size);
  Mat4 DrawShadows(const RenderList& list, const LightItem& sun, int size);
  // Casters into the bound shadow map; `cover`, when given, gathers the texels they can write.
  void DrawCasters(const std::vector<const DrawItem*>& items, const Mat4& lightViewProj,
                   TexelRect* cover);
  // Depth texels of the kept map into the one the frame samples.
  void CopyKeptShadows(const TexelRect& r);
  // `finish`: the shaders apply the picture's last touch themselves (no composite pass).
  void DrawSky(const RenderList& list, bool finish, int width, int height);
  void DrawMeshes(const RenderList& list, const std::vector<DrawItem>& items, bool shadowOn,
                  const Mat4& shadowMatrix, bool soft, bool finish, int width, int height);
  void DrawLabels(const RenderList& list, bool finish, int width, int height);
  // The two halves of DrawLabels: the triangles of the list's labels, and drawing them.
  void LabelVertices(const RenderList& list, std::vector<float>& out);
  void DrawLabelVertices(const std::vector<float>& vertices, const Mat4& viewProjection,
                         bool finish, int width, int height);
  void DrawPost(const RenderList& list, bool smoothEdges, int width, int height);
  void FullScreen(GlProgram& p);
  // The lit shader for what a draw needs (see kLitFragment), compiled on first use.
  static int LitKey(int shadows, bool specular, bool textured, bool lit, bool finish, bool lamps,
                    int suns);
  GlProgram* LitVariant(int key, std::string& error);

  static constexpr size_t kLitVariants = 512;
  std::array<std::unique_ptr<GlProgram>, kLitVariants> litVariants_;
  std::array<bool, kLitVariants> litFailed_{};
  std::array<uint64_t, kLitVariants> litPass_{};  // the pass that last gave it the shared uniforms
  std::array<uint64_t, kLitVariants> litLampsPass_{};  // and the lamps of its last draw
  std::array<uint32_t, kLitVariants> litLamps_{};
  bool culling_ = true;
  // Above 0 (an inset's pass): meshes that would span fewer pixels than this across are left
  // out, as the width of a pixel at one metre times this many pixels.
  float tinyBelow_ = 0;
  uint64_t pass_ = 0;
  // The lights of the frame, as the lit shader takes them.
  int sunCount_ = 0, lampCount_ = 0;
  float suns_[2 * 3] = {}, sunColors_[2 * 3] = {};
  float lampPos_[16 * 4] = {}, lampColor_[16 * 4] = {}, lampDir_[16 * 4] = {},
                      lampCone_[16 * 4] = {};
  GlProgram depth_, sky_, label_, bright_, blur_, shaftMask_, shaftBlur_, composite_;
  GlProgram keptCopy_;  // copies a kept inset back into the window
  bool keptCopyFailed_ = false;
  unsigned emptyVao_ = 0;
  unsigned labelVao_ = 0, labelVbo_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;  // the map the frame samples
  unsigned keptFbo_ = 0, keptTex_ = 0;      // the scenery's shadows alone
  int shadowSize_ = 0;
  bool shadowCache_ = true;
  ShadowBox shadowBox_;
  SteadyCasters steady_;
  bool keptValid_ = false;
  uint64_t keptBox_ = 0;  // the step of the shadow box the kept map was drawn in
  uint64_t keptDraws_ = 0;
  float shadowBiasScale_ = 1;
  std::vector<KeptCaster> kept_, keptNow_;      // what the kept map holds, and what it would now
  std::vector<KeptCaster> moving_, movingNow_;  // the moving casters of the last frame, and now
  bool liveCached_ = false;  // the last frame drew the sampled map over the kept one
  std::vector<const DrawItem*> keptItems_, movingItems_;
  TexelRect dirty_;  // texels of the sampled map the moving casters wrote last frame
  Target target_;
  // Which part of its draws an inset pass draws: all, or the first or second half of a picture
  // drawn over two frames.
  enum class InsetHalf { Whole, First, Second };
  // A kept inset: the picture shown, and the one drawn next, each the window's size so every
  // pixel is shaded as it would be in the window itself (the finishing touch reads the pixel's
  // place on the screen); and while a picture is begun, what its second half needs.
  struct KeptInset {
    Target shown, next;
    bool begun = false;
    RenderList list;  // without its labels, which are only lent by the scene
    std::vector<float> labels;
    size_t split = 0;  // where the first half's draws ended
    int qualityLevel = 0;
    int x = 0, y = 0, w = 0, h = 0;
  };
  // Draws `half` of an inset's picture into framebuffer `into`; the first half clears it and
  // leaves its end in `split`, the second starts there and draws `labels` at the end.
  void InsetPass(const RenderList& list, InsetHalf half, unsigned into, int x, int y, int w, int h,
                 int screenW, int screenH, size_t& split, const std::vector<float>* labels);
  // Kept inset `keep` with both pictures of screenW × screenH, made when missing; null when the
  // copy back into the window cannot be compiled.
  KeptInset* Kept(int keep, int screenW, int screenH);
  std::vector<KeptInset> keptInsets_;
  Stats early_;  // what FinishInset drew before Draw began the frame's figures
  InsetHalf slice_ = InsetHalf::Whole;  // of the opaque draws, those DrawMeshes draws
  size_t split_ = 0;
  Half bloomA_, bloomB_, shaftA_, shaftB_;
  GpuCache cache_;
  ImFont* labelFont_ = nullptr;
  unsigned atlas_ = 0;
  Stats stats_;
  bool specular_ = true;
  std::vector<float> labelVertices_;
  struct Ordered {
    const DrawItem* item;
    bool flat;
    float height;
    unsigned texture;
  };
  std::vector<Ordered> order_;
  // The draws of the pass that can show, with the lamps that reach each and its shadow lookup.
  struct Visible {
    const Ordered* drawn;
    uint32_t lamps;
    bool receives;
  };
  std::vector<Visible> visible_;
};

// The screen point of the sun for the shafts: where the light comes from, in 0..1 of the view;
// false when the sun is behind the camera.
bool SunOnScreen(const ViewInfo& view, Vec3 sunDirection, Vec2& out);

}  // namespace hy::gfx
