#pragma once

#include "platform/core/component.h"

namespace hy {

// The cargo-trailer choice buttons: each stores its trailer under "kargo".
class trailersec : public Component {
 public:
  void kargobir();
  void kargoiki();
  void kargouc();
  void kargodort();
};

// The trailer menu's two panels: the introduction until the player has moved on, then the
// trailer selection.
class trailersistem : public Component {
 public:
  Ref<GameObject> byuk;
  Ref<GameObject> tselect;
  void OnEnable() override;
  void next();
};

// In a level: the information object once the player knows the trailers, else the trailer.
class leveltrailer : public Component {
 public:
  Ref<GameObject> bilgi;
  Ref<GameObject> trailer;
  void OnEnable() override;
};

// Hides an object when the level starts.
class kapat : public Component {
 public:
  Ref<GameObject> hedef;
  void OnEnable() override;
};

// Markers the scenes carry; they do nothing.
class kaldir : public Component {};
class parket : public Component {};
class bos : public Component {};

}  // namespace hy
