#pragma once

#include <imgui.h>

#include <string>
#include <vector>

#include "app/window/gl_program.h"
#include "app/window/ui_batch.h"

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
  // `holes`: runs of triangles that leave a box undrawn, as the painter asks (UiHole).
  void Render(const ImDrawData* data, int framebufferWidth, int framebufferHeight,
              const std::vector<UiHole>& holes = {});
  // Whether the last Render batched and uploaded its data anew, rather than drawing the buffers
  // of the frame before, whose draw data was the same to the byte.
  bool rebuilt() const { return rebuilt_; }

 private:
  // Whether `data` on a framebuffer of this size is what the buffers hold; if not, it is kept
  // as what they will hold.
  bool SameAsLast(const ImDrawData& data, int framebufferWidth, int framebufferHeight,
                  const std::vector<UiHole>& holes);

  GlProgram textured_, flat_;
  UiBatch batch_;
  // The last frame's draw data as bytes (every list's vertices, indices and commands, and the
  // display), and this frame's: a still screen draws the same every frame.
  std::vector<unsigned char> last_, now_;
  bool rebuilt_ = true;
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  unsigned fontTexture_ = 0;
};

}  // namespace hy::gfx
