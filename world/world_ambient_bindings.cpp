// The script-visible members of the lamps and the trigger forwarder.
#include "platform/engine/game_object.h"
#include "platform/script/script_registry.h"
#include "world/light_object.h"
#include "world/register_world_ambient.h"
#include "world/trigger_component.h"

// Scripts see just what is registered here; other public members of these classes stay undefined
// to them.
void RegisterWorldAmbientBindings(Engine::ScriptRegistry& r) {
  using GameLogic::LightObject;
  using GameLogic::TriggerComponent;
  // A component needs an object to live on, so a script's `new` first creates a scene object named
  // after the class and returns the component added to it.
  r.Class<LightObject>("GameLogic.LightObject")
      .Base<Engine::Component>()
      .Factory([] { return Engine::GameObject::Create("LightObject")->AddComponent<LightObject>(); })
      .StaticMethod("GetMeshRenderers", [] { return LightObject::GetMeshRenderers(); });
  // Both actions are plain fields, so scripts can assign a function to them or clear them with
  // null.
  r.Class<TriggerComponent>("GameLogic.TriggerComponent")
      .Base<Engine::Component>()
      .Factory(
          [] { return Engine::GameObject::Create("TriggerComponent")->AddComponent<TriggerComponent>(); })
      .Field("TriggerEnterAction", &TriggerComponent::TriggerEnterAction)
      .Field("TriggerExitAction", &TriggerComponent::TriggerExitAction);
}
