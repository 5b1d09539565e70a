#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/routine.h"

namespace hy {

// The phone-style storage the profile pictures come from, kept inside the game's data folder:
// the device path "/mnt/sdcard/Haulyard/Plate/" is the folder "<root>/Haulyard/Plate/". A path
// outside the device root, or one that climbs out of it with "..", names nothing.
class DeviceStorage {
 public:
  static constexpr const char* kDeviceRoot = "/mnt/sdcard/";

  DeviceStorage() = default;
  explicit DeviceStorage(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }

  // The folder of the data folder a device path stands for; empty when it names nothing.
  std::filesystem::path Map(const std::string& devicePath) const;

  bool DirectoryExists(const std::string& devicePath) const;
  // Creates the folder and its parents; says whether it exists afterwards.
  bool CreateDirectory(const std::string& devicePath) const;
  // The regular files directly in the folder, as device paths, in the platform's listing
  // order. Links, folders and anything else are left out; a missing folder lists nothing.
  std::vector<std::string> GetFiles(const std::string& devicePath) const;

 private:
  std::filesystem::path root_;
};

// The prefix of a file address: "file://" + "/mnt/sdcard/Haulyard/Plate/p.png".
inline constexpr const char* kFileScheme = "file://";

// Starts fetching a "file://" address through the scene's loader; a routine waits for it with
// co_await WaitForLoad(request). An address of another scheme, or outside the device, finishes
// at the next frame with an error and no bytes. Files larger than `maxBytes` are not read.
LoadRequest RequestFileUrl(RoutineRunner& runner, const DeviceStorage& storage,
                           const std::string& url, size_t maxBytes);

}  // namespace hy
