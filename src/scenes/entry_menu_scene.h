#pragma once

namespace hy {

class Scene;

// The entry menu "giris": wallet, play, store links, share, quit confirmation, loading overlay.
void BuildEntryMenu(Scene& scene);

}  // namespace hy
