#pragma once

#include <filesystem>

#include "platform/services/services.h"

namespace hy {

// The "services" section of the game's settings file: the package identifier, the store's web
// host and the ad mediation service's application key. Throws a DataError naming the file and
// the field when one is missing or wrong.
ServiceSettings LoadServiceSettings(const std::filesystem::path& file);

// The shipped settings file (`settings.json` in the game's data folder), read once.
const ServiceSettings& ShippedServiceSettings();

}  // namespace hy
