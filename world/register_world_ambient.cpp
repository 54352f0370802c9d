/*
 * Ties string names to the ambient component types and to pointers to their members, so the
 * registry can reach these by name. A Register call opens the description of one type, and the
 * Field and EnumField calls chained to it add to that type alone. Nothing is kept here: the result
 * lives in the registry passed in.
 */
#include "world/register_world_ambient.h"

#include "world/anim_trigger.h"
#include "world/audio_listener_point.h"
#include "world/day_night_manager.h"
#include "world/gas_temp_anim.h"
#include "world/light_object.h"
#include "world/scene_area_active.h"
#include "world/trigger_component.h"

void RegisterWorldAmbient(Engine::ComponentRegistry& registry) {
  using Type = DayNightManager::Type;
  // Enum values are matched by the texts in this list, so an enumerator added to
  // DayNightManager::Type needs a pair here before it has a name.
  registry.Register<DayNightManager>("DayNightManager")
      .EnumField("type", &DayNightManager::type,
                 {{"None", Type::None}, {"Day", Type::Day}, {"Dust", Type::Dust}, {"Night", Type::Night}})
      .Field("secPerClock", &DayNightManager::secPerClock)
      .Field("dayClock", &DayNightManager::dayClock)
      .Field("dustClock", &DayNightManager::dustClock)
      .Field("nightClock", &DayNightManager::nightClock)
      .Field("clock", &DayNightManager::clock)
      .Field("animator", &DayNightManager::animator);
  // With nothing chained, only the type's name is made known here, and no member is described.
  registry.Register<GameLogic::LightObject>("GameLogic.LightObject");
  registry.Register<GasTempAnim>("GasTempAnim")
      .Field("anim", &GasTempAnim::anim)
      .Field("timer", &GasTempAnim::timer);
  registry.Register<SceneAreaActive>("SceneAreaActive");
  registry.Register<GameLogic::TriggerComponent>("GameLogic.TriggerComponent");
  registry.Register<AnimTrigger>("AnimTrigger")
      .Field("Animator", &AnimTrigger::Animator)
      .Field("AnimName", &AnimTrigger::AnimName)
      .Field("AutoClose", &AnimTrigger::AutoClose)
      .Field("AutoCloseTime", &AnimTrigger::AutoCloseTime)
      .Field("CloseName", &AnimTrigger::CloseName)
      .Field("AutoCloseTimer", &AnimTrigger::AutoCloseTimer)
      .Field("CloseFlag", &AnimTrigger::CloseFlag);
  registry.Register<AudioListenerPoint>("AudioListenerPoint")
      .Field("groundLayerName", &AudioListenerPoint::groundLayerName)
      .Field("audioListener", &AudioListenerPoint::audioListener);
}
