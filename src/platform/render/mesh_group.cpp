#include "platform/render/mesh_group.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace hy {

namespace {

using Pose = MeshGroup::Pose;

Vec3 Column(const Pose& p, int c) {
  return {p.m[c * 3], p.m[c * 3 + 1], p.m[c * 3 + 2]};
}

Vec3 Linear(const Pose& p, Vec3 v) {
  return Column(p, 0) * v.x + Column(p, 1) * v.y + Column(p, 2) * v.z;
}

// `parent` followed by a child's local position, rotation and scale, as the window's world
// matrices compose them.
Pose Then(const Pose& parent, const Transform& t) {
  const Quat q = t.localRotation->normalized();
  const Vec3 s = t.localScale;
  const Vec3 axes[3] = {q * Vec3{s.x, 0, 0}, q * Vec3{0, s.y, 0}, q * Vec3{0, 0, s.z}};
  Pose out;
  for (int c = 0; c < 3; ++c) {
    Vec3 v = Linear(parent, axes[c]);
    out.m[c * 3] = v.x, out.m[c * 3 + 1] = v.y, out.m[c * 3 + 2] = v.z;
  }
  Vec3 at = Linear(parent, t.localPosition) + Column(parent, 3);
  out.m[9] = at.x, out.m[10] = at.y, out.m[11] = at.z;
  return out;
}

float Determinant(const Pose& p) {
  return Dot(Column(p, 0), Cross(Column(p, 1), Column(p, 2)));
}

// What turns a piece's normals into the group's space: the inverse transpose of its linear
// part, unnormalised, so each pixel's normal comes out as it did when the piece was drawn on
// its own (the window normalises per pixel, after its own normal matrix).
Pose NormalPose(const Pose& p, float det) {
  const Vec3 a = Column(p, 0), b = Column(p, 1), c = Column(p, 2);
  const Vec3 rows[3] = {Cross(b, c), Cross(c, a), Cross(a, b)};  // the cofactors' columns
  const float k = det != 0 ? 1 / det : 1;
  Pose out;
  for (int i = 0; i < 3; ++i) {
    Vec3 v = rows[i] * k;
    out.m[i * 3] = v.x, out.m[i * 3 + 1] = v.y, out.m[i * 3 + 2] = v.z;
  }
  return out;
}

Color Times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

const Material& Plain() {
  static const Material m("Default");
  return m;
}

// A mesh with no thickness along some axis casts nothing into the shadow map (the window
// leaves such meshes out of it), so it stays out of the merged caster too.
bool Flat(const Mesh& mesh) {
  if (mesh.positions.empty()) return true;
  Vec3 lo = mesh.positions.front(), hi = lo;
  for (Vec3 p : mesh.positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  Vec3 size = hi - lo;
  return std::min({size.x, size.y, size.z}) < 1e-4f;
}

}  // namespace

bool MeshGroup::Same(const std::vector<Piece>& a, const std::vector<Piece>& b, bool shapeOnly) {
  // A caster is its pieces' shapes and poses alone: a piece painted anew leaves it as it is, as
  // a shadow turned off leaves the colours.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const Piece& x, const Piece& y) {
    return x.renderer == y.renderer && x.mesh == y.mesh && x.vertices == y.vertices &&
           x.indices == y.indices && x.pose == y.pose &&
           (shapeOnly || (x.look == y.look && x.tint == y.tint));
  });
}

bool MeshGroup::Mergeable(const MeshRenderer& r) {
  if (!r.mesh || r.mesh->indices.empty()) return false;
  if (r.shadowsOnly) return true;
  const Material* m = r.sharedMaterial().get();
  if (!m) return true;
  return typeid(*m) == typeid(Material) && m->shader != ShaderKind::Transparent &&
         m->color.a >= 0.999f;
}

bool MeshGroup::Merges(const MeshRenderer& renderer) const {
  return std::binary_search(pieces_.begin(), pieces_.end(), &renderer);
}

void MeshGroup::Gather(const Transform& t, const Pose& pose, bool top) {
  const GameObject& o = t.gameObject();
  if (!o.activeSelf() || !o.alive()) return;
  if (!top && o.GetComponent<MeshGroup>()) return;
  for (const auto& c : o.components()) {
    const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
    if (!r || !r->alive() || !r->enabled() || !Mergeable(*r)) continue;
    Piece p;
    p.renderer = r;
    p.mesh = r->mesh;
    p.vertices = r->mesh->positions.size();
    p.indices = r->mesh->indices.size();
    p.pose = pose;
    p.casts = r->castShadows;
    p.drawn = !r->shadowsOnly;
    if (p.drawn) {
      const Material& m = r->sharedMaterial() ? *r->sharedMaterial() : Plain();
      Look& l = p.look;
      const bool unlit = m.shader == ShaderKind::Unlit;
      l.shader = static_cast<int>(m.shader);
      // Without lighting there is neither a highlight nor a shadow to take.
      l.glossy = !unlit && m.glossy;
      l.receiveShadows = !unlit && r->receiveShadows;
      l.texture = m.mainTexture.get();
      if (l.texture) l.uvScale = m.mainTextureScale, l.uvOffset = m.mainTextureOffset;
      p.tint = m.color;
      const Color glow{m.emission.r, m.emission.g, m.emission.b, 1};
      if (unlit && !l.texture)
        // An unlit colour is its tint plus its glow, so the glow can ride on the vertices too:
        // lenses lit at different times still share a draw.
        p.tint = {m.color.r + glow.r, m.color.g + glow.g, m.color.b + glow.b, m.color.a};
      else
        l.emission = glow;
    }
    if (p.drawn || p.casts) gathered_.push_back(std::move(p));
  }
  for (const Transform* child : t.children())
    if (child->gameObject().activeSelf()) Gather(*child, Then(pose, *child), false);
}

