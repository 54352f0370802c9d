/*
 * Keeps one process-wide list of mesh renderer handles, to which each lamp adds its own when it
 * awakes.
 */
#include "world/light_object.h"

namespace GameLogic {

namespace {

std::vector<Engine::Ref<Engine::MeshRenderer>>& List() {
  static std::vector<Engine::Ref<Engine::MeshRenderer>> list;
  return list;
}

}  // namespace

std::vector<Engine::Ref<Engine::MeshRenderer>> LightObject::GetMeshRenderers() {
  return List();
}

void LightObject::ResetList() {
  List().clear();
}

void LightObject::Awake() {
  mr = GetComponent<Engine::MeshRenderer>();
  // Added even when no renderer was found, so list positions match the order of awakening.
  List().push_back(mr);
}

}  // namespace GameLogic
