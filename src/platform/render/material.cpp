/*
 * Clones through Material's own copy constructor, so a derived kind comes back as a plain one.
 */
#include "platform/render/material.h"

namespace hy {

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  copy->name = name + " (Instance)";
  return copy;
}

}  // namespace hy