MeshGroup::Draw MeshGroup::Build(const Slot& slot) {
  ++builds_;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = gameObject().name + (slot.caster ? "MergedShadow" : "Merged");
  for (const Piece& p : slot.pieces) {
    const Mesh& part = *p.mesh;
    if (slot.caster && Flat(part)) continue;
    const uint32_t base = static_cast<uint32_t>(mesh->positions.size());
    const float det = Determinant(p.pose);
    const Pose normals = NormalPose(p.pose, det);
    const Vec3 at = Column(p.pose, 3);
    for (size_t i = 0; i < part.positions.size(); ++i) {
      mesh->positions.push_back(Linear(p.pose, part.positions[i]) + at);
      if (slot.caster) continue;
      mesh->normals.push_back(
          Linear(normals, i < part.normals.size() ? part.normals[i] : Vec3::up()));
      mesh->uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2{});
      mesh->colors.push_back(
          Times(i < part.colors.size() ? part.colors[i] : Color::white(), p.tint));
    }
    // A mirrored piece turns its windings inside out; its own draw would have said so to the
    // driver, the merged one cannot.
    const bool mirrored = det < 0;
    const uint32_t n = static_cast<uint32_t>(part.positions.size());
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
      uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
      // A triangle past its piece's vertices would reach into the next piece's.
      if (a >= n || b >= n || c >= n) continue;
      if (mirrored) std::swap(b, c);
      mesh->AddTriangle(base + a, base + b, base + c);
    }
  }
  Draw d;
  d.mesh = std::move(mesh);
  d.shadowsOnly = slot.caster;
  if (!slot.caster) {
    const Look& l = slot.look;
    auto m = std::make_shared<Material>(gameObject().name + "Merged", Color::white(),
                                        static_cast<ShaderKind>(l.shader));
    m->glossy = l.glossy;
    m->emission = l.emission;
    // The texture itself, from a piece that shows it: the look only names it.
    for (const Piece& p : slot.pieces)
      if (const auto& pm = p.renderer->sharedMaterial(); pm && pm->mainTexture.get() == l.texture) {
        m->mainTexture = pm->mainTexture;
        break;
      }
    m->mainTextureScale = l.uvScale;
    m->mainTextureOffset = l.uvOffset;
    d.material = std::move(m);
    d.receiveShadows = l.receiveShadows;
  }
  return d;
}

bool MeshGroup::Refresh() {
  // The common case, nothing changed, costs one walk and no allocation.
  previous_.swap(gathered_);
  gathered_.clear();
  Gather(transform(), Pose{}, true);
  if (gathered_ == previous_) return false;

  // Sorted into slots: a look's pieces in the order they were met, the casters after them.
  std::vector<Slot> next;
  Slot caster;
  caster.caster = true;
  for (const Piece& p : gathered_) {
    if (p.drawn) {
      auto it =
          std::find_if(next.begin(), next.end(), [&](const Slot& s) { return s.look == p.look; });
      if (it == next.end()) {
        next.push_back({});
        it = next.end() - 1;
        it->look = p.look;
      }
      it->pieces.push_back(p);
    }
    if (p.casts) caster.pieces.push_back(p);
  }
  if (!caster.pieces.empty()) next.push_back(std::move(caster));

  bool rebuilt = next.size() != slots_.size();
  for (Slot& s : next) {
    auto old = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& o) {
      return o.caster == s.caster && (s.caster || o.look == s.look);
    });
    if (old != slots_.end() && Same(old->pieces, s.pieces, s.caster)) {
      s.draw = old->draw;
      continue;
    }
    s.draw = Build(s);
    rebuilt = true;
  }
  // A mesh made again is a new object at a new address, which is how the window's caches and
  // the mirror's kept picture tell it changed. So the old ones live on for a few frames: freed
  // at once, the next mesh made (a lamp dimming frame by frame) could take an old one's address
  // and pass for it in a kept picture drawn before it was replaced.
  const uint64_t frame = time().frameCount;
  for (const Slot& old : slots_)
    if (std::none_of(next.begin(), next.end(),
                     [&](const Slot& s) { return s.draw.mesh == old.draw.mesh; }))
      retired_.push_back({frame, old.draw.mesh});
  retired_.erase(std::remove_if(retired_.begin(), retired_.end(),
                                [&](const auto& r) { return r.first + kRetiredFrames < frame; }),
                 retired_.end());
  slots_.swap(next);
  draws_.clear();
  for (const Slot& s : slots_)
    draws_.push_back(s.draw);
  pieces_.clear();
  for (const Piece& p : gathered_)
    pieces_.push_back(p.renderer);
  std::sort(pieces_.begin(), pieces_.end());
  pieces_.erase(std::unique(pieces_.begin(), pieces_.end()), pieces_.end());
  return rebuilt;
}

}  // namespace hy
