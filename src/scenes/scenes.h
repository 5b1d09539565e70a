#pragma once

namespace hy {

class SceneRegistry;

// Registers every scene of the game under the names the game loads them by.
void RegisterScenes(SceneRegistry& registry);

}  // namespace hy
