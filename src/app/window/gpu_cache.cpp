/*
 * Keeps GPU copies of meshes, textures and rendered model pictures, keyed by the address of the
 * object they come from. A lookup compares its entry with the source, uploads or renders anew if
 * they differ, and hands back the GL object. Entries watch their sources without keeping them
 * alive, and EndFrame drops those whose source is gone, as well as meshes and textures left unused
 * too long. It also advances the frame counter by which ages and texture checks are measured, so
 * it belongs at the end of each frame. A GL context must be current throughout, up to destruction.
 */
#include "app/window/gpu_cache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/model_picture.h"
#include "platform/render/texture.h"

namespace hy::gfx {

// Mixes in eight bytes at a time for speed, then the rest singly: 20 bytes take two words and four
// single steps. The value depends on the machine's byte order, so it serves for comparing within a
// run only.
uint64_t PixelHash(const hy::Texture& t) {
  uint64_t h = 1469598103934665603ull;
  const std::vector<uint8_t>& p = t.pixels();
  size_t i = 0;
  for (; i + 8 <= p.size(); i += 8) {
    uint64_t word;
    // Copied rather than read through a cast pointer, which would break the aliasing rules.
    std::memcpy(&word, p.data() + i, 8);
    h = (h ^ word) * 1099511628211ull;
  }
  for (; i < p.size(); ++i)
    h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

GpuCache::~GpuCache() {
  Clear();
}

// The GL objects are deleted before the maps are emptied, since the maps hold the only record of
// their names here.
void GpuCache::Clear() {
  for (auto& [k, e] : meshes_)
    Free(e);
  for (auto& [k, e] : textures_)
    Free(e);
  for (auto& [k, e] : pictures_)
    if (e.id) glDeleteTextures(1, &e.id);
  meshes_.clear();
  textures_.clear();
  pictures_.clear();
}

// Resets the whole record, so bounds, flatness and index count go back to their defaults too, and
// freeing twice does no harm.
void GpuCache::Free(MeshEntry& e) {
  if (e.gpu.vao) glDeleteVertexArrays(1, &e.gpu.vao);
  if (e.gpu.vbo) glDeleteBuffers(1, &e.gpu.vbo);
  if (e.gpu.ebo) glDeleteBuffers(1, &e.gpu.ebo);
  e.gpu = {};
}

void GpuCache::Free(TextureEntry& e) {
  if (e.id) glDeleteTextures(1, &e.id);
  e.id = 0;
}

// The mesh must not be null. Only identity and the vertex and index counts are compared, so moving
// vertices in place does not cause an upload; a new mesh object does. The reference points into
// the cache and must not be held past EndFrame or Clear.
const GpuMesh& GpuCache::Mesh(const std::shared_ptr<const hy::Mesh>& mesh) {
  MeshEntry& e = meshes_[mesh.get()];
  // The same address can come back for a new mesh once the old one is gone.
  bool same = !e.source.expired() && e.source.lock() == mesh &&
              e.vertices == mesh->positions.size() && e.indices == mesh->indices.size();
  if (!same) {
    e.source = mesh;
    Upload(e, *mesh);
  }
  e.lastUsed = frame_;
  return e.gpu;
}

void GpuCache::Upload(MeshEntry& e, const hy::Mesh& m) {
  // Releases the buffers of an earlier upload, whose names would otherwise be overwritten and
  // lost.
  Free(e);
  ++uploads_;
  e.vertices = m.positions.size();
  e.indices = m.indices.size();
  std::vector<float> data;
  data.reserve(m.positions.size() * 12);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    Vec3 p = m.positions[i];
    // Attributes a mesh lacks, or has too few of, are filled in: normal straight up, texture
    // coordinates zero, colour white. Each vertex thus has the same 12 floats.
    Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3{0, 1, 0};
    Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2{};
    Color c = i < m.colors.size() ? m.colors[i] : Color::white();
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  // An index past the vertices would read outside the buffer: such triangles are left out.
  std::vector<uint32_t> indices;
  indices.reserve(m.indices.size());
  // Whole triangles only: with 7 indices the loop takes 0 to 2 and 3 to 5 and leaves the last one
  // out.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    if (a < e.vertices && b < e.vertices && c < e.vertices)
      indices.insert(indices.end(), {a, b, c});
  }
  GpuMesh& g = e.gpu;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &g.ebo);
  // The vertex array records this binding, so it must be bound already, and the index buffer must
  // not be unbound before it is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  // 48 bytes a vertex: position at float 0, normal at 3, texture coordinates at 6, colour at 8.
  // These must follow the order in which the data was filled above.
  const GLsizei stride = 12 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(8 * sizeof(float)));
  glBindVertexArray(0);
  g.indexCount = static_cast<int>(indices.size());
  // Differs for each mesh upload, so a changed number tells that the buffers are new. Textures
  // advance the same counter, so the numbers may skip.
  g.upload = uploads_;
  if (!m.positions.empty()) {
    Vec3 lo = m.positions.front(), hi = lo;
    for (Vec3 p : m.positions) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    Vec3 size = hi - lo;
    // Flat along one of its own axes: a 10 by 0 by 10 ground sheet counts, the same sheet tilted
    // does not.
    g.flat = std::min({size.x, size.y, size.z}) < 1e-4f;
    g.bounds = {lo, hi};
  }
}

