/*
 * Runs a route of gates that opens from a start zone. TrailerCamera hides the route at Start and
 * shows it when the player enters; the CheckpointManager's start-up then hides the gates, finds
 * the player's FlashLight and aims it at the current gate. A Checkpoint the player drives into
 * calls NextCheckpoint, which shows the following gate and makes it the new target.
 */
#include "missions/checkpoint_route.h"

#include "missions/flash_light.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "vehicle/camera_manager.h"

namespace hy {

namespace {
bool IsPlayer(Collider& c) {
  return c.gameObject().CompareTag("Player");
}
}  // namespace

void TrailerCamera::Start() {
  if (GameObject* route = checkPoints.get()) route->SetActive(false);
  if (!manager) manager = scene().FindObjectOfType<CameraManager>();
}

void TrailerCamera::OnTriggerEnter(Collider& other) {
  // The tag test has to come first: Enter changes the count, so colliders of other objects must
  // not reach it.
  if (!IsPlayer(other) || !inside_.Enter(other)) return;
  if (CameraManager* m = manager.get()) {
    m->ActivateCam(cameraIndex);
    m->canChangeCamera = false;
  }
  if (GameObject* route = checkPoints.get()) route->SetActive(true);
  if (GameObject* arrow = helpArrow.get()) scene().Destroy(arrow);
}

void TrailerCamera::OnTriggerExit(Collider& other) {
  if (!IsPlayer(other) || !inside_.Exit(other)) return;
  if (CameraManager* m = manager.get()) {
    // Leaving selects camera 0, whichever camera was active before the zone was entered.
    m->ActivateCam(0);
    m->canChangeCamera = true;
  }
}

void CheckpointManager::HideAll() {
  for (auto& c : checkpoints)
    if (GameObject* o = c.get()) o->SetActive(false);
}

void CheckpointManager::OnEnable() {
  if (!ready_) StartCoroutine(StartUp());
}

Routine CheckpointManager::StartUp() {
  HideAll();
  co_await WaitForEndOfFrame();
  if (GameObject* player = scene().FindWithTag("Player"))
    fLight = player->GetComponent<FlashLight>();
  if (FlashLight* f = fLight.get()) {
    size_t i = static_cast<size_t>(currentCheckpoint);
    if (currentCheckpoint >= 0 && i < checkpoints.size()) f->SetTarget(checkpoints[i].get());
    f->isActive = true;
  }
  ready_ = true;
}

void CheckpointManager::NextCheckpoint() {
  ++currentCheckpoint;
  HideAll();
  size_t i = static_cast<size_t>(currentCheckpoint);
  // With 3 gates, passing the last makes the index 3: all gates stay hidden and the indicators
  // keep their old target.
  if (currentCheckpoint < 0 || i >= checkpoints.size()) return;
  GameObject* next = checkpoints[i].get();
  if (!next) return;
  next->SetActive(true);
  if (FlashLight* f = fLight.get()) f->tTarget = next;
}

void Checkpoint::Start() {
  man = gameObject().GetComponentInParent<CheckpointManager>();
  trans = &gameObject();
  // The target starts at the gate's present height, so the gate holds still until the first pulse.
  sizeTemp = transform().localScale->y;
  Ease();
  StartCoroutine(Pulse());
}

void Checkpoint::OnDisable() {
  stopped_ = true;  // hidden: the pulse is over for good
}

Routine Checkpoint::Pulse() {
  for (;;) {
    co_await WaitForSeconds(delayTime);
    if (stopped_) co_return;
    bool was = state;
    state = !state;
    // From state false the first flip aims at maxSize and the next at minSize, so the target
    // alternates between 4 and 1.4 every 0.3 seconds by default.
    sizeTemp = was ? minSize : maxSize;
  }
}

void Checkpoint::Ease() {
  Vec3 s = transform().localScale;
  // At speed 7 a frame of 0.02 seconds covers 0.14 of the gap, taking a height of 1.4 aimed at 4
  // to about 1.76. The clamp keeps a long frame from overshooting.
  s.y = mathf::Lerp(s.y, sizeTemp, mathf::Clamp01(time().deltaTime * speed));
  transform().localScale = s;
}

void Checkpoint::Update() {
  Ease();
}

void Checkpoint::OnTriggerEnter(Collider& other) {
  // The truck's colliders enter one by one; once the first has hidden the gate, the others stop
  // here and the route moves on by a single gate.
  if (!IsPlayer(other) || !gameObject().activeInHierarchy()) return;
  if (CheckpointManager* m = man.get()) m->NextCheckpoint();
  // HideAll already covers gates in the manager's list; this also hides one that has no manager or
  // is not listed.
  gameObject().SetActive(false);
}

}  // namespace hy
