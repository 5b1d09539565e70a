#pragma once

#include "missions/body_presence.h"
#include "platform/core/component.h"

namespace hy {

class AudioSource;
class Collider;
class DrivableVehicle;
class T_Money;

// The motorway toll sensor: charges the toll from the wallet on every pass of the player (once
// per pass of the truck, however many of its colliders carry the tag).
class sensorhgs : public Component {
 public:
  Ref<T_Money> para;
  Ref<AudioSource> ses;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  BodyPresence inside_;
};

// The company gate: opens the company menu when the player drives in.
class sirketsistem : public Component {
 public:
  Ref<GameObject> sirketalmenu;
  void OnTriggerEnter(Collider& other) override;
};

// The reset button's target: puts the vehicle back at the spawn point, at rest.
class Teleporter : public Component {
 public:
  Ref<GameObject> spawnPoint;
  Ref<DrivableVehicle> carController;
  void OnEnable() override;
  void deneme();  // finds the vehicle first if it came after the teleporter woke
};

}  // namespace hy
