/*
 * Reduces a whole render list to one number and decides, frame by frame, whether a kept inset
 * picture still holds. Next judges by camera, place and age alone; after a Look or a Draw, the
 * list's fingerprint goes to Settle, which compares it with the stored one and records what the
 * new picture shows. Both work on the same counters and pending flag, so Settle belongs to the
 * Next just before it.
 */
#include "app/window/inset_reuse.h"

#include <cmath>

#include "platform/core/fnv_hash.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "platform/ui/text_mesh.h"

namespace hy::gfx {

namespace {

using Hash = FnvHash;  // a Mat4 is fed by its sixteen floats, as it has no padding

// Mesh and material count by address as well as content; the sizes catch a mesh refilled in place
// with another number of vertices or indices.
void AddItem(Hash& h, const DrawItem& item) {
  h.Add(item.mesh.get());
  if (item.mesh) h.Add(item.mesh->positions.size()), h.Add(item.mesh->indices.size());
  h.Add(item.world);
  h.Add(item.castShadows), h.Add(item.receiveShadows);
  const Material* m = item.material.get();
  h.Add(m);
  if (m) {
    h.Add(m->color), h.Add(m->emission), h.Add(m->mainTextureOffset), h.Add(m->mainTextureScale);
    h.Add(m->mainTexture.get()), h.Add(m->shader), h.Add(m->glossy);
    if (m->mainTexture) h.Add(m->mainTexture->width()), h.Add(m->mainTexture->height());
  }
}

void AddLight(Hash& h, const LightItem& l) {
  h.Add(l.type), h.Add(l.position), h.Add(l.direction), h.Add(l.color), h.Add(l.intensity);
  h.Add(l.range), h.Add(l.cosOuter), h.Add(l.cosInner), h.Add(l.shadows);
}

}  // namespace

uint64_t Fingerprint(const RenderList& list) {
  Hash h;
  h.Add(list.hasCamera);
  const ViewInfo& v = list.view;
  h.Add(v.viewProjection), h.Add(v.eye), h.Add(v.fieldOfView), h.Add(v.clearColor);
  h.Add(v.bloom), h.Add(v.sunShafts);
  for (const std::vector<DrawItem>* items : {&list.opaque, &list.transparent, &list.shadowsOnly}) {
    // The count goes in first, so the same items split 2 and 1 between two lists differ from 1 and
    // 2.
    h.Add(items->size());
    for (const DrawItem& item : *items)
      AddItem(h, item);
  }
  for (const std::vector<LightItem>* lights : {&list.suns, &list.lamps}) {
    h.Add(lights->size());
    for (const LightItem& l : *lights)
      AddLight(h, l);
  }
  h.Add(list.texts.size());
  for (const TextItem& t : list.texts) {
    h.Add(t.world);
    h.Add(t.text->text), h.Add(t.text->characterSize), h.Add(t.text->fontSize);
    h.Add(t.text->color), h.Add(t.text->anchor);
  }
  h.Add(list.sky), h.Add(list.hasHorizon), h.Add(list.horizon), h.Add(list.ambient);
  h.Add(list.fog), h.Add(list.fogColor), h.Add(list.antiAliasingLevel);
  return h.h;
}

InsetReuse::Step InsetReuse::Next(const InsetView& view, bool exact) {
  ++sinceLook_;
  ++sinceDrawn_;
  exact_ = exact;
  const bool pending = pending_;
  // Cleared whatever the answer, so a begun picture is finished on the very next frame or dropped.
  pending_ = false;
  const PixelRect &a = at_.part, &b = view.part;
  const bool samePlace = view.camera == at_.camera && a.x == b.x && a.y == b.y &&
                         a.width == b.width && a.height == b.height &&
                         view.screenW == at_.screenW && view.screenH == at_.screenH;
  if (!have_ || !samePlace) return Step::Draw;
  // A quaternion and its negative are the same turn, hence fabs; fmin keeps rounding above 1 from
  // making acos return NaN. A dot product of 0.9962 gives 2 * 5 = 10 degrees.
  const float turned =
      2 *
      std::acos(
          std::fmin(1.0f, std::fabs(Dot(view.rotation.normalized(), at_.rotation.normalized())))) *
      kRad2Deg;
  if (Distance(view.eye, at_.eye) > kJumpMetres || turned > kJumpDegrees) return Step::Draw;
  // A screenshot cannot wait for the second half: it draws the world as it is now.
  if (pending) return exact ? Step::Draw : Step::Finish;
  // The frame after a Settle has sinceLook_ at 1 and shows; the one after that has 2 and looks.
  if (!exact && sinceLook_ <= kShowFor && sinceDrawn_ < kRefreshEvery) return Step::Show;
  return Step::Look;
}

InsetReuse::Step InsetReuse::Settle(Step step, const InsetView& view, uint64_t fingerprint) {
  sinceLook_ = 0;
  if (step == Step::Look && have_ && fingerprint == print_ && sinceDrawn_ < kRefreshEvery)
    return Step::Show;
  const Step out = step == Step::Look && !exact_ ? Step::Begin : Step::Draw;
  have_ = true;
  pending_ = out == Step::Begin;
  at_ = view;
  print_ = fingerprint;
  sinceDrawn_ = 0;
  return out;
}

}  // namespace hy::gfx
