#include "platform/storage/device_storage.h"

#include <string_view>
#include <system_error>

namespace hy {

std::filesystem::path DeviceStorage::Map(const std::string& devicePath) const {
  std::string_view prefix = kDeviceRoot;
  std::string_view p = devicePath;
  if (root_.empty()) return {};
  // "/mnt/sdcard" itself, without its slash, is the root too.
  if (p == prefix.substr(0, prefix.size() - 1)) return root_;
  if (p.substr(0, prefix.size()) != prefix) return {};
  std::filesystem::path rel(std::string(p.substr(prefix.size())));
  for (const auto& part : rel)
    if (part == "..") return {};
  return root_ / rel;
}

bool DeviceStorage::DirectoryExists(const std::string& devicePath) const {
  std::filesystem::path dir = Map(devicePath);
  std::error_code ec;
  return !dir.empty() && std::filesystem::is_directory(dir, ec);
}

bool DeviceStorage::CreateDirectory(const std::string& devicePath) const {
  std::filesystem::path dir = Map(devicePath);
  if (dir.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::is_directory(dir, ec);
}

std::vector<std::string> DeviceStorage::GetFiles(const std::string& devicePath) const {
  std::vector<std::string> out;
  std::filesystem::path dir = Map(devicePath);
  if (dir.empty()) return out;
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  std::string base = devicePath;
  if (!base.empty() && base.back() != '/') base += '/';
  for (; !ec && it != end; it.increment(ec)) {
    // symlink_status: a link to a file elsewhere on the machine is not a file of the folder.
    std::error_code sec;
    if (std::filesystem::symlink_status(it->path(), sec).type() !=
        std::filesystem::file_type::regular)
      continue;
    out.push_back(base + it->path().filename().string());
  }
  return out;
}

LoadRequest RequestFileUrl(RoutineRunner& runner, const DeviceStorage& storage,
                           const std::string& url, size_t maxBytes) {
  std::string_view scheme = kFileScheme;
  std::filesystem::path real;
  if (url.compare(0, scheme.size(), scheme) == 0) real = storage.Map(url.substr(scheme.size()));
  // An empty path fails in the loader like a missing file: the waiting routine still resumes.
  return runner.RequestLoad(real, maxBytes);
}

}  // namespace hy
