#include "core/event_system_extension.h"

#include "platform/input/input.h"

namespace {

// The hits of the pointer tests, reused so a frame's test allocates nothing; a test started
// from inside another (a location test that asks again) gets a list of its own.
std::vector<Engine::RaycastResult> sharedHits;
bool sharedInUse = false;

template <class Visit>
bool AnyHit(Engine::EventSystem* eventSystem, Visit visit) {
  if (eventSystem == nullptr) return false;
  Engine::PointerEventData data(eventSystem);
  data.position = Engine::Input::pointerPosition();
  std::vector<Engine::RaycastResult> own;
  bool useShared = !sharedInUse;
  std::vector<Engine::RaycastResult>& hits = useShared ? sharedHits : own;
  sharedInUse = true;
  struct Release {
    bool active;
    ~Release() {
      if (active) sharedInUse = false;
    }
  } release{useShared};
  eventSystem->RaycastAll(data, hits);
  for (const Engine::RaycastResult& hit : hits) {
    Engine::GameObject* object = hit.gameObject.Get();
    if (object != nullptr && visit(object)) return true;
  }
  return false;
}

}  // namespace

bool EventSystemExtension::IsPointerOverUIObject(Engine::EventSystem* eventSystem) {
  const int ui = Engine::LayerMask::NameToLayer("UI");
  const int worldUI = Engine::LayerMask::NameToLayer("WorldUI");
  return AnyHit(eventSystem, [&](const Engine::GameObject* object) {
    int layer = object->layer();
    return (ui >= 0 && layer == ui) || (worldUI >= 0 && layer == worldUI);
  });
}

bool EventSystemExtension::IsPointerOverUIObject(Engine::EventSystem* eventSystem,
                                                 const Engine::GameObject* uiObject) {
  if (uiObject == nullptr) return false;
  return AnyHit(eventSystem, [&](const Engine::GameObject* object) { return object == uiObject; });
}
