#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "scenes/data_file.h"

namespace hy::json_fields {

// A bound in a message: whole numbers without a fraction, others as short as they read.
std::string RangeText(double min, double max);

// Typed reads of one JSON object; a missing or wrong field throws a DataError naming the file,
// the field's path and, for numbers, the range it must lie in. Every number is checked against
// its range before it is narrowed, so no value of the file can overflow a float or an int.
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
  float Number(const std::string& key, float min, float max) const {
    return NumberIn(Get(key), Path(key), min, max);
  }
  float NumberOr(const std::string& key, float fallback, float min, float max) const {
    return Has(key) ? Number(key, min, max) : fallback;
  }
  int Integer(const std::string& key, int min, int max) const {
    return IntegerIn(Get(key), Path(key), min, max);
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
  // A list of at least `minCount` numbers, each from `min` to `max`.
  std::vector<float> Numbers(const std::string& key, size_t minCount, float min, float max) const {
    const auto& v = Get(key);
    if (!v.is_array() || v.size() < minCount)
      Fail(Path(key), "must be a list of at least " + std::to_string(minCount) + " numbers");
    std::vector<float> out;
    for (size_t i = 0; i < v.size(); ++i)
      out.push_back(NumberIn(v[i], Path(key) + "[" + std::to_string(i) + "]", min, max));
    return out;
  }
  // A list of `minCount` to `maxCount` whole numbers, each from `min` to `max`.
  std::vector<int> Integers(const std::string& key, size_t minCount, size_t maxCount, int min,
                            int max) const {
    const auto& v = Get(key);
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
      Fail(Path(key), minCount == maxCount
                          ? "must be a list of " + std::to_string(minCount) + " whole numbers"
                          : "must be a list of " + std::to_string(minCount) + " to " +
                                std::to_string(maxCount) + " whole numbers");
    std::vector<int> out;
    for (size_t i = 0; i < v.size(); ++i)
      out.push_back(IntegerIn(v[i], Path(key) + "[" + std::to_string(i) + "]", min, max));
    return out;
  }
  Vec3 Vector(const std::string& key, float min, float max) const {
    auto n = Numbers(key, 3, min, max);
    if (n.size() != 3) Fail(Path(key), "must be [x, y, z]");
    return {n[0], n[1], n[2]};
  }
  Color Colour(const std::string& key) const {
    const auto& v = Get(key);
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
      Fail(Path(key), "must be [r, g, b] or [r, g, b, a]");
    auto n = Numbers(key, 3, 0, 1);
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
  }
  Fields Object(const std::string& key) const { return Fields(Get(key), file_, Path(key)); }
  const std::string& file() const { return file_; }

  // One value of the file (a field or a list entry) named `field`.
  float NumberIn(const nlohmann::json& v, const std::string& field, float min, float max) const;
  int IntegerIn(const nlohmann::json& v, const std::string& field, int min, int max) const;

 private:
  const nlohmann::json& j_;
  std::string file_;
  std::string path_;
};

// Reads and parses a JSON file, or throws a DataError naming it.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);

}  // namespace hy::json_fields
