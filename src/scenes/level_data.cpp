#include "scenes/level_data.h"

#include <algorithm>

#include "scenes/json_fields.h"

namespace hy {

namespace {

using json_fields::Fields;

GroundPose ReadPose(const Fields& f) {
  auto at = f.Numbers("at", 2);
  if (at.size() != 2) f.Fail(f.Path("at"), "must be [x, z]");
  return {{at[0], at[1]}, f.NumberOr("heading", 0)};
}

const nlohmann::json& List(const Fields& f, const std::string& key, bool mayBeEmpty) {
  const auto& v = f.Get(key);
  if (!v.is_array() || (!mayBeEmpty && v.empty()))
    f.Fail(f.Path(key), mayBeEmpty ? "must be a list" : "must be a non-empty list");
  return v;
}

}  // namespace

LevelSpec LoadLevel(const std::filesystem::path& file) {
  nlohmann::json doc = json_fields::ReadJsonFile(file);
  const std::string name = file.string();
  Fields root(doc, name, "");
  LevelSpec level;
  level.file = file.filename().string();
  level.name = root.Text("name");

  auto rewards = root.Numbers("rewards", 4);
  if (rewards.size() != 4) root.Fail("rewards", "must hold four numbers (0, 1, 2 and 3 hits)");
  for (int i = 0; i < 4; ++i) {
    if (rewards[static_cast<size_t>(i)] < 0 ||
        rewards[static_cast<size_t>(i)] != static_cast<int>(rewards[static_cast<size_t>(i)]))
      root.Fail("rewards", "must hold whole numbers of 0 or more");
    level.rewards[i] = static_cast<int>(rewards[static_cast<size_t>(i)]);
  }
  if (root.Has("timeLimitMinutes"))
    level.timeLimitMinutes = root.Integer("timeLimitMinutes", 0, 60);

  const auto& spawns = List(root, "spawns", false);
  for (size_t i = 0; i < spawns.size(); ++i)
    level.spawns.push_back(ReadPose(Fields(spawns[i], name, "spawns[" + std::to_string(i) + "]")));

  Fields bay = root.Object("bay");
  level.bay = ReadPose(bay);
  level.bayWidth = bay.Number("width", 2.8f, 8);

  const auto& props = List(root, "props", true);
  for (size_t i = 0; i < props.size(); ++i) {
    Fields p(props[i], name, "props[" + std::to_string(i) + "]");
    LevelProp prop;
    prop.kind = p.Text("kind");
    static const char* kinds[] = {"cone", "barrier", "wall", "kerb", "car", "truck", "trailer"};
    if (std::none_of(std::begin(kinds), std::end(kinds),
                     [&](const char* k) { return prop.kind == k; }))
      p.Fail(p.Path("kind"), "must be one of cone, barrier, wall, kerb, car, truck, trailer");
    prop.pose = ReadPose(p);
    if (p.Has("color")) prop.color = p.Colour("color");
    level.props.push_back(prop);
  }

  const auto& path = List(root, "path", false);
  for (size_t i = 0; i < path.size(); ++i) {
    Fields leg(path[i], name, "path[" + std::to_string(i) + "]");
    PathLeg l;
    l.reverse = leg.Flag("reverse", false);
    l.speedMph = leg.NumberOr("speed", l.speedMph);
    const auto& points = List(leg, "points", false);
    for (size_t k = 0; k < points.size(); ++k) {
      const auto& pt = points[k];
      if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number())
        leg.Fail(leg.Path("points[" + std::to_string(k) + "]"), "must be [x, z]");
      l.points.push_back({pt[0].get<float>(), pt[1].get<float>()});
    }
    level.path.push_back(std::move(l));
  }
  return level;
}

std::vector<LevelSpec> LoadLevels(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  if (ec) throw DataError(folder.string() + ": cannot be read");
  std::sort(files.begin(), files.end());
  if (files.empty()) throw DataError(folder.string() + ": holds no level files");
  std::vector<LevelSpec> levels;
  for (auto& f : files)
    levels.push_back(LoadLevel(f));
  return levels;
}

const std::vector<LevelSpec>& ShippedLevels() {
  static const std::vector<LevelSpec> levels = LoadLevels(GameDataDir() / "levels");
  return levels;
}

}  // namespace hy
