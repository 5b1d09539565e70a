#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "app/window/frustum.h"

namespace hy {

class Mesh;
struct ModelPicture;
class Texture;

namespace gfx {

// A mesh as the GPU holds it.
struct GpuMesh {
  unsigned vao = 0, vbo = 0, ebo = 0;
  int indexCount = 0;
  bool flat = false;  // no thickness along some axis: a plane, a painted marking
  Bounds bounds;      // round its vertices, in its own space
  // A number of its own for each upload, so a mesh uploaded again is noticed.
  uint64_t upload = 0;
};

// Meshes and textures uploaded once and kept while the game still holds them. An entry is
// uploaded again when its source changes shape (meshes) or content (textures), and dropped a
// few seconds after the last frame that drew it, so a scene load does not leak GPU memory.
class GpuCache {
 public:
  GpuCache() = default;
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  const GpuMesh& Mesh(const std::shared_ptr<const hy::Mesh>& mesh);
  // A GL texture name for the picture; 0 for an empty one.
  unsigned Texture(const std::shared_ptr<const hy::Texture>& texture);

  // A GL texture holding a rendering of the description: rendered the first time it is asked
  // for and again only when the description's hash changes, and kept while the description
  // lives, however long it goes undrawn (a shop's tab shown again is not rendered again). 0
  // without a picture renderer.
  unsigned Picture(const std::shared_ptr<const ModelPicture>& picture);
  // What draws a picture into the bound framebuffer, picture.size pixels a side, already cleared
  // to its background: the 3D renderer.
  void SetPictureRenderer(std::function<void(const ModelPicture&)> render) {
    renderPicture_ = std::move(render);
  }

  // How finely every texture is filtered: `blendMips` blends the two nearest mipmap levels,
  // `anisotropy` above 1 sharpens ground seen at a slant. Each costs a software renderer a
  // multiple of the plain lookup, so only the high quality level asks for them.
  void SetFiltering(bool blendMips, float anisotropy);

  // Frees what no frame has used for `keepFrames` frames, and what the game has let go of.
  void EndFrame(int keepFrames = 300);
  void Clear();

  size_t meshCount() const { return meshes_.size(); }
  size_t textureCount() const { return textures_.size(); }
  // Uploads so far, for the tests' check that a steady scene uploads nothing new.
  uint64_t uploads() const { return uploads_; }
  size_t pictureCount() const { return pictures_.size(); }
  // Pictures rendered so far, for the tests' check that each is rendered once.
  uint64_t pictureRenders() const { return pictureRenders_; }

 private:
  // One uploaded mesh and what it was uploaded from.
  struct MeshEntry {
    std::weak_ptr<const hy::Mesh> source;
    size_t vertices = 0, indices = 0;
    GpuMesh gpu;
    uint64_t lastUsed = 0;
  };
  // One uploaded picture, with the hash of the pixels it was uploaded from.
  struct TextureEntry {
    std::weak_ptr<const hy::Texture> source;
    int width = 0, height = 0;
    uint64_t hash = 0;
    unsigned id = 0;
    uint64_t lastUsed = 0;
    uint64_t checkedAt = 0;
  };
  // One rendered picture and the hash of the description it was rendered from.
  struct PictureEntry {
    std::weak_ptr<const ModelPicture> source;
    uint64_t hash = 0;
    int size = 0;
    unsigned id = 0;
  };
  void Render(PictureEntry& e, const ModelPicture& p, uint64_t hash);
  void Upload(MeshEntry& e, const hy::Mesh& m);
  void Upload(TextureEntry& e, const hy::Texture& t, uint64_t hash);
  static void Free(MeshEntry& e);
  static void Free(TextureEntry& e);

  std::unordered_map<const hy::Mesh*, MeshEntry> meshes_;
  std::unordered_map<const hy::Texture*, TextureEntry> textures_;
  std::unordered_map<const ModelPicture*, PictureEntry> pictures_;
  std::function<void(const ModelPicture&)> renderPicture_;
  uint64_t pictureRenders_ = 0;
  uint64_t frame_ = 1;
  float anisotropy_ = 1;
  bool blendMips_ = false;
  uint64_t uploads_ = 0;
};

// FNV-1a over a texture's pixels: how the cache notices a picture drawn into at run time.
uint64_t PixelHash(const hy::Texture& t);

}  // namespace gfx
}  // namespace hy