// Gives 0 for a missing or empty texture, before an entry is made for it.
unsigned GpuCache::Texture(const std::shared_ptr<const hy::Texture>& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return 0;
  TextureEntry& e = textures_[texture.get()];
  bool same = !e.source.expired() && e.source.lock() == texture && e.width == texture->width() &&
              e.height == texture->height();
  // Pictures are drawn into rarely (a plate, an avatar): a look every few frames is enough, and
  // keeps a large texture from costing a hash every frame.
  if (!same || frame_ - e.checkedAt >= 10) {
    uint64_t h = PixelHash(*texture);
    e.checkedAt = frame_;
    if (!same || h != e.hash) {
      e.source = texture;
      Upload(e, *texture, h);
    }
  }
  e.lastUsed = frame_;
  return e.id;
}

void GpuCache::Upload(TextureEntry& e, const hy::Texture& t, uint64_t hash) {
  ++uploads_;
  // A later upload keeps the name, so an id handed out before shows the new pixels.
  if (!e.id) glGenTextures(1, &e.id);
  e.width = t.width();
  e.height = t.height();
  e.hash = hash;
  glBindTexture(GL_TEXTURE_2D, e.id);
  // Rows are packed without padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Our pictures run bottom row first, which is the row order GL expects.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t.pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  blendMips_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Anisotropy is an extension to GL 3.3; setting it where it is missing would be a GL error.
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Unlike Texture, this hashes on each call, so a changed picture is rendered again at its next
// use. Gives 0 while no render callback is set.
unsigned GpuCache::Picture(const std::shared_ptr<const ModelPicture>& picture) {
  if (!picture || !renderPicture_) return 0;
  PictureEntry& e = pictures_[picture.get()];
  bool same = !e.source.expired() && e.source.lock() == picture;
  uint64_t h = picture->Hash();
  if (!same || h != e.hash || !e.id) {
    e.source = picture;
    Render(e, *picture, h);
  }
  return e.id;
}

void GpuCache::Render(PictureEntry& e, const ModelPicture& p, uint64_t hash) {
  ++pictureRenders_;
  e.hash = hash;
  // The entry keeps the clamped size, so a request for 2000 is drawn at 1024 and compared as 1024
  // next time.
  const int size = std::clamp(p.size, 8, 1024);
  // Whatever was being drawn into goes on after the picture: the interface is painted between
  // frames of the 3D view.
  GLint previous = 0, viewport[4] = {};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Storage is made anew only when the size changes; otherwise the new picture is drawn over the
  // old one.
  if (!e.id || e.size != size) {
    if (!e.id) glGenTextures(1, &e.id);
    e.size = size;
    glBindTexture(GL_TEXTURE_2D, e.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Shown smaller than it is drawn on most screens: blended mipmaps smooth its edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  unsigned fbo = 0, depth = 0;
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.id, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    glViewport(0, 0, size, size);
    // Clearing obeys the scissor box and the depth mask: left as the interface set them, part of
    // the old colour or depth could remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(p.background.r, p.background.g, p.background.b, p.background.a);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderPicture_(p);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  // The framebuffer and depth buffer serve this one render; the colour texture outlives them.
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &depth);
  glBindTexture(GL_TEXTURE_2D, e.id);
  // Drawing filled the top level only, so the smaller ones are derived after it, or the picture
  // would look stale when shown small.
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GpuCache::SetFiltering(bool blendMips, float anisotropy) {
  // GL rejects an anisotropy below 1, which stands for none.
  anisotropy = std::max(1.0f, anisotropy);
  if (anisotropy == anisotropy_ && blendMips == blendMips_) return;
  anisotropy_ = anisotropy;
  blendMips_ = blendMips;
  const bool aniso = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic");
  // Textures already uploaded are changed in place, without sending pixels again; later uploads
  // read the stored settings. Model pictures keep their own filtering.
  for (auto& [k, e] : textures_) {
    if (!e.id) continue;
    glBindTexture(GL_TEXTURE_2D, e.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    blendMips_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    if (aniso) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

// With keepFrames 2, a mesh last used in frame 10 survives the ends of frames 10 to 12 and goes at
// the end of 13, where its age is 3.
void GpuCache::EndFrame(int keepFrames) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired() ||
        frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames)) {
      Free(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired() ||
        frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames)) {
      Free(it->second);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  // Pictures have no age limit, as rendering one again costs more than a lookup: they stay while
  // their source lives.
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (it->second.source.expired()) {
      if (it->second.id) glDeleteTextures(1, &it->second.id);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
  // Advanced last, so whatever was used in the frame just ended had age 0 in the checks above.
  ++frame_;
}

}  // namespace hy::gfx
