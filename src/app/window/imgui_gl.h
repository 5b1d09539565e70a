#pragma once

#include <string>

#include "app/window/gl_program.h"
#include "app/window/ui_batch.h"

struct ImDrawData;

namespace hy::gfx {

// Draws ImGui's output with our own GL 3.3 code (the packaged backend loads GL through GLX, which
// SDL's offscreen driver does not have), and owns the font atlas texture.
class ImGuiGl {
 public:
  ImGuiGl() = default;
  ~ImGuiGl();
  ImGuiGl(const ImGuiGl&) = delete;
  ImGuiGl& operator=(const ImGuiGl&) = delete;

  // Needs a current GL context and a built ImGui font atlas.
  bool Init(std::string& error);
  // Uploads the atlas of the current ImGui context; its id becomes the atlas' texture id.
  void UploadFonts();
  unsigned fontTexture() const { return fontTexture_; }
  void Render(const ImDrawData* data, int framebufferWidth, int framebufferHeight);

 private:
  GlProgram textured_, flat_;
  UiBatch batch_;
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  unsigned fontTexture_ = 0;
};

}  // namespace hy::gfx
