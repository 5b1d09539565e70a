#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace hy {

class Game;
class WindowServices;

// How the window opens.
struct WindowOptions {
  int width = 0;  // 0: from the game's screen-resolution setting
  int height = 0;
  bool fullScreen = false;
  std::string screenshot;  // a PNG of the last frame, written when the run ends
  bool timing = false;     // measure and report where each frame's time goes
  // Also split the frame into its parts, each timed to glFinish: the waits cost the frame the
  // driver's overlap of one part with the next, so the whole frame measures slower.
  bool timingParts = false;
  int maxFps = 60;        // the loop's own cap where the driver cannot wait for the display
  int quality = -1;       // 0 low, 1 medium, 2 high; -1 leaves the game's setting
  std::string stateFile;  // kept up to date with what the game shows, for tools outside it
};

// A picture read back from the window: RGBA, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Where a windowed frame's time goes, summed over the frames measured.
struct FrameTiming {
  int frames = 0;
  double simulation = 0;  // the game's own frame: what headless mode spends
  double scene3d = 0;     // drawing the world (up to glFinish when the parts are timed)
  // The parts of scene3d: gathering what to draw, the sun's shadow pass, the main view and the
  // small views (mirrors) drawn over it.
  double lists = 0, shadows = 0, insets = 0;
  double interface = 0;  // drawing the interface (likewise)
  // The parts of interface: building it (ImGui's frame and our painter's shapes and text) and
  // handing it to the driver (batching, uploading, the draws); the rest is the driver's work.
  double interfaceBuild = 0, interfaceSubmit = 0;
  double present = 0;          // handing the picture to the display
  bool parts = false;          // each part timed to glFinish; else drawing is only the handing over
  std::vector<float> frameMs;  // each measured frame's whole cost, in milliseconds
  double cpu = 0;  // processor time of all the process's threads over the measured frames
  double total() const { return simulation + scene3d + interface + present; }
  // The frame time that `fraction` of the measured frames stay within (0.5: the median).
  double Percentile(double fraction) const;
};

// The game's window around one Game: an SDL window with a GL 3.3 context, the 3D renderer, the
// interface through ImGui, the sound mixer and the input from keyboard, mouse, touch and
// gamepads. Game components never see any of it: they set plain state, this draws and plays it.
class Frontend {
 public:
  Frontend(Game& game, WindowServices* services);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // Opens the window; false with the reason. The video driver SDL picks is used (set
  // SDL_VIDEODRIVER=offscreen to draw without any display).
  bool Open(const WindowOptions& options, std::string& error);
  bool isOpen() const;

  // Handles what arrived since the last call: input, resizes, the close button. False once the
  // player has closed the window.
  bool PumpEvents();
  // One game frame of `seconds`, drawn and shown. A minimised window steps nothing.
  void Frame(float seconds);
  bool minimized() const;
  // Waits up to `ms` for something to happen, for an idle minimised window.
  void Wait(int ms);

  // Draws the current state once more and reads it back, without showing it.
  Picture Capture();
  // Capture, written as a PNG; false with the reason.
  bool SaveScreenshot(const std::string& path, std::string& error);

  // Events as the player's would arrive, through SDL's own queue; the next PumpEvents handles
  // them. Positions are screen pixels from the bottom-left corner. For tests and demos.
  void PushKey(Key key, bool down);
  void PushMouseMove(Vec2 at);
  void PushMouseButton(Vec2 at, bool down, int button = 0);
  void PushText(const std::string& utf8);  // typed characters, as an input method sends them
  enum class FingerPhase { Down, Move, Up };
  void PushFinger(int64_t finger, Vec2 at, FingerPhase phase);

  Vec2 screenSize() const;
  std::string videoDriver() const;
  bool vsync() const;
  bool audible() const;
  int gamepads() const;
  const FrameTiming& timing() const;
  // What the last drawn frame held: draw calls, lamps, shadows, effects, 3D target size.
  struct DrawReport {
    int drawCalls = 0;
    int culled = 0;  // draws left out as they could not show
    int lamps = 0;
    bool shadows = false, bloom = false, sunShafts = false;
    int targetWidth = 0, targetHeight = 0;
    int insets = 0;       // views drawn over the main one, such as the rear-view mirror
    int insetsDrawn = 0;  // of them, drawn whole afresh rather than shown again as kept
    // Of them, new pictures drawn over two frames: begun (the first half drawn while the kept
    // picture shows) and finished (the rest drawn, the new picture shown).
    int insetsBegun = 0, insetsFinished = 0;
    bool interfaceRebuilt = true;  // the interface batched and uploaded anew, not as last frame
    int interfaceCuts = 0;         // stacks of interface layers whose shared middle was filled once
    size_t pictures = 0;           // rendered pictures of 3D models the interface holds
    uint64_t pictureRenders = 0;   // how often one was rendered, since the window opened
    // The sun's shadow pass: meshes drawn into its maps this frame; since the window opened, how
    // often the scenery's kept map was drawn and how often the shadow box stepped.
    int shadowCasters = 0;
    uint64_t keptShadowDraws = 0;
    uint64_t shadowBoxSteps = 0;
  };
  DrawReport lastDraw() const;
  // Whether the renderer leaves out what cannot show (on by default); the tests draw both ways.
  void SetCulling(bool on);
  // Whether insets show a kept picture again while they may (on by default); off, each frame
  // draws them straight into the window. The tests draw both ways and compare.
  void SetInsetReuse(bool on);
  // Whether the scenery's shadows are kept in a map drawn only when it must be (on by default).
  void SetShadowCache(bool on);
  // Whether a stack of interface layers (a panel's shadow, a button's lip, its face) has its
  // middle filled once in the colour they blend to (on by default); off, every layer is blended
  // whole. The tests draw both ways and compare.
  void SetLayerCut(bool on);
  // How wide the interface draws one line of text at `pixels`, measured by the window's own
  // fonts; 0 before the window is open.
  float TextWidth(const std::string& text, float pixels, bool bold) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// True when SDL_VIDEODRIVER names a driver (the offscreen one needs no display) or there is an
// X or Wayland display to open a window on.
bool DisplayAvailable();

// Writes a picture as PNG; false with the reason.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);

}  // namespace hy
