/*
 * Rebuilds child objects whenever a property is set. The switches each replace one named marker,
 * while the level setter clears the children and creates numbered ones. The markers are direct
 * children too, so a level change removes them, and switches that should leave a marker have to be
 * set after the level.
 */
#include "world/upgrade_template_level.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

using Engine::GameObject;
using Engine::Transform;

namespace {

GameObject* NewChild(Transform* parent, const std::string& name) {
  GameObject* g = GameObject::Create(name);
  g->transform()->SetParent(parent, false);
  return g;
}

}  // namespace

void UpgradeTemplateLevel::SetunlockPersonPoint(bool on) {
  _unlockPersonPoint = on;
  AddPoint("personPoint", on);
}
void UpgradeTemplateLevel::SetupgradeEffectPoint(bool on) {
  _upgradeEffectPoint = on;
  AddPoint("upgradeEffect", on);
}
void UpgradeTemplateLevel::SetunlockEffectPoint(bool on) {
  _unlockEffectPoint = on;
  AddPoint("unlockEffect", on);
}
void UpgradeTemplateLevel::SetareaUnlockPoint(bool on) {
  _areaUnlockPoint = on;
  AddPoint("areaunlock", on);
}
void UpgradeTemplateLevel::SetchildUpgradeUnlockPoint(bool on) {
  _childUpgradeUnlockPoint = on;
  AddPoint("childUnlock", on);
}
void UpgradeTemplateLevel::SetLevel(float level) {
  _Level = level;
  UpdateLevelData();
}

// Deleting before creating means that switching on twice leaves one fresh, empty child, not two.
void UpgradeTemplateLevel::AddPoint(const std::string& pointName, bool on) {
  Transform* self = transform();
  for (Transform* child : self->children()) {
    if (child->gameObject()->name() == pointName) {
      Engine::DestroyImmediate(child->gameObject());
      // The loop must stop here, since the deletion has just changed the list it walks; a second
      // child of the same name would stay.
      break;
    }
  }
  if (on) NewChild(self, pointName);
}

void UpgradeTemplateLevel::UpdateLevelData() {
  Transform* self = transform();
  for (int i = self->childCount() - 1; i >= 0; --i) {
    GameObject* child = self->GetChild(i)->gameObject();
    if (child->name() != "Points") Engine::DestroyImmediate(child);
  }
  // NaN fails this test as well, so it never reaches the integer cast.
  if (!(_Level >= 0.0f)) return;
  // A level of 2.7 gives "0", "1" and "2"; level 0 still gives "0".
  const int last = static_cast<int>(std::floor(_Level));
  for (int i = 0; i <= last; ++i) NewChild(self, std::to_string(i));
}
