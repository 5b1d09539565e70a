#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "scenes/data_file.h"

namespace hy::json_fields {

// Typed reads of one JSON object; a missing or wrong field throws a DataError naming the file
// and the field's path.
class Fields {
 public:
  Fields(const nlohmann::json& object, std::string file, std::string path)
      : j_(object), file_(std::move(file)), path_(std::move(path)) {
    if (!j_.is_object()) Fail(path_, "must be an object");
  }

  [[noreturn]] void Fail(const std::string& field, const std::string& why) const {
    throw DataError(file_ + ": field '" + field + "' " + why);
  }
  std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
  bool Has(const std::string& key) const { return j_.contains(key); }

  const nlohmann::json& Get(const std::string& key) const {
    if (!j_.contains(key)) Fail(Path(key), "is missing");
    return j_.at(key);
  }
  float Number(const std::string& key) const {
    const auto& v = Get(key);
    if (!v.is_number()) Fail(Path(key), "must be a number");
    return v.get<float>();
  }
  float Number(const std::string& key, float min, float max) const {
    float v = Number(key);
    if (v < min || v > max)
      Fail(Path(key), "must be between " + std::to_string(min) + " and " + std::to_string(max));
    return v;
  }
  float NumberOr(const std::string& key, float fallback) const {
    return Has(key) ? Number(key) : fallback;
  }
  int Integer(const std::string& key, int min, int max) const {
    const auto& v = Get(key);
    if (!v.is_number_integer()) Fail(Path(key), "must be a whole number");
    int i = v.get<int>();
    if (i < min || i > max)
      Fail(Path(key), "must be between " + std::to_string(min) + " and " + std::to_string(max));
    return i;
  }
  std::string Text(const std::string& key) const {
    const auto& v = Get(key);
    if (!v.is_string() || v.get<std::string>().empty()) Fail(Path(key), "must be a non-empty text");
    return v.get<std::string>();
  }
  bool Flag(const std::string& key, bool fallback) const {
    if (!Has(key)) return fallback;
    const auto& v = Get(key);
    if (!v.is_boolean()) Fail(Path(key), "must be true or false");
    return v.get<bool>();
  }
  std::vector<float> Numbers(const std::string& key, size_t minCount) const {
    const auto& v = Get(key);
    if (!v.is_array() || v.size() < minCount)
      Fail(Path(key), "must be a list of at least " + std::to_string(minCount) + " numbers");
    std::vector<float> out;
    for (const auto& e : v) {
      if (!e.is_number()) Fail(Path(key), "must hold numbers only");
      out.push_back(e.get<float>());
    }
    return out;
  }
  Vec3 Vector(const std::string& key) const {
    auto n = Numbers(key, 3);
    if (n.size() != 3) Fail(Path(key), "must be [x, y, z]");
    return {n[0], n[1], n[2]};
  }
  Color Colour(const std::string& key) const {
    auto n = Numbers(key, 3);
    if (n.size() > 4) Fail(Path(key), "must be [r, g, b] or [r, g, b, a]");
    for (float c : n)
      if (c < 0 || c > 1) Fail(Path(key), "must hold values from 0 to 1");
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
  }
  Fields Object(const std::string& key) const { return Fields(Get(key), file_, Path(key)); }
  const std::string& file() const { return file_; }

 private:
  const nlohmann::json& j_;
  std::string file_;
  std::string path_;
};

// Reads and parses a JSON file, or throws a DataError naming it.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);

}  // namespace hy::json_fields
