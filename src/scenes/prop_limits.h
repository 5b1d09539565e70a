#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hy {

struct LevelProp;

// How many props a level may hold, and that no two stand in each other. Props piled on one spot
// would have the physics keep a contact between every two of them, which grows with the square
// of their number. The shipped levels hold a handful; the dense level benchmark, 16 times that.
constexpr size_t kMostLevelProps = 400;

// The ground a prop of this kind covers, its full width (x) and length (z) before its heading
// turns it: the size of the collider the level builds for it.
Vec2 PropFootprint(const std::string& kind);

// Throw a DataError naming the file and the field when there are too many props (checked before
// they are read) or two of them overlap by more than a centimetre.
void CheckPropCount(size_t count, const std::string& file);
void CheckPropLayout(const std::vector<LevelProp>& props, const std::string& file);

}  // namespace hy
