/*
 * Puts this object, and the listener on it, where the main camera's view meets the ground, worked
 * out again on every Update: a raycast decides first, and plain trigonometry stands in when it
 * misses.
 */
#include "world/audio_listener_point.h"

#include <cmath>

#include "platform/engine/layer_mask.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

void AudioListenerPoint::Awake() {
  audioListener = GetComponent<Engine::AudioListener>();
  for (Engine::AudioListener* other : Engine::FindObjectsOfType<Engine::AudioListener>(true)) {
    if (other != audioListener.Get()) Engine::Destroy(other);
  }
}

void AudioListenerPoint::Update() {
  UpdateAudioListenerPoint();
}

void AudioListenerPoint::UpdateAudioListenerPoint() {
  Engine::Camera* camera = Engine::Camera::main();
  if (!camera) return;
  const Engine::Vector3 origin = camera->transform()->position();
  const Engine::Vector3 forward = camera->transform()->forward();
  Engine::RaycastHit hit;
  if (Engine::Physics::Raycast(origin, forward, hit, kRayLength,
                               Engine::LayerMask::GetMask({groundLayerName}))) {
    transform()->SetPosition(hit.point);
    return;
  }
  // The angle from straight down turns height into distance along the ray: at height 10 and pitch
  // 60 it is 30 degrees, the cosine about 0.866 and the distance about 11.55.
  const float cosine =
      std::cos(Engine::Vector3::Angle(Engine::Vector3::down, forward) * Engine::Mathf::Deg2Rad);
  // Level or upward: the view ray never meets the plane.
  if (!(forward.y < 0.0f && cosine > 0.0f)) return;
  transform()->SetPosition(origin + forward * (origin.y / cosine));
}
