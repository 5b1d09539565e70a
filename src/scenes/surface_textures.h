#pragma once

#include <memory>

namespace hy {

class Texture;

// Pictures drawn by code for the outdoor surfaces, made once and shared. Each repeats without
// a seam and is meant to be tinted white (its own colours are the look).
namespace surface {
// Dark grain with lighter stones and worn patches; a tile of about 4 m.
std::shared_ptr<Texture> Asphalt();
// Running bond of red-brown bricks with pale mortar; a tile of 2 m, eight bricks a row.
std::shared_ptr<Texture> Brick();
// Pale cast concrete with faint pores and form lines.
std::shared_ptr<Texture> Concrete();
// Mown grass, two greens.
std::shared_ptr<Texture> Grass();
// A chain-link diamond of wire on clear: the fence panels.
std::shared_ptr<Texture> ChainLink();
}  // namespace surface

}  // namespace hy
