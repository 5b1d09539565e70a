#pragma once

namespace hy {

class Scene;

// "Yard": a flat practice yard with a few obstacles and the stored truck.
void BuildYard(Scene& scene);

}  // namespace hy
