// The script-visible members of tap dispatch and the camera controller.
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/script/script_registry.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_event_data.h"
#include "world/camera_mover_and_zoomer.h"
#include "world/ray_manager.h"
#include "world/register_world_taps.h"

using Engine::Defaults;
using Engine::ScriptNames;
using Engine::Transform;
using Engine::Vector3;
using Template::CameraMoverAndZoomer;

namespace {

void RegisterTaps(Engine::ScriptRegistry& r) {
  // A component has to sit on a game object, so constructing one from a script creates an object
  // named RayManager and returns the component added to it. The class is registered without a
  // namespace prefix, unlike the camera class below.
  r.Class<RayManager>("RayManager")
      .Base<Engine::Component>()
      .Factory([] { return Engine::GameObject::Create("RayManager")->AddComponent<RayManager>(); })
      .StaticProperty("Instance", [] { return RayManager::Instance(); })
      .Method("Init", [](RayManager* m) { m->Init(); })
      .Method(
          "Register",
          [](RayManager* m, std::string colliderName, std::string usedFor, RayManager::Handler handler) {
            // A handler is filed under two texts, the collider's name and what it is used for. The
            // lambda owns its copy of the handler and moves it on.
            m->Register(colliderName, usedFor, std::move(handler));
          },
          ScriptNames{"colliderName", "usedFor", "handler"})
      .Method(
          "Unregister",
          [](RayManager* m, std::string colliderName, std::string usedFor) {
            // Removal goes by the same two texts and not by the handler, so a script has to
            // remember the names it registered with but need not keep the function.
            m->Unregister(colliderName, usedFor);
          },
          ScriptNames{"colliderName", "usedFor"})
      .Method(
          "Has", [](RayManager* m, std::string colliderName) { return m->Has(colliderName); },
          ScriptNames{"colliderName"})
      .Field("threshold", &RayManager::threshold)
      .Field("maxAnswerClickTime", &RayManager::maxAnswerClickTime)
      .Field("maxAnswerDistance", &RayManager::maxAnswerDistance)
      .Field("enable", &RayManager::enable)
      .Field("UpgradeMask", &RayManager::UpgradeMask)
      .Field("ThiefMask", &RayManager::ThiefMask)
      .Field("VipTruckMask", &RayManager::VipTruckMask);
}

void RegisterCamera(Engine::ScriptRegistry& r) {
  using C = CameraMoverAndZoomer;
  // As with RayManager, constructing one from a script also creates the game object that carries
  // it. The pointer handlers default to an empty event record, so a script can call them with no
  // argument. FollowTarget is bound three times: two forms on an instance and one on the class.
  r.Class<C>("Template.CameraMoverAndZoomer")
      .Base<Engine::Component>()
      .Factory([] { return Engine::GameObject::Create("CameraMoverAndZoomer")->AddComponent<C>(); })
      .StaticProperty("instance", [] { return C::instance(); })
      .StaticField("expStatic", &C::expStatic)
      .Property("cam", [](C* c) { return c->cam(); })
      .Field("runCameraClamOrthographicSize", &C::runCameraClamOrthographicSize)
      .Method(
          "OnBeginDrag", [](C* c, Engine::PointerEventData data) { c->OnBeginDrag(data); },
          ScriptNames{"eventData"}, Defaults(Engine::PointerEventData()))
      .Method(
          "OnDrag", [](C* c, Engine::PointerEventData data) { c->OnDrag(data); }, ScriptNames{"eventData"},
          Defaults(Engine::PointerEventData()))
      .Method(
          "OnEndDrag", [](C* c, Engine::PointerEventData data) { c->OnEndDrag(data); },
          ScriptNames{"eventData"}, Defaults(Engine::PointerEventData()))
      .Method(
          "OnPointerClick",
          [](C* c, Engine::PointerEventData data) {
            // The event system is not part of the copied record.
            if (data.eventSystem == nullptr) data.eventSystem = Engine::EventSystem::current();
            // The record arrived by value, so filling in the event system does not touch the
            // caller's data. One that already names an event system keeps it.
            c->OnPointerClick(data);
          },
          ScriptNames{"eventData"}, Defaults(Engine::PointerEventData()))
      .Method(
          "Set",
          [](C* c, float speedMul, float inertiaTime, float inertiaExp) {
            c->Set(speedMul, inertiaTime, inertiaExp);
          },
          ScriptNames{"speedMul", "inertiaTime", "inertiaExp"})
      .Method(
          "FollowTarget",
          [](C* c, Transform* target, float camSnapTime, float autoStopFollowDuration, int autoStopFollow) {
            // The static FollowTarget has the same name and also takes four arguments, but ends in
            // a bool where this one ends in an int. Overload resolution relies on that type, so
            // changing the lambda's last parameter could select the other function.
            c->FollowTarget(target, camSnapTime, autoStopFollowDuration, autoStopFollow);
          },
          ScriptNames{"target", "camSnapTime", "autoStopFollowDuration", "autoStopFollow"})
      .Method(
          "FollowTarget",
          [](C* c, Transform* target, float camSnapTime, Vector3 offset, float targetSize,
             float autoStopFollowDuration, int autoStopFollow) {
            // This form puts offset and targetSize between the snap time and the auto-stop
            // arguments, so the third argument is a vector here and a number in the shorter form.
            c->FollowTarget(target, camSnapTime, offset, targetSize, autoStopFollowDuration, autoStopFollow);
          },
          ScriptNames{"target", "camSnapTime", "offset", "targetSize", "autoStopFollowDuration",
                      "autoStopFollow"})
      .Method(
          "FollowTargetoffset",
          [](C* c, Transform* target, float camSnapTime, Vector3 offset, float autoStopFollowDuration,
             int autoStopFollow) {
            // Takes an offset but no target size, and keeps both auto-stop arguments. The
            // lower-case "offset" in the name is what scripts have to write.
            c->FollowTargetoffset(target, camSnapTime, offset, autoStopFollowDuration, autoStopFollow);
          },
          ScriptNames{"target", "camSnapTime", "offset", "autoStopFollowDuration", "autoStopFollow"})
      .Method("StopFollowTarget", [](C* c) { c->StopFollowTarget(); })
      .Method("AllowNotFollow", [](C* c) { c->AllowNotFollow(); })
      .Method("GetLookAtPoint", [](C* c) { return c->GetLookAtPoint(); })
      .StaticMethod(
          "FollowTarget",
          [](Transform* dest, float speed, float targetSize, bool alwaysLookAt) {
            // Unlike the other follow and move calls bound here, this one hands its result back to
            // the script.
            return C::FollowTarget(dest, speed, targetSize, alwaysLookAt);
          },
          ScriptNames{"dest", "speed", "targetSize", "alwaysLookAt"})
      .StaticMethod(
          "MoveToTarget",
          [](Transform* dest, float time, float targetSize, bool alwaysLookAt) {
            // The second argument is a time, where the static FollowTarget takes a speed in the
            // same place. Both are floats, so mixing them up raises no error.
            C::MoveToTarget(dest, time, targetSize, alwaysLookAt);
          },
          ScriptNames{"dest", "time", "targetSize", "alwaysLookAt"})
      .StaticMethod("StopFollow", [] { C::StopFollow(); })
      .StaticMethod(
          "FollowTargetWithOffset",
          [](Transform* target, float camSnapTime, Vector3 offset, int autoStopFollow) {
            // This static form takes autoStopFollow but no duration to go with it, unlike
            // FollowTargetoffset on an instance.
            C::FollowTargetWithOffset(target, camSnapTime, offset, autoStopFollow);
          },
          ScriptNames{"target", "camSnapTime", "offset", "autoStopFollow"})
      .StaticMethod("GetCamera", [] { return C::GetCamera(); })
      .StaticMethod("GetCameraLookAtPos", [] { return C::GetCameraLookAtPos(); });
}

}  // namespace

// Both classes name Engine::Component as their base without declaring it, so the engine's
// component binding has to come from elsewhere in the same registry.
void RegisterWorldTapsBindings(Engine::ScriptRegistry& registry) {
  RegisterTaps(registry);
  RegisterCamera(registry);
}
