/*
 * Describes the edit-time tools in two layers. Field entries point straight at the stored members,
 * while EditProperty entries pair a getter with a setter, so a write under the property's name
 * goes through the setter's code.
 */
#include "world/register_world_authoring.h"

#include "world/path_helper.h"
#include "world/unlock_add_tool.h"
#include "world/upgrade_template_level.h"

void RegisterWorldAuthoring(Engine::ComponentRegistry& registry) {
  registry.Register<PathHelper>("PathHelper").Field("拐点数据", &PathHelper::拐点数据);
  // The leading underscore is what separates the two layers: "_间距" is the stored member, "间距" goes
  // through Set间距. These non-ASCII names match only if this source and the data that uses them
  // share one encoding.
  registry.Register<UnlockAddTool>("UnlockAddTool")
      .Field("_间距", &UnlockAddTool::_间距)
      .Field("_个数", &UnlockAddTool::_个数)
      .EditProperty("间距", &UnlockAddTool::间距, &UnlockAddTool::Set间距)
      .EditProperty("个数", &UnlockAddTool::个数, &UnlockAddTool::Set个数);
  using U = UpgradeTemplateLevel;
  // A new value needs both a Field and an EditProperty entry to be reachable in both ways.
  registry.Register<U>("UpgradeTemplateLevel")
      .Field("_unlockPersonPoint", &U::_unlockPersonPoint)
      .Field("_upgradeEffectPoint", &U::_upgradeEffectPoint)
      .Field("_unlockEffectPoint", &U::_unlockEffectPoint)
      .Field("_areaUnlockPoint", &U::_areaUnlockPoint)
      .Field("_childUpgradeUnlockPoint", &U::_childUpgradeUnlockPoint)
      .Field("_Level", &U::_Level)
      .EditProperty("unlockPersonPoint", &U::unlockPersonPoint, &U::SetunlockPersonPoint)
      .EditProperty("upgradeEffectPoint", &U::upgradeEffectPoint, &U::SetupgradeEffectPoint)
      .EditProperty("unlockEffectPoint", &U::unlockEffectPoint, &U::SetunlockEffectPoint)
      .EditProperty("areaUnlockPoint", &U::areaUnlockPoint, &U::SetareaUnlockPoint)
      .EditProperty("childUpgradeUnlockPoint", &U::childUpgradeUnlockPoint, &U::SetchildUpgradeUnlockPoint)
      .EditProperty("Level", &U::Level, &U::SetLevel);
}
