/*
 * Describes the tap and camera components to the registry, linking name strings to member
 * pointers. The two registrations are independent of each other, and no component is created here.
 */
#include "world/register_world_taps.h"

#include "world/camera_mover_and_zoomer.h"
#include "world/ray_manager.h"

using Template::CameraMoverAndZoomer;

void RegisterWorldTaps(Engine::ComponentRegistry& registry) {
  // The member pointers are formed in a free function, so these members must stay accessible from
  // outside the class; making one private stops this file from compiling.
  registry.Register<RayManager>("RayManager")
      .Field("threshold", &RayManager::threshold)
      .Field("maxAnswerClickTime", &RayManager::maxAnswerClickTime)
      .Field("maxAnswerDistance", &RayManager::maxAnswerDistance)
      .Field("enable", &RayManager::enable)
      .Field("UpgradeMask", &RayManager::UpgradeMask)
      .Field("ThiefMask", &RayManager::ThiefMask)
      .Field("VipTruckMask", &RayManager::VipTruckMask);
  // The using line shortens the member pointers, but the name string keeps the "Template." prefix.
  // Renaming a member breaks the build here, while changing only a string still compiles and
  // leaves data under the old name unmatched.
  registry.Register<CameraMoverAndZoomer>("Template.CameraMoverAndZoomer")
      .Field("defaultSize", &CameraMoverAndZoomer::defaultSize)
      .Field("cameraSizeMin", &CameraMoverAndZoomer::cameraSizeMin)
      .Field("cameraSizeMax", &CameraMoverAndZoomer::cameraSizeMax)
      .Field("cameraSizeMinScaling", &CameraMoverAndZoomer::cameraSizeMinScaling)
      .Field("cameraAutoScaleBackDuration", &CameraMoverAndZoomer::cameraAutoScaleBackDuration)
      .Field("minPos", &CameraMoverAndZoomer::minPos)
      .Field("maxPos", &CameraMoverAndZoomer::maxPos)
      .Field("cameraMoveSpeedMul", &CameraMoverAndZoomer::cameraMoveSpeedMul)
      .Field("inertiaTime", &CameraMoverAndZoomer::inertiaTime)
      .Field("exp", &CameraMoverAndZoomer::exp)
      .Field("runCameraClamOrthographicSize", &CameraMoverAndZoomer::runCameraClamOrthographicSize)
      .Field("followingTarget", &CameraMoverAndZoomer::followingTarget);
}
