/*
 * Puts a running game into a desktop window: SDL gives the window, events and sound, OpenGL draws
 * the 3D view, and ImGui draws the interface over it. Open builds everything and hands Draw to the
 * game as its onRender callback. After that PumpEvents turns SDL events into input and window
 * changes, and Frame advances the game, submits sound, swaps the buffers and adds up timings. The
 * Push methods put made-up events into SDL's own queue, so they take effect at the next
 * PumpEvents. Impl holds the shared state, and its destructor takes it down in dependency order.
 */
#include "app/window/frontend.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <link.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <sstream>

#include "app/window/audio_device.h"
#include "app/window/frame_log.h"
#include "app/window/imgui_gl.h"
#include "app/window/input_pump.h"
#include "app/window/inset_reuse.h"
#include "app/window/render_list.h"
#include "app/window/scene_renderer.h"
#include "app/window/ui_fonts.h"
#include "app/window/ui_painter.h"
#include "app/window/window_services.h"
#include "menus/settings.h"
#include "platform/core/game.h"
#include "platform/core/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"

namespace hy {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// What every thread of the process (the software renderer's among them) has run, in seconds:
// the work of a frame, where the time on the clock also holds the waits for a busy machine.
double ProcessCpuSeconds() {
  // Zeroed first, so a failed clock call reads as 0; 2 s and 500000000 ns add up to 2.5.
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The first frames compile shaders and upload meshes; they say nothing about the steady cost.
constexpr int kWarmUpFrames = 10;

void ApplyGameStyle() {
  ImGuiStyle& s = ImGui::GetStyle();
  s.WindowRounding = 14;
  s.PopupRounding = 14;
  s.FrameRounding = 10;
  s.GrabRounding = 10;
  s.WindowBorderSize = 0;
  s.PopupBorderSize = 0;
  s.WindowPadding = {10, 10};
  s.ItemSpacing = {6, 6};
  ImVec4* c = s.Colors;
  c[ImGuiCol_PopupBg] = {0.13f, 0.17f, 0.24f, 0.97f};
  c[ImGuiCol_Text] = {0.96f, 0.96f, 0.96f, 1};
  c[ImGuiCol_Header] = {0.96f, 0.62f, 0.11f, 0.85f};
  c[ImGuiCol_HeaderHovered] = {0.96f, 0.62f, 0.11f, 0.55f};
  c[ImGuiCol_HeaderActive] = {0.96f, 0.62f, 0.11f, 1};
  c[ImGuiCol_TextSelectedBg] = {0.96f, 0.62f, 0.11f, 0.45f};
  c[ImGuiCol_NavHighlight] = {0, 0, 0, 0};
}

// ImGui uses these entries as indices into its key-down array, so whatever feeds that array must
// index it by SDL scancode as well. The clipboard reader needs ClipboardUserData to point at a
// std::string, which Open sets just before calling this.
void MapImGuiKeys(ImGuiIO& io) {
  io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
  io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
  io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
  io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
  io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
  io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
  io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
  io.KeyMap[ImGuiKey_Insert] = SDL_SCANCODE_INSERT;
  io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
  io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
  io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
  io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
  io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
  io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
  io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
  io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
  io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
  io.KeyMap[ImGuiKey_Y] = SDL_SCANCODE_Y;
  io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;
  io.SetClipboardTextFn = [](void*, const char* text) { SDL_SetClipboardText(text); };
  io.GetClipboardTextFn = [](void* user) -> const char* {
    // ImGui keeps the pointer until the next call; SDL's copy must be freed.
    auto* keep = static_cast<std::string*>(user);
    char* text = SDL_GetClipboardText();
    *keep = text ? text : "";
    SDL_free(text);
    return keep->c_str();
  };
}

// The leak checker runs at exit, after SDL_Quit has let the GL driver go: what the driver still
// held then looks leaked, with no module left to name. Under the sanitizers the driver stays
// mapped, so its memory is seen for what it is, and the driver's own leaks carry its name for
// the suppression file. A normal build unloads it as usual.
void KeepGlDriverMapped() {
#if defined(__SANITIZE_ADDRESS__)
  // Walks the loaded modules and reopens those whose path looks like a GL driver's. RTLD_NOLOAD
  // loads nothing new; it only lets RTLD_NODELETE be set on a module already there, which is why
  // Open calls this after the GL context exists.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        std::string path = info->dlpi_name ? info->dlpi_name : "";
        if (path.find("/dri/") != std::string::npos || path.find("libgallium") != std::string::npos)
          dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

// Runs KeyFromScancode backwards by trying the scancodes in turn, so the two cannot disagree.
// Where several scancodes give the same key, the lowest is returned.
int ScancodeFor(Key key) {
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
    if (KeyFromScancode(sc) == key) return sc;
  return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

// Everything the window owns, in the order it is torn down again.
struct Frontend::Impl {
  // Neither pointer is owned, and the game must outlive the window; services may be null.
  Game* game;
  WindowServices* services;
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  ImGuiContext* imgui = nullptr;
  std::string clipboard;  // ImGui's view of the clipboard
  gfx::UiFonts fonts;
  std::unique_ptr<gfx::ImGuiGl> imguiGl;
  std::unique_ptr<gfx::SceneRenderer> renderer;
  std::unique_ptr<gfx::UiPainter> painter;
  InputPump pump;
  AudioDevice audio;
  bool sdlUp = false;
  bool vsync = false;
  bool minimized = false;
  bool closed = false;
  // Window size in SDL's window units and drawable size in pixels; on a high-DPI screen they
  // differ, and the mouse Push methods convert between them.
  int winW = 0, winH = 0, drawW = 0, drawH = 0;
  // The resolution the window was last matched to; ApplySettings compares the game's setting with
  // it.
  ScreenResolution applied;
  FrameTiming timing;
  int framesSeen = 0;
  double cpuAtStart = 0;
  double lastScene3d = 0, lastInterface = 0, lastInterfaceBuild = 0, lastInterfaceSubmit = 0;
  double lastLists = 0, lastShadows = 0, lastInsets = 0;
  float lastSeconds = 1.0f / 60.0f;
  FrameLog frameLog;  // each measured frame, when HAULYARD_FRAME_LOG names a file
  uint64_t boxStepsSeen = 0;
  std::vector<gfx::InsetReuse> insetReuse;        // one for each inset camera, in their order
  std::vector<const Camera*> insetCameras;        // this frame's
  std::vector<gfx::InsetReuse::Step> insetSteps;  // what FinishInsets left each to do
  bool reuseInsets = true;
  const Scene* insetScene = nullptr;  // the scene the kept pictures were drawn in

  Impl(Game& g, WindowServices* s) : game(&g), services(s), pump(g.input()) {}

  // The painter uses the renderer's cache and the renderer uses imguiGl's font texture, so users
  // go before what they use. Their GL objects can only be freed while the context exists, so
  // context, window and SDL come later. The checks are needed because Open may have stopped
  // halfway.
  ~Impl() {
    painter.reset();
    renderer.reset();
    imguiGl.reset();
    if (imgui) ImGui::DestroyContext(imgui);
    // Closed by hand, because the member's own destructor would run only after SDL_Quit.
    audio.Close();
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    if (services) services->SetWindowed(false);
    if (sdlUp) SDL_Quit();
  }

  Vec2 screen() const { return {static_cast<float>(drawW), static_cast<float>(drawH)}; }

  // Reads the real sizes back from SDL and writes the resolution actually reached into both the
  // game's setting and applied, so ApplySettings then finds nothing left to do.
  void RefreshSize() {
    SDL_GetWindowSize(window, &winW, &winH);
    SDL_GL_GetDrawableSize(window, &drawW, &drawH);
    pump.SetWindowSize(winW, winH, drawW, drawH);
    ScreenResolution& r = game->render().resolution;
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full) {
      r = {drawW, drawH, false};
    } else {
      // Full screen keeps the height the game asked for (the 3D view is drawn at it) and takes
      // the screen's shape, so the camera's aspect stays true.
      int h = std::clamp(r.height > 0 ? r.height : drawH, 1, drawH);
      // A height of 720 on a 2560 by 1440 screen gives 720 * 2560 / 1440, a width of 1280; the
      // lower bound keeps a very narrow result from becoming 0.
      r = {std::max(1, static_cast<int>(std::lround(static_cast<double>(h) * drawW / drawH))), h,
           true};
    }
    applied = r;
  }

  // The game changed its screen-resolution setting: make the window match.
  void ApplySettings() {
    ScreenResolution want = game->render().resolution;
    if (want.width == applied.width && want.height == applied.height &&
        want.fullScreen == applied.fullScreen)
      return;
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (want.fullScreen != full)
      SDL_SetWindowFullscreen(window, want.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!want.fullScreen && want.width > 0 && want.height > 0)
      SDL_SetWindowSize(window, want.width, want.height);
    SDL_GL_GetDrawableSize(window, &drawW, &drawH);
    // Full screen takes the desktop's mode, so the height asked for survives only as the height of
    // the 3D view. RefreshSize reads it from the setting and derives the width.
    if (want.fullScreen) game->render().resolution.height = std::min(want.height, drawH);
    RefreshSize();
  }

  // The share of the drawable's height the 3D view is rendered at: 720 lines on a 1440-line screen
  // give 0.5. In a window it is 1, and it never goes above that.
  float ViewScale() const {
    const ScreenResolution& r = game->render().resolution;
    if (!r.fullScreen || drawH <= 0 || r.height <= 0) return 1;
    return std::min(1.0f, static_cast<float>(r.height) / static_cast<float>(drawH));
  }

  // Where inset `camera` draws this frame, as `InsetReuse` compares it.
  gfx::InsetView InsetAt(const Camera& camera) const {
    return {&camera,
            camera.transform().position(),
            camera.transform().rotation(),
            gfx::ViewportPixels(camera, screen()),
            drawW,
            drawH};
  }

  // Before the main view: what each inset needs this frame, and the second half of a picture
  // begun last frame drawn now, from its kept list. The driver then finishes that half while
  // the main view is handed over, so showing it afterwards does not wait for it.
  void FinishInsets(const Scene& scene, bool exact) {
    insetCameras = gfx::InsetCameras(scene);
    // A new scene's cameras may sit where the old one's were freed: nothing kept carries over.
    if (&scene != insetScene) {
      insetReuse.clear();
      renderer->DropBegunInsets();
    }
    insetScene = &scene;
    // What is kept goes by a camera's place in the list: insetReuse[i], insetSteps[i] and the
    // renderer's picture i belong together.
    insetReuse.resize(insetCameras.size());
    insetSteps.assign(insetCameras.size(), gfx::InsetReuse::Step::Draw);
    if (!reuseInsets) return;
    for (size_t i = 0; i < insetCameras.size(); ++i) {
      using Step = gfx::InsetReuse::Step;
      const gfx::InsetView at = InsetAt(*insetCameras[i]);
      // A first answer from the view alone, before any render list is collected; exact is true for
      // captures.
      Step step = insetReuse[i].Next(at, exact);
      // Finished, its new picture is shown after the main view like a kept one.
      if (step == Step::Finish)
        step = renderer->FinishInset(static_cast<int>(i), at.part.x, at.part.y, at.part.width,
                                     at.part.height, drawW, drawH)
                   ? Step::Show
                   : Step::Draw;
      insetSteps[i] = step;
    }
  }

  // After the main view: the small views over it, each shown from its kept picture when the
  // step FinishInsets found allows, else looked at, begun or drawn.
  void DrawInsets(const Scene& scene) {
    for (size_t i = 0; i < insetCameras.size(); ++i) {
      const Camera& camera = *insetCameras[i];
      const gfx::InsetView at = InsetAt(camera);
      const gfx::PixelRect part = at.part;
      gfx::InsetReuse& reuse = insetReuse[i];
      const RenderSettings& rs = game->render();
      if (!reuseInsets) {
        // With reuse off the history is dropped, so turning it on again does not start from an
        // outdated picture.
        reuse.Forget();
        // Insets keep to the lamp limit of quality level 0 whatever the level is, while the main
        // view in Draw uses the limit of its own level.
        gfx::RenderList view =
            gfx::CollectRenderList(scene, rs, screen(), gfx::ProfileFor(0).maxLamps, &camera);
        renderer->DrawInset(view, rs.qualityLevel, part.x, part.y, part.width, part.height, drawW,
                            drawH);
        continue;
      }
      using Step = gfx::InsetReuse::Step;
      const int keep = static_cast<int>(i);
      Step step = insetSteps[i];
      // The cheapest way out: the kept picture is shown without collecting a render list.
      if (step == Step::Show &&
          renderer->ShowInset(keep, part.x, part.y, part.width, part.height, drawW, drawH))
        continue;
      // The renderer could not show it, so the inset needs a fresh picture.
      if (step == Step::Show) step = Step::Draw;
      gfx::RenderList view =
          gfx::CollectRenderList(scene, rs, screen(), gfx::ProfileFor(0).maxLamps, &camera);
      // Now the list is at hand, and its fingerprint stands for what the camera would see, so the
      // step can still come back as Show.
      step = reuse.Settle(step, at, gfx::Fingerprint(view));
      if (step == Step::Show &&
          renderer->ShowInset(keep, part.x, part.y, part.width, part.height, drawW, drawH))
        continue;
      // Only part of the new picture is drawn now; FinishInsets has the rest drawn next frame. The
      // list is moved because the renderer needs it until then.
      if (step == Step::Begin &&
          renderer->BeginInset(std::move(view), rs.qualityLevel, part.x, part.y, part.width,
                               part.height, drawW, drawH, keep))
        continue;
      if (step == Step::Begin) {
        // Nothing kept to show meanwhile: the whole picture now, and the next frame looks again.
        reuse.Forget();
        // The list was handed over by move in the failed BeginInset, so it has to be collected
        // again.
        view = gfx::CollectRenderList(scene, rs, screen(), gfx::ProfileFor(0).maxLamps, &camera);
      }
      renderer->DrawInset(view, rs.qualityLevel, part.x, part.y, part.width, part.height, drawW,
                          drawH, keep);
    }
  }

  void LogFrame(double frame, double present) {
    const gfx::SceneRenderer::Stats& s = renderer->stats();
    FrameRecord r;
    // Frame has already counted this frame, so the first measured one is logged as 0.
    r.frame = timing.frames - 1;
    r.ms = (frame + present) * 1000;
    r.scene3dMs = lastScene3d * 1000;
    r.interfaceMs = lastInterface * 1000;
    // What is left after drawing: of a 12 ms frame with 5 ms for the 3D view and 2 ms for the
    // interface, 5 ms go to simulation. The floor at 0 keeps rounding from giving a negative time.
    r.simulationMs = std::max(0.0, frame - lastScene3d - lastInterface) * 1000;
    r.presentMs = present * 1000;
    if (options.timingParts) {
      r.listsMs = lastLists * 1000;
      r.shadowsMs = lastShadows * 1000;
      r.insetsMs = lastInsets * 1000;
    }
    r.drawCalls = s.drawCalls;
    r.insetDrawCalls = s.insetDrawCalls;
    r.insetsDrawn = s.insetsDrawn;
    r.insetsBegun = s.insetsBegun;
    r.insetsFinished = s.insetsFinished;
    // The total also holds the insets drawn, begun or finished, so the remainder was shown from
    // kept pictures. With 4 insets, 1 drawn and 1 begun, 2 were shown.
    r.insetsShown = s.insets - s.insetsDrawn - s.insetsBegun - s.insetsFinished;
    r.keptShadowsDrawn = s.keptShadowsDrawn;
    r.shadowBoxStepped = renderer->shadowBoxSteps() != boxStepsSeen;
    r.shadowCasters = s.shadowCasters;
    r.interfaceRebuilt = !imguiGl || imguiGl->rebuilt();
    frameLog.Write(r);
  }

  // Draws one picture into the back buffer without showing it: Frame swaps afterwards, while
  // Capture reads it back. The time marks split the work in two, t0 to t1 for the 3D view with its
  // insets and t1 to the end for the interface. For a capture no input is fed and the pointer
  // counts as absent.
  void Draw(float seconds, bool capture) {
    Scene* scene = game->activeScene();
    RenderSettings& rs = game->render();
    Clock::time_point t0 = Clock::now();
    gfx::RenderList list;
    if (scene)
      list =
          gfx::CollectRenderList(*scene, rs, screen(), gfx::ProfileFor(rs.qualityLevel).maxLamps);
    lastLists = Since(t0);
    Clock::time_point finishStart = Clock::now();
    if (scene) FinishInsets(*scene, capture);
    // Waiting for the GPU here charges each stage with its own drawing. It also stops the driver
    // and the CPU from working side by side, so it is done only when the parts are asked for.
    if (options.timingParts) glFinish();
    const double finishing = Since(finishStart);
    renderer->SetTimingPasses(options.timingParts);
    renderer->Draw(list, rs.qualityLevel, drawW, drawH, ViewScale());
    lastShadows = renderer->stats().shadowSeconds;
    if (options.timingParts) glFinish();
    Clock::time_point insetStart = Clock::now();
    if (scene) DrawInsets(*scene);
    // The 3D view goes to the driver's threads now, to be rasterised while the interface is
    // handed over, rather than all of it together when the picture is shown.
    glFlush();
    if (options.timingParts) glFinish();
    Clock::time_point t1 = Clock::now();
    // Inset work lies on both sides of the main view, so its time is the sum of two stretches.
    lastInsets = finishing + std::chrono::duration<double>(t1 - insetStart).count();

    ImGuiIO& io = ImGui::GetIO();
    // The interface is laid out in drawable pixels, so the framebuffer scale stays 1; otherwise
    // the high-DPI factor would be applied twice.
    io.DisplaySize = {static_cast<float>(drawW), static_cast<float>(drawH)};
    io.DisplayFramebufferScale = {1, 1};
    // ImGui needs a time step above 0, and Capture passes 0.
    io.DeltaTime = std::max(seconds, 1e-4f);
    if (!capture) pump.FeedImGui();
    ImGui::NewFrame();
    if (scene) painter->Paint(*scene, screen(), capture ? std::nullopt : pump.mouse());
    if (services) {
      float alpha = 0;
      std::string notice = services->notice(alpha);
      painter->PaintNotice(notice, alpha, screen());
    }
    ImGui::Render();
    const Clock::time_point built = Clock::now();
    // The interface must land in the window itself, whatever framebuffer the 3D drawing left
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::vector<gfx::UiHole> noHoles;
    // Without a scene Paint did not run, so the painter's holes would be those of an earlier
    // picture.
    imguiGl->Render(ImGui::GetDrawData(), drawW, drawH, scene ? painter->holes() : noHoles);
    lastInterfaceBuild = std::chrono::duration<double>(built - t1).count();
    lastInterfaceSubmit = Since(built);
    if (options.timingParts) glFinish();
    lastScene3d = std::chrono::duration<double>(t1 - t0).count();
    lastInterface = Since(t1);
  }
};

Frontend::Frontend(Game& game, WindowServices* services)
    : impl_(std::make_unique<Impl>(game, services)) {}

Frontend::~Frontend() {
  // The callback installed by Open captures this object, so the game must not keep it once the
  // window is gone.
  if (impl_ && impl_->game->onRender) impl_->game->onRender = nullptr;
}

// Judges by environment variables alone and connects to nothing; a variable that is set but empty
// counts as unset. SDL_VIDEODRIVER counts because it can name a driver that needs no display.
bool DisplayAvailable() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Builds the window step by step and stops with a reason at the first part the game cannot run
// without. What was built until then stays in Impl, whose destructor frees it. Fonts, sound, pads
// and the frame log are optional: their failures are logged or passed over, and opening goes on.
bool Frontend::Open(const WindowOptions& options, std::string& error) {
  Impl& m = *impl_;
  m.options = options;
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A click that brings the window forward also presses what it lands on.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::string where;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
      if (const char* v = std::getenv(name); v && *v)
        where += std::string(where.empty() ? " on " : ", ") + name + "=" + v;
    error = "cannot open a window" + where + " (" + SDL_GetError() + ")";
    return false;
  }
  // Set only once SDL is up, so the destructor calls SDL_Quit only after a successful start.
  m.sdlUp = true;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_InitSubSystem(SDL_INIT_SENSOR);

  // SDL reads these when it creates the window and the context, so they have to come before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE,
                      24);  // the world is drawn straight into the window when it can be
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  if (options.quality >= 0) m.game->render().SetQualityLevel(options.quality);
  ScreenResolution& res = m.game->render().resolution;
  // The resolution the player chose last time sizes the window; a size on the command line wins.
  if (options.width <= 0 && options.height <= 0) {
    // The preference holds a height, which picks the entry of the same height; a height not in the
    // list leaves the setting alone.
    int stored = m.game->prefs().GetInt("Resolution");
    for (const ScreenResolution& entry : Settings::Resolutions())
      if (entry.height == stored) {
        res.width = entry.width;
        res.height = entry.height;
      }
  }
  // Each side falls back on its own: giving only a width takes the height from the game's setting,
  // and the stored preference is not looked at.
  int w = options.width > 0 ? options.width : res.width;
  int h = options.height > 0 ? options.height : res.height;
  bool full = options.fullScreen || res.fullScreen;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (full) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  m.window = SDL_CreateWindow("Haulyard", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(w, 320), std::max(h, 240), flags);
  if (!m.window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(m.window, 320, 240);
  m.gl = SDL_GL_CreateContext(m.window);
  if (!m.gl) {
    error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  // epoxy asks the current context for its version, so the context is made current first. The
  // version is ten times the major number plus the minor: 3.3 is 33, and 21 is reported as 2.1.
  SDL_GL_MakeCurrent(m.window, m.gl);
  if (epoxy_gl_version() < 33) {
    error = "the graphics driver offers OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10) + "; the game needs 3.3";
    return false;
  }
  KeepGlDriverMapped();
  // SDL returns 0 when the swap interval is accepted; a refusal does not stop the window, it only
  // makes vsync() false.
  m.vsync = SDL_GL_SetSwapInterval(1) == 0;
  // RefreshSize takes the full-screen height from the setting, so one from the command line must
  // be stored there first.
  if (full) res.height = h;
  m.RefreshSize();

  m.imgui = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files into the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ClipboardUserData = &m.clipboard;
  MapImGuiKeys(io);
  ApplyGameStyle();
  std::string fontNote;
  if (!m.fonts.Load(fontNote)) m.game->log().Error(fontNote);
  // Order matters from here: the renderer's labels need imguiGl's font texture, and the painter
  // takes the fonts and the renderer's cache.
  m.imguiGl = std::make_unique<gfx::ImGuiGl>();
  if (!m.imguiGl->Init(error)) return false;
  m.renderer = std::make_unique<gfx::SceneRenderer>();
  if (!m.renderer->Init(error)) return false;
  m.renderer->SetLabelFont(m.fonts.largest(true), m.imguiGl->fontTexture());
  m.painter = std::make_unique<gfx::UiPainter>(m.fonts, m.renderer->cache());

  std::string audioNote;
  // A note comes back only when the game will be silent, which is worth a log line but no reason
  // to stop.
  m.audio.Open(audioNote);
  if (!audioNote.empty()) m.game->log().Info(audioNote);
  if (m.services) m.services->SetWindowed(true);
  m.game->input().SetHasKeyboard(true);
  if (const char* log = std::getenv("HAULYARD_FRAME_LOG"); log && *log && options.timing) {
    std::string logError;
    if (!m.frameLog.Open(log, logError)) m.game->log().Error(logError);
  }
  // The callback gets no time step, so Frame leaves it in lastSeconds before it runs the game.
  m.game->onRender = [this] { impl_->Draw(impl_->lastSeconds, false); };
  return true;
}

bool Frontend::isOpen() const {
  return impl_->window && !impl_->closed;
}

// Drains SDL's queue and returns false once the player has asked to quit, or if there is no
// window. A quit event does not end the loop: the events behind it are still handled.
bool Frontend::PumpEvents() {
  Impl& m = *impl_;
  if (!m.window) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Built anew for each event, because handling the one before may have changed the scene or the
    // interface's state.
    InputPump::Context ctx;
    ctx.scene = m.game->activeScene();
    ctx.typing = ImGui::GetIO().WantTextInput;
    ctx.popupOpen =
        ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    switch (m.pump.Handle(e, ctx)) {
      case InputPump::Outcome::Quit:
        m.closed = true;
        m.game->services().Quit();
        break;
      case InputPump::Outcome::Resized:
        m.RefreshSize();
        break;
      case InputPump::Outcome::ToggleFullScreen:
        // Only the setting is flipped here; ApplySettings sees that it differs from applied and
        // changes the window.
        m.game->render().resolution.fullScreen = !m.game->render().resolution.fullScreen;
        m.ApplySettings();
        break;
      case InputPump::Outcome::Minimized:
        // The flag makes repeated events pause only once, and a restore without a minimize before
        // it resumes nothing.
        if (!m.minimized) m.game->SetPaused(true);
        m.minimized = true;
        break;
      case InputPump::Outcome::Restored:
        if (m.minimized) m.game->SetPaused(false);
        m.minimized = false;
        break;
      default:
        break;
    }
  }
  return !m.closed;
}

bool Frontend::minimized() const {
  return impl_->minimized;
}

void Frontend::Wait(int ms) {
  // With a null event SDL only waits and leaves what arrives in the queue for PumpEvents.
  SDL_WaitEventTimeout(nullptr, ms);
}

// Runs one whole frame: settings, the game's step with its drawing, sound, then the swap. Without
// a window or while minimized it returns at once, so the game does not advance either.
void Frontend::Frame(float seconds) {
  Impl& m = *impl_;
  if (!m.window || m.minimized) return;
  m.pump.BeginFrame();
  m.ApplySettings();
  m.lastSeconds = seconds;
  // Cleared so that a frame in which the game does not call onRender is charged no drawing time.
  m.lastScene3d = m.lastInterface = 0;
  Clock::time_point start = Clock::now();
  m.game->Frame(seconds);
  m.painter->RunActions();
  // Collected after the game's step, so the mixer gets this frame's clocks and gains; the scene is
  // asked for again because the step may have changed it.
  if (Scene* scene = m.game->activeScene()) m.audio.Submit(CollectVoices(*scene));
  if (m.services)
    for (std::string report = m.services->TakeReport(); !report.empty();) {
      // Logs one line on each pass: "a", a newline and "b" give "a", then "b". Without a newline
      // substr takes the rest and erase empties the report, which ends the loop.
      size_t nl = report.find('\n');
      m.game->log().Info(report.substr(0, nl));
      report.erase(0, nl == std::string::npos ? report.size() : nl + 1);
    }
  double frame = Since(start);
  Clock::time_point presentStart = Clock::now();
  // With vsync this can block until the screen's next refresh, so it is timed apart from the
  // frame's work.
  SDL_GL_SwapWindow(m.window);
  double present = Since(presentStart);
  if (m.options.timing && m.framesSeen == kWarmUpFrames) m.cpuAtStart = ProcessCpuSeconds();
  // The increment stands first so that it happens with timing off as well; after ten warm-up
  // frames the eleventh is the first one counted.
  if (++m.framesSeen > kWarmUpFrames && m.options.timing) {
    FrameTiming& t = m.timing;
    t.parts = m.options.timingParts;
    t.cpu = ProcessCpuSeconds() - m.cpuAtStart;
    ++t.frames;
    t.scene3d += m.lastScene3d;
    t.lists += m.lastLists;
    t.shadows += m.lastShadows;
    t.insets += m.lastInsets;
    t.interface += m.lastInterface;
    t.interfaceBuild += m.lastInterfaceBuild;
    t.interfaceSubmit += m.lastInterfaceSubmit;
    t.simulation += std::max(0.0, frame - m.lastScene3d - m.lastInterface);
    t.present += present;
    t.frameMs.push_back(static_cast<float>((frame + present) * 1000.0));
    if (m.frameLog.isOpen()) m.LogFrame(frame, present);
  }
  // Updated after LogFrame, which compares with the count from the frame before.
  m.boxStepsSeen = m.renderer->shadowBoxSteps();
}

// The nearest-rank percentile: 0.5 of 5 frames is 2.5, rounded up to the 3rd, index 2. A fraction
// of 0 gives the fastest frame and 1 the slowest; with no frames the answer is 0.
double FrameTiming::Percentile(double fraction) const {
  if (frameMs.empty()) return 0;
  // A copy, since nth_element reorders what it works on and frameMs stays in frame order.
  std::vector<float> sorted = frameMs;
  size_t at = static_cast<size_t>(
      std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size())));
  at = std::clamp<size_t>(at, 1, sorted.size()) - 1;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
  return sorted[at];
}

