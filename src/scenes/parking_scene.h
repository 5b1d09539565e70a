#pragma once

namespace hy {

class Scene;

// "Parking": every parking level, one root object per level; the stored level is shown and
// driven with the stored truck.
void BuildParking(Scene& scene);

}  // namespace hy
