/*
 * Turns the bytes of a PNG or JPEG file into an RGBA texture with stb_image. The checks run from
 * cheap to dear: byte count, signature, header dimensions, then the full decode, and the first
 * that fails returns with `error` set and `texture` null. The decoded rows are copied in reverse
 * order into a new Texture, and stb's buffer is freed on both ways out after a successful load.
 */
#include "platform/storage/picture_file.h"

#include <stb_image.h>

#include <cstring>

#include "platform/render/texture.h"

namespace hy {

namespace {

enum class PictureKind { Unknown, Png, Jpeg };

PictureKind Sniff(const std::vector<unsigned char>& b) {
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= sizeof png && std::memcmp(b.data(), png, sizeof png) == 0)
    return PictureKind::Png;
  // The length test comes first, so a file of one or two bytes is never read past its end.
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return PictureKind::Jpeg;
  return PictureKind::Unknown;
}

}  // namespace

PictureResult DecodePicture(const std::vector<unsigned char>& bytes, const std::string& name) {
  PictureResult r;
  if (bytes.empty()) {
    r.error = "empty file";
    return r;
  }
  if (bytes.size() > kMaxPictureBytes) {
    r.error = "larger than 8 MiB";
    return r;
  }
  if (Sniff(bytes) == PictureKind::Unknown) {
    r.error = "not a PNG or JPEG file";
    return r;
  }
  // The cast cannot overflow, as the size is at most 8 MiB here.
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // Reads the header only and allocates nothing: the size is refused before decoding.
  if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) {
    r.error = "unreadable header";
    return r;
  }
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
    r.error = "picture of " + std::to_string(w) + "x" + std::to_string(h) +
              " pixels is larger than 4096x4096";
    return r;
  }
  int dw = 0, dh = 0;
  // The 4 forces RGBA output whatever `channels` says, so a row is always w * 4 bytes.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &dw, &dh, &channels, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    r.error = std::string("cannot decode: ") + (why ? why : "unknown fault");
    return r;
  }
  // The copy below measures both buffers by w and h, so the decoded size must match them.
  if (dw != w || dh != h) {
    stbi_image_free(pixels);
    r.error = "header and picture disagree on the size";
    return r;
  }
  auto tex = std::make_shared<Texture>(name, w, h, Color::clear());
  // The file's rows run top down; a texture's from the bottom up.
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(tex->pixels().data() + static_cast<size_t>(h - 1 - y) * row,
                pixels + static_cast<size_t>(y) * row, row);
  stbi_image_free(pixels);
  r.texture = std::move(tex);
  return r;
}

}  // namespace hy
