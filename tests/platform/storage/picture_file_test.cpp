#include "platform/storage/picture_file.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/render/texture.h"
#include "support/picture_files.h"

namespace hy {
namespace {

void PutBigEndian(std::vector<unsigned char>& b, size_t at, uint32_t v) {
  b[at] = v >> 24;
  b[at + 1] = (v >> 16) & 0xFF;
  b[at + 2] = (v >> 8) & 0xFF;
  b[at + 3] = v & 0xFF;
}

// A PNG's IHDR starts at byte 8: length (4), "IHDR" (4), width (4), height (4).
std::vector<unsigned char> PngWithSize(uint32_t w, uint32_t h) {
  std::vector<unsigned char> b = test::PictureBytes(4, 4, 10);
  PutBigEndian(b, 16, w);
  PutBigEndian(b, 20, h);
  return b;
}

// A JPEG's frame header (SOF0 or SOF2): marker, length (2), precision (1), height (2), width (2).
std::vector<unsigned char> JpegWithSize(uint16_t w, uint16_t h) {
  std::vector<unsigned char> b = test::PictureBytes(8, 8, 10, true);
  for (size_t i = 0; i + 8 < b.size(); ++i)
    if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
      b[i + 5] = h >> 8;
      b[i + 6] = h & 0xFF;
      b[i + 7] = w >> 8;
      b[i + 8] = w & 0xFF;
      return b;
    }
  ADD_FAILURE() << "no frame header in the written JPEG";
  return b;
}

TEST(PictureFile, DecodesPngAndJpegTheRightWayUp) {
  for (bool jpeg : {false, true}) {
    PictureResult r = DecodePicture(test::PictureBytes(16, 8, 200, jpeg), "p");
    ASSERT_TRUE(r.texture) << r.error;
    EXPECT_EQ(r.texture->width(), 16);
    EXPECT_EQ(r.texture->height(), 8);
    EXPECT_EQ(r.texture->name, "p");
    // The file's first row is the top: a texture counts rows from the bottom.
    EXPECT_GT(r.texture->GetPixel(0, 7).g, 0.9f) << jpeg;
    EXPECT_NEAR(r.texture->GetPixel(8, 0).r, 200 / 255.0f, 0.05f) << jpeg;
    EXPECT_NEAR(r.texture->GetPixel(8, 0).a, 1.0f, 1e-6f);
  }
}

TEST(PictureFile, RefusesWhatIsNotASmallPngOrJpeg) {
  std::vector<unsigned char> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  std::vector<unsigned char> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
  std::vector<unsigned char> huge = test::PictureBytes(4, 4, 1);
  huge.resize(kMaxPictureBytes + 1);
  std::vector<unsigned char> badChunk = test::PictureBytes(4, 4, 1);
  PutBigEndian(badChunk, 33, 0xFFFFFFF0u);  // the chunk after IHDR claims 4 GiB
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* reason;  // a fragment of the error
  } cases[] = {
      {"empty", {}, "empty"},
      {"gif", gif, "not a PNG or JPEG"},
      {"bmp", bmp, "not a PNG or JPEG"},
      {"over 8 MiB", huge, "8 MiB"},
      {"png signature only", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, "header"},
      {"png 100000x100000 in a tiny file", PngWithSize(100000, 100000), ""},
      {"png 5000x5000 in a tiny file", PngWithSize(5000, 5000), "4096"},
      {"png 4097x1", PngWithSize(4097, 1), "4096"},
      {"png 0x0", PngWithSize(0, 0), ""},
      {"png 2^31 wide", PngWithSize(0x80000000u, 1), ""},
      {"jpeg 65535x65535", JpegWithSize(65535, 65535), "4096"},
      {"jpeg 0 high", JpegWithSize(8, 0), ""},
      {"png chunk of 4 GiB", badChunk, ""},
  };
  for (auto& c : cases) {
    PictureResult r = DecodePicture(c.bytes, "x");
    EXPECT_FALSE(r.texture) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
  }
  // The largest allowed picture still decodes.
  EXPECT_TRUE(DecodePicture(test::PictureBytes(4096, 2, 5), "edge").texture);
}

// Under the sanitizer build this is the picture fuzzer: random bytes, every truncation of a
// good file and random byte flips must each be refused or decoded within the limits, never
// read out of bounds or allocate past them.
TEST(PictureFile, SurvivesGarbageTruncationAndFlippedBytes) {
  std::mt19937 rng(12345);
  auto check = [](const std::vector<unsigned char>& b, const std::string& what) {
    PictureResult r = DecodePicture(b, "fuzz");
    if (r.texture) {
      EXPECT_LE(r.texture->width(), kMaxPictureSide) << what;
      EXPECT_LE(r.texture->height(), kMaxPictureSide) << what;
      EXPECT_EQ(r.texture->pixels().size(),
                static_cast<size_t>(r.texture->width()) * r.texture->height() * 4);
    } else {
      EXPECT_FALSE(r.error.empty()) << what;
    }
  };
  for (int i = 0; i < 300; ++i) {
    std::vector<unsigned char> b(rng() % 2048);
    for (auto& c : b)
      c = static_cast<unsigned char>(rng());
    // Half of them get a real signature, so the decoders themselves are reached.
    if (i % 2 && b.size() >= 8) {
      static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
      if (i % 4 == 1)
        std::copy(png, png + 8, b.begin());
      else
        b[0] = 0xFF, b[1] = 0xD8, b[2] = 0xFF;
    }
    check(b, "random " + std::to_string(i));
  }
  for (bool jpeg : {false, true}) {
    const std::vector<unsigned char> good = test::PictureBytes(24, 16, 77, jpeg);
    for (size_t n = 0; n < good.size(); ++n)
      check(std::vector<unsigned char>(good.begin(), good.begin() + n),
            (jpeg ? "jpeg cut at " : "png cut at ") + std::to_string(n));
    for (int i = 0; i < 400; ++i) {
      std::vector<unsigned char> b = good;
      for (int k = 0; k < 1 + i % 4; ++k)
        b[rng() % b.size()] = static_cast<unsigned char>(rng());
      check(b, (jpeg ? "jpeg flip " : "png flip ") + std::to_string(i));
    }
  }
}

}  // namespace
}  // namespace hy
