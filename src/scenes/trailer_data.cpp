/*
 * Turns the trailer file into checked TrailerSpec values, one field at a time, with the entry's
 * index in the path used for error messages. ShippedTrailers wraps the loader in a static, so the
 * file is read on first use.
 */
#include "scenes/trailer_data.h"

#include "scenes/data_file.h"
#include "scenes/json_fields.h"

namespace hy {

std::vector<TrailerSpec> LoadTrailers(const std::filesystem::path& file) {
  using json_fields::Fields;
  nlohmann::json doc = json_fields::ReadJsonFile(file);
  Fields root(doc, file.string(), "");
  const auto& list = root.Get("trailers");
  // Exactly four are required because the trailer menu indexes entries 0 to 3 without a check.
  if (!list.is_array() || list.size() != 4) root.Fail("trailers", "must list the four trailers");
  std::vector<TrailerSpec> out;
  for (size_t i = 0; i < list.size(); ++i) {
    Fields f(list[i], file.string(), "trailers[" + std::to_string(i) + "]");
    TrailerSpec t;
    t.name = f.Text("name");
    // Must be read before kingpinToAxle, whose upper limit depends on it: a length of 10 allows at
    // most 7.8.
    t.length = f.Number("length", 4, 20);
    t.height = f.Number("height", 0.5f, 3.5f);
    t.mass = f.Number("mass", 300, 40000);
    // The kingpin sits 1.2 m behind the nose and the axle at least 1 m before the tail.
    t.kingpinToAxle = f.Number("kingpinToAxle", 2, t.length - 2.2f);
    t.wheelRadius = f.Number("wheelRadius", 0.25f, 0.8f);
    t.color = f.Colour("color");
    out.push_back(std::move(t));
  }
  return out;
}

const std::vector<TrailerSpec>& ShippedTrailers() {
  static const std::vector<TrailerSpec> trailers = LoadTrailers(GameDataDir() / "trailers.json");
  return trailers;
}

}  // namespace hy