Picture Frontend::Capture() {
  Impl& m = *impl_;
  Picture p;
  if (!m.window) return p;
  m.Draw(0, true);
  glFinish();
  p.width = m.drawW;
  p.height = m.drawH;
  std::vector<uint8_t> raw(static_cast<size_t>(p.width) * p.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Draw does not swap the buffers, so the picture is still in the back buffer and has not
  // appeared on screen.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL reads bottom row first; pictures are stored top row first.
  p.rgba.resize(raw.size());
  // Of 3 rows, picture row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  const size_t row = static_cast<size_t>(p.width) * 4;
  for (int y = 0; y < p.height; ++y)
    std::copy_n(raw.data() + static_cast<size_t>(p.height - 1 - y) * row, row,
                p.rgba.data() + static_cast<size_t>(y) * row);
  // Byte 3 of each pixel is alpha; it is made opaque, since blending can leave other values there.
  for (size_t i = 3; i < p.rgba.size(); i += 4)
    p.rgba[i] = 255;
  return p;
}

bool WritePng(const Picture& p, const std::string& path, std::string& error) {
  if (p.width <= 0 || p.height <= 0) {
    error = "there is no picture to write";
    return false;
  }
  if (!stbi_write_png(path.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) {
    error = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

bool Frontend::SaveScreenshot(const std::string& path, std::string& error) {
  return WritePng(Capture(), path, error);
}

// Goes the way of a real key press, through SDL's queue. A key without a scancode is sent as
// SDL_SCANCODE_UNKNOWN.
void Frontend::PushKey(Key key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(impl_->window);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(ScancodeFor(key));
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  SDL_PushEvent(&e);
}

// Takes drawable pixels counted from the bottom left and sends window units counted from the top
// left. With 2560 by 1440 pixels in a 1280 by 720 window, (640, 1080) becomes (320, 180).
void Frontend::PushMouseMove(Vec2 at) {
  const Impl& m = *impl_;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(m.window);
  e.motion.x = static_cast<int>(at.x * m.winW / std::max(m.drawW, 1));
  e.motion.y = static_cast<int>((m.drawH - at.y) * m.winH / std::max(m.drawH, 1));
  SDL_PushEvent(&e);
}

// The position is converted as in PushMouseMove. Button 1 is right and 2 is middle; any other
// number is left.
void Frontend::PushMouseButton(Vec2 at, bool down, int button) {
  const Impl& m = *impl_;
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(m.window);
  e.button.button = button == 1   ? SDL_BUTTON_RIGHT
                    : button == 2 ? SDL_BUTTON_MIDDLE
                                  : SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<int>(at.x * m.winW / std::max(m.drawW, 1));
  e.button.y = static_cast<int>((m.drawH - at.y) * m.winH / std::max(m.drawH, 1));
  SDL_PushEvent(&e);
}

void Frontend::PushText(const std::string& utf8) {
  // SDL carries at most 31 bytes an event; longer text arrives in pieces, never mid-character.
  size_t at = 0;
  while (at < utf8.size()) {
    // One byte of the event's buffer is left for the ending zero, which the cleared event
    // supplies.
    size_t n = std::min<size_t>(utf8.size() - at, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    // Bytes of the form 10xxxxxx continue a character, so a cut in front of one moves back: with a
    // two-byte character at bytes 30 and 31, n drops from 31 to 30.
    while (n > 0 && at + n < utf8.size() &&
           (static_cast<unsigned char>(utf8[at + n]) & 0xC0) == 0x80)
      --n;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(impl_->window);
    std::copy_n(utf8.data() + at, n, e.text.text);
    SDL_PushEvent(&e);
    at += n;
  }
}

void Frontend::PushFinger(int64_t finger, Vec2 at, FingerPhase phase) {
  const Impl& m = *impl_;
  SDL_Event e{};
  e.type = phase == FingerPhase::Down   ? SDL_FINGERDOWN
           : phase == FingerPhase::Move ? SDL_FINGERMOTION
                                        : SDL_FINGERUP;
  // One touch id for all fingers makes them belong to the same device; fingerId tells them apart.
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  // SDL wants finger positions from 0 to 1 with y downward: in a 2560 by 1440 drawable, (640,
  // 1080) becomes (0.25, 0.25).
  e.tfinger.x = at.x / std::max(m.drawW, 1);
  e.tfinger.y = 1 - at.y / std::max(m.drawH, 1);
  e.tfinger.pressure = phase == FingerPhase::Up ? 0 : 1;
  e.tfinger.windowID = SDL_GetWindowID(m.window);
  SDL_PushEvent(&e);
}

Vec2 Frontend::screenSize() const {
  return impl_->screen();
}

std::string Frontend::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

bool Frontend::vsync() const {
  return impl_->vsync;
}

bool Frontend::audible() const {
  return impl_->audio.audible();
}

int Frontend::gamepads() const {
  return impl_->pump.gamepads();
}

const FrameTiming& Frontend::timing() const {
  return impl_->timing;
}

// Before Open has created the renderer the call is dropped, not remembered. SetShadowCache, and
// SetLayerCut with the painter, behave the same way, while SetInsetReuse also holds when set
// earlier.
void Frontend::SetCulling(bool on) {
  if (impl_->renderer) impl_->renderer->SetCulling(on);
}

void Frontend::SetInsetReuse(bool on) {
  impl_->reuseInsets = on;
}

void Frontend::SetLayerCut(bool on) {
  if (impl_->painter) impl_->painter->SetLayerCut(on);
}

void Frontend::SetShadowCache(bool on) {
  if (impl_->renderer) impl_->renderer->SetShadowCache(on);
}

// Copies the renderer's counters as the latest Draw left them, a capture included; until the
// renderer exists a default report comes back.
Frontend::DrawReport Frontend::lastDraw() const {
  DrawReport r;
  if (!impl_->renderer) return r;
  const auto& s = impl_->renderer->stats();
  r.drawCalls = s.drawCalls;
  r.culled = s.culled;
  r.lamps = s.lamps;
  r.shadows = s.shadows;
  r.bloom = s.bloom;
  r.insets = s.insets;
  r.insetsDrawn = s.insetsDrawn;
  r.insetsBegun = s.insetsBegun;
  r.insetsFinished = s.insetsFinished;
  r.interfaceRebuilt = !impl_->imguiGl || impl_->imguiGl->rebuilt();
  r.interfaceCuts = impl_->painter ? static_cast<int>(impl_->painter->holes().size()) : 0;
  r.sunShafts = s.sunShafts;
  r.targetWidth = s.targetWidth;
  r.targetHeight = s.targetHeight;
  r.pictures = impl_->renderer->cache().pictureCount();
  r.pictureRenders = impl_->renderer->cache().pictureRenders();
  r.shadowCasters = s.shadowCasters;
  r.keptShadowDraws = impl_->renderer->keptShadowDraws();
  // A running count, not one picture's: two readings have to be compared to see a step, as
  // LogFrame does.
  r.shadowBoxSteps = impl_->renderer->shadowBoxSteps();
  return r;
}

float Frontend::TextWidth(const std::string& text, float pixels, bool bold) const {
  // The fonts are loaded by Open, so without an open window the width is 0.
  return isOpen() ? impl_->fonts.LineWidth(text, pixels, bold) : 0;
}

}  // namespace hy
