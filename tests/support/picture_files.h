#pragma once

#include <stb_image_write.h>

#include <unistd.h>
#include <filesystem>

#include <fstream>
#include <string>
#include <vector>

namespace hy::test {

// A picture file of w×h pixels whose colour says which one it is: red = `tag`, and the top-left
// pixel is white so a test can see which way up it was read.
inline std::vector<unsigned char> PictureBytes(int w, int h, unsigned char tag, bool jpeg = false) {
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = tag;
    rgb[i + 1] = 40;
    rgb[i + 2] = 90;
  }
  rgb[0] = rgb[1] = rgb[2] = 255;
  std::vector<unsigned char> out;
  auto sink = [](void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<unsigned char>*>(ctx);
    v->insert(v->end(), static_cast<unsigned char*>(data),
              static_cast<unsigned char*>(data) + size);
  };
  if (jpeg)
    stbi_write_jpg_to_func(sink, &out, w, h, 3, rgb.data(), 95);
  else
    stbi_write_png_to_func(sink, &out, w, h, 3, rgb.data(), w * 3);
  return out;
}

inline void WriteFile(const std::filesystem::path& p, const std::vector<unsigned char>& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under the system's temporary folder, removed with the object.
struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const std::string& name) {
    path = std::filesystem::temp_directory_path() /
           (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

}  // namespace hy::test
