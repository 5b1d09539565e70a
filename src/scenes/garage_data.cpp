/*
 * Turns the garage JSON file into a GarageSpec, checking list lengths and value ranges as it
 * reads, so the shops can index the lists without checks of their own. ShippedGarage runs
 * LoadGarage on the game's own file and keeps the result.
 */
#include "scenes/garage_data.h"

#include "scenes/data_file.h"
#include "scenes/json_fields.h"

namespace hy {

namespace {

using json_fields::Fields;

// Coin prices: whole numbers a balance can hold with room to spare.
std::vector<int> Prices(const Fields& f, const char* key, size_t minCount, size_t maxCount) {
  return f.Integers(key, minCount, maxCount, 0, 100000000);
}

}  // namespace

GarageSpec LoadGarage(const std::filesystem::path& file) {
  nlohmann::json doc = json_fields::ReadJsonFile(file);
  Fields root(doc, file.string(), "");
  GarageSpec g;
  Fields acc = root.Object("accessories");
  g.rims = Prices(acc, "rims", 1, 11);
  g.wheels = Prices(acc, "wheels", 1, 11);
  g.stickers = Prices(acc, "stickers", 1, 11);
  g.horns = Prices(acc, "horns", 1, 12);
  g.guards = Prices(acc, "guards", 1, 12);
  g.roofs = Prices(acc, "roofs", 1, 12);
  g.exhausts = Prices(acc, "exhausts", 1, 12);

  const auto& paint = root.Get("paint");
  if (!paint.is_array() || paint.size() != 9) root.Fail("paint", "must be a list of 9 colours");
  for (size_t i = 0; i < paint.size(); ++i) {
    // Errors name the entry at fault, such as "paint[3]". The size check also protects rgba, which
    // has room for four values.
    const auto& c = paint[i];
    std::string field = "paint[" + std::to_string(i) + "]";
    if (!c.is_array() || (c.size() != 3 && c.size() != 4))
      root.Fail(field, "must be [r, g, b] or [r, g, b, a] with values from 0 to 1");
    // Alpha starts at 1, so [0.2, 0.4, 0.6] loads as an opaque {0.2, 0.4, 0.6, 1}.
    float rgba[4] = {0, 0, 0, 1};
    for (size_t k = 0; k < c.size(); ++k)
      rgba[k] = root.NumberIn(c[k], field, 0, 1);
    g.paint.push_back({rgba[0], rgba[1], rgba[2], rgba[3]});
  }

  Fields up = root.Object("upgrades");
  g.engine = Prices(up, "engine", 10, 100);
  g.speed = Prices(up, "speed", 10, 100);
  g.brake = Prices(up, "brake", 10, 100);
  g.experienceBarMax = root.Number("experienceBarMax", 1, 1e9f);
  return g;
}

const GarageSpec& ShippedGarage() {
  // Loaded on the first call. If LoadGarage throws, the static stays unset and the next call reads
  // the file again.
  static const GarageSpec garage = LoadGarage(GameDataDir() / "garage.json");
  return garage;
}

}  // namespace hy
