/*
 * Draws ImGui's output with two shader programs that share one vertex array, one vertex buffer and
 * one index buffer. Init builds the programs, describes ImGui's vertex layout and uploads the font
 * atlas, so it has to succeed before Render is called. Render flattens the draw data to bytes and
 * compares them with those kept from the frame before; only when they differ does it rebuild the
 * batch and refill both buffers. It then issues the batch's draws in their order.
 */
#include "app/window/imgui_gl.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdint>

namespace hy::gfx {

namespace {

// The locations 0, 2 and 3 must match the attributes Init enables; both programs use this vertex
// stage, so one vertex array serves them.
const char* kVertex = R"(
uniform mat4 uProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// An atlas read comes back as white with the coverage in alpha (see the swizzle in UploadFonts),
// so this one multiplication both tints text and draws coloured pictures.
const char* kTextured = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uTexture, vUv);
}
)";

// Shapes that would only read the atlas' white texel: the same colour without the read.
const char* kFlat = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

}  // namespace

// A name of 0 was never created, so after a failed Init these calls are skipped. Otherwise the GL
// context must still be current here.
ImGuiGl::~ImGuiGl() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
}

// Both programs are built before any buffer is made, so a failure returns with no GL buffers or
// font texture behind it.
bool ImGuiGl::Init(std::string& error) {
  if (!textured_.Build("interface", kVertex, kTextured, error) ||
      !flat_.Build("interface shapes", kVertex, kFlat, error))
    return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this binding, so it must be bound first. The array buffer is recorded
  // by each glVertexAttribPointer call instead, which is why it is bound before them.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(3);
  // ImGui packs a colour into four bytes; GL_TRUE scales them, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  // Long text-heavy lists would overflow 16-bit indices without vertex offsets.
  ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  UploadFonts();
  return true;
}

// May be called again after the atlas changes: the texture keeps its name and only its image is
// replaced.
void ImGuiGl::UploadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // One byte a texel: the atlas is large (many sizes of two faces) and only coverage matters.
  io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
  if (!fontTexture_) glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  // Rows are packed without padding. With GL's default alignment of 4, an atlas 510 texels wide
  // would be read as if its rows were 512 bytes apart.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  // Makes a read return (1, 1, 1, red), turning the single stored channel into alpha.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  // Only level 0 is uploaded, so the filter must be one that needs no mipmaps; GL's default would
  // leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
}

// Writes what the batch depends on into now_ and compares it with last_. It replaces last_ on a
// difference, so it may run only once for each Render, and a true answer must mean the batch and
// buffers are reused.
bool ImGuiGl::SameAsLast(const ImDrawData& data, int fbWidth, int fbHeight,
                         const std::vector<UiHole>& holes) {
  now_.clear();
  auto add = [this](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    now_.insert(now_.end(), b, b + n);
  };
  auto value = [&add](const auto& v) { add(&v, sizeof v); };
  value(fbWidth), value(fbHeight), value(fontTexture_);
  value(data.DisplayPos), value(data.DisplaySize), value(data.FramebufferScale);
  value(ImGui::GetIO().Fonts->TexUvWhitePixel);
  value(data.CmdListsCount);
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    // The sizes go before the contents, so lists of 3 and 5 vertices cannot flatten to the same
    // bytes as lists of 5 and 3.
    value(list.VtxBuffer.Size), value(list.IdxBuffer.Size), value(list.CmdBuffer.Size);
    add(list.VtxBuffer.Data, static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
    add(list.IdxBuffer.Data, static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      value(cmd.ClipRect), value(cmd.TextureId), value(cmd.VtxOffset), value(cmd.IdxOffset);
      value(cmd.ElemCount);
      const bool callback = cmd.UserCallback != nullptr;
      value(callback);
    }
  }
  for (const UiHole& h : holes) {
    // A hole is recorded by its list's position in the draw data, not its address; -1 stands for a
    // list that is not among them.
    int list = -1;
    for (int n = 0; n < data.CmdListsCount && list < 0; ++n)
      if (data.CmdLists[n] == h.list) list = n;
    value(list), value(h.firstIndex), value(h.endIndex), value(h.box);
  }
  if (now_ == last_) return true;
  // Swapping rather than copying keeps both allocations for the next frame.
  last_.swap(now_);
  return false;
}

void ImGuiGl::Render(const ImDrawData* data, int fbWidth, int fbHeight,
                     const std::vector<UiHole>& holes) {
  if (!data || fbWidth <= 0 || fbHeight <= 0) return;
  // A still screen (a menu, the pause menu, the garage between clicks) gives ImGui's very same
  // output frame after frame: its batch and buffers are drawn again as they are.
  rebuilt_ = !SameAsLast(*data, fbWidth, fbHeight, holes);
  if (rebuilt_) {
    batch_.Clear();
    const ImTextureID atlas = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_));
    batch_.Build(*data, atlas, ImGui::GetIO().Fonts->TexUvWhitePixel, holes);
  }
  // Leaves before any GL state is touched.
  if (batch_.draws.empty()) return;

  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has factors of its own so that coverage adds up in the framebuffer: 0.5 drawn over 0.5
  // gives 0.5 + 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbWidth, fbHeight);

  // Maps the display rectangle to clip space with y running down. For a display of 800 by 600 at
  // the origin, (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1).
  float l = data->DisplayPos.x, r = data->DisplayPos.x + data->DisplaySize.x;
  float t = data->DisplayPos.y, b = data->DisplayPos.y + data->DisplaySize.y;
  const float projection[16] = {2 / (r - l), 0, 0, 0,  0, 2 / (t - b),       0,
                                0,           0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t),
                                0,           1};
  // Uniforms belong to a program, so each one needs the matrix set while it is in use.
  for (GlProgram* p : {&textured_, &flat_}) {
    p->Use();
    p->SetMat4("uProjection", projection);
  }
  textured_.Use();
  textured_.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  // The draws below pass no base vertex, so the batch's 32-bit indices must count from the start
  // of the whole vertex buffer.
  if (rebuilt_) {
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch_.vertices.size() * sizeof(ImDrawVert)),
                 batch_.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch_.indices.size() * sizeof(uint32_t)),
                 batch_.indices.data(), GL_STREAM_DRAW);
  }

  // State changes only where a draw needs another program, texture or clip.
  const GlProgram* program = nullptr;
  ImTextureID bound = nullptr;
  ImVec4 scissor{-1, -1, -1, -1};
  for (const UiDraw& d : batch_.draws) {
    const GlProgram* want = d.textured ? &textured_ : &flat_;
    if (want != program) {
      want->Use();
      program = want;
    }
    // A flat draw leaves the bound texture alone, so textured draws on either side of it can share
    // one bind.
    if (d.textured && d.texture != bound) {
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(d.texture)));
      bound = d.texture;
    }
    if (d.clip.x != scissor.x || d.clip.y != scissor.y || d.clip.z != scissor.z ||
        d.clip.w != scissor.w) {
      // The clip holds left, top, right and bottom from the top of the screen, while GL counts
      // from the bottom. At a height of 600, (10, 20, 110, 70) becomes x 10, y 530, width 100,
      // height 50.
      glScissor(static_cast<int>(d.clip.x), static_cast<int>(fbHeight - d.clip.w),
                static_cast<int>(d.clip.z - d.clip.x), static_cast<int>(d.clip.w - d.clip.y));
      scissor = d.clip;
    }
    // The last argument is an offset in bytes: first index 300 starts at byte 1200.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstIndex) * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
  // A scissor left on would also cut off later clears. Blending stays on, and culling and the
  // depth test stay off, for whatever draws next.
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace hy::gfx
