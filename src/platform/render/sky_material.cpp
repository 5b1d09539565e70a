/*
 * Builds the three skies as ready-made materials, each call giving a new object, so that changing
 * one leaves later calls as they were. The numbers run zenith, horizon, sun colour, sun strength,
 * ambient; the strength falls from 1.1 by day to 0.8 at dusk and 0.25 at night.
 */
#include "platform/render/sky_material.h"

namespace hy {

std::shared_ptr<SkyMaterial> DaySky() {
  // The outdoor scenes' own look: choosing day brings them back to it.
  return std::make_shared<SkyMaterial>("Sky Day", Color{0.52f, 0.7f, 0.9f, 1},
                                       Color{0.78f, 0.87f, 0.96f, 1}, Color{1, 0.96f, 0.88f, 1},
                                       1.1f, Color{0.45f, 0.47f, 0.52f, 1});
}

std::shared_ptr<SkyMaterial> DuskSky() {
  return std::make_shared<SkyMaterial>("Sky Dusk", Color{0.24f, 0.22f, 0.45f, 1},
                                       Color{0.98f, 0.55f, 0.28f, 1}, Color{1, 0.58f, 0.32f, 1},
                                       0.8f, Color{0.42f, 0.32f, 0.36f, 1});
}

std::shared_ptr<SkyMaterial> NightSky() {
  return std::make_shared<SkyMaterial>("Sky Night", Color{0.02f, 0.03f, 0.08f, 1},
                                       Color{0.08f, 0.11f, 0.2f, 1}, Color{0.55f, 0.62f, 0.85f, 1},
                                       0.25f, Color{0.13f, 0.15f, 0.22f, 1});
}

}  // namespace hy
