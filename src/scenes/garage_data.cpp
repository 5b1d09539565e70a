#include "scenes/garage_data.h"

#include "scenes/data_file.h"
#include "scenes/json_fields.h"

namespace hy {

namespace {

using json_fields::Fields;

std::vector<int> Prices(const Fields& f, const char* key, size_t minCount, size_t maxCount) {
  const auto& v = f.Get(key);
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
    f.Fail(f.Path(key), "must be a list of " + std::to_string(minCount) + " to " +
                            std::to_string(maxCount) + " prices");
  std::vector<int> out;
  for (const auto& e : v) {
    if (!e.is_number_integer() || e.get<long long>() < 0 || e.get<long long>() > 100000000)
      f.Fail(f.Path(key), "must hold whole numbers from 0 to 100000000");
    out.push_back(e.get<int>());
  }
  return out;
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
    const auto& c = paint[i];
    bool ok = c.is_array() && (c.size() == 3 || c.size() == 4);
    for (size_t k = 0; ok && k < c.size(); ++k)
      ok = c[k].is_number() && c[k].get<float>() >= 0 && c[k].get<float>() <= 1;
    if (!ok)
      root.Fail("paint[" + std::to_string(i) + "]",
                "must be [r, g, b] or [r, g, b, a] with values from 0 to 1");
    g.paint.push_back({c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                       c.size() == 4 ? c[3].get<float>() : 1.0f});
  }

  Fields up = root.Object("upgrades");
  g.engine = Prices(up, "engine", 10, 100);
  g.speed = Prices(up, "speed", 10, 100);
  g.brake = Prices(up, "brake", 10, 100);
  g.experienceBarMax = root.Number("experienceBarMax", 1, 1e9f);
  return g;
}

const GarageSpec& ShippedGarage() {
  static const GarageSpec garage = LoadGarage(GameDataDir() / "garage.json");
  return garage;
}

}  // namespace hy
