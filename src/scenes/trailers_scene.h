#pragma once

namespace hy {

class Scene;

// "Trailers": the cargo-trailer menu, reached from the garage menu.
void BuildTrailers(Scene& scene);

}  // namespace hy
