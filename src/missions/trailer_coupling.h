#pragma once

#include "platform/core/component.h"

namespace hy {

class Collider;
class geciktirpark;

// The trailer's attach point (also borne by the truck's coupling collider, tagged "joint"):
// a "joint" collider entering starts the parking leg, and an attach point with a vehicle above
// it gets the trailer hooked to that vehicle.
class TrailerAttachPoint : public Component {
 public:
  Ref<GameObject> demoobje;
  Ref<GameObject> konum;
  Ref<geciktirpark> park;

  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;
};

// A coupling trigger without the mission's side effects.
class baglama : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

// Shows the target place once a coupling has been handed over through "hedefs".
class sistem : public Component {
 public:
  Ref<GameObject> hedefyeri;
  void Update() override;
};

// The coupling itself: sends "AttachTrailer" to the root of `attachPoint` when `other` bears an
// attach point with a drivable vehicle on it or above it.
void HookTrailer(Component& attachPoint, Collider& other);

}  // namespace hy
