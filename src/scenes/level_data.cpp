/*
 * Turns the JSON files of a levels folder into LevelSpec values, checking fields as it reads them.
 * LoadLevel takes one file through ReadPose and List, then hands the props as a whole to
 * CheckPropLayout; LoadLevels runs it over a folder, and ShippedLevels keeps the result for the
 * rest of the run. A path such as "props[3]" travels with a nested Fields, so an error can point
 * at the exact entry. One bad file stops the whole load, as nothing here catches a DataError.
 */
#include "scenes/level_data.h"

#include <algorithm>

#include "scenes/json_fields.h"
#include "scenes/prop_limits.h"

namespace hy {

namespace {

using json_fields::Fields;

// Levels are laid out within a square kilometre or two of flat ground around the origin.
constexpr float kMostCoordinate = 1000;
constexpr float kMostHeading = 360;
// A reward is granted as coins and experience; far below where the counters would saturate.
constexpr int kMostReward = 1000000;

// Shared by spawns, the bay and props, so all three take the same "at" and "heading" fields. The
// size test must come before at[0] and at[1] are read; a heading left out means 0, facing +z.
GroundPose ReadPose(const Fields& f) {
  auto at = f.Numbers("at", 2, -kMostCoordinate, kMostCoordinate);
  if (at.size() != 2) f.Fail(f.Path("at"), "must be [x, z]");
  return {{at[0], at[1]}, f.NumberOr("heading", 0, -kMostHeading, kMostHeading)};
}

// The result refers into the parsed document, so it is good only while LoadLevel's `doc` lives.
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

  // One reward each for 0, 1, 2 and 3 hits.
  auto rewards = root.Integers("rewards", 4, 4, 0, kMostReward);
  // level.rewards has room for four, so asking Integers for exactly four keeps this copy inside
  // the array.
  std::copy(rewards.begin(), rewards.end(), level.rewards);
  if (root.Has("timeLimitMinutes"))
    level.timeLimitMinutes = root.Integer("timeLimitMinutes", 0, 60);

  const auto& spawns = List(root, "spawns", false);
  for (size_t i = 0; i < spawns.size(); ++i)
    level.spawns.push_back(ReadPose(Fields(spawns[i], name, "spawns[" + std::to_string(i) + "]")));

  Fields bay = root.Object("bay");
  level.bay = ReadPose(bay);
  level.bayWidth = bay.Number("width", 2.8f, 8);

  const auto& props = List(root, "props", true);
  CheckPropCount(props.size(), name);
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
  CheckPropLayout(level.props, name);

  const auto& path = List(root, "path", false);
  for (size_t i = 0; i < path.size(); ++i) {
    Fields leg(path[i], name, "path[" + std::to_string(i) + "]");
    PathLeg l;
    l.reverse = leg.Flag("reverse", false);
    // l.speedMph still holds PathLeg's default of 6 here, which thus serves a leg without "speed".
    l.speedMph = leg.NumberOr("speed", l.speedMph, 0.5f, 30);
    const auto& points = List(leg, "points", false);
    for (size_t k = 0; k < points.size(); ++k) {
      const auto& pt = points[k];
      std::string field = leg.Path("points[" + std::to_string(k) + "]");
      if (!pt.is_array() || pt.size() != 2) leg.Fail(field, "must be [x, z]");
      l.points.push_back({leg.NumberIn(pt[0], field + "[0]", -kMostCoordinate, kMostCoordinate),
                          leg.NumberIn(pt[1], field + "[1]", -kMostCoordinate, kMostCoordinate)});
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
  // Directory order is unspecified, so sorting fixes which level gets which index. Names compare
  // as text: "level10.json" comes before "level2.json", but after "level02.json".
  std::sort(files.begin(), files.end());
  if (files.empty()) throw DataError(folder.string() + ": holds no level files");
  std::vector<LevelSpec> levels;
  for (auto& f : files)
    levels.push_back(LoadLevel(f));
  return levels;
}

const std::vector<LevelSpec>& ShippedLevels() {
  // If loading throws, the static stays uninitialised and the next call tries again.
  static const std::vector<LevelSpec> levels = LoadLevels(GameDataDir() / "levels");
  return levels;
}

}  // namespace hy
