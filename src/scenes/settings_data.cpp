/*
 * Reads the service identifiers from the "services" object of a JSON settings file into a plain
 * struct.
 */
#include "scenes/settings_data.h"

#include "scenes/data_file.h"
#include "scenes/json_fields.h"

namespace hy {

ServiceSettings LoadServiceSettings(const std::filesystem::path& file) {
  nlohmann::json doc = json_fields::ReadJsonFile(file);
  json_fields::Fields root(doc, file.string(), "");
  json_fields::Fields services = root.Object("services");
  ServiceSettings s;
  s.packageIdentifier = services.Text("packageIdentifier");
  s.storeHost = services.Text("storeHost");
  s.adAppKey = services.Text("adAppKey");
  return s;
}

// The shipped file is read on the first call and kept for the rest of the run, so later edits to
// it are not seen. If loading throws, nothing is kept and the next call tries again.
const ServiceSettings& ShippedServiceSettings() {
  static const ServiceSettings settings = LoadServiceSettings(GameDataDir() / "settings.json");
  return settings;
}

}  // namespace hy
