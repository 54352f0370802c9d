// UpgradeTemplateLevel: an edit-time tool that creates the marker children and the per-level
// children an upgradable object needs. Setting a property does the work; the underscore
// fields behind the properties are what scene files hold, so loading creates nothing.
#pragma once

#include <string>

#include "platform/engine/component.h"

class UpgradeTemplateLevel final : public Engine::Component {
 public:
  UpgradeTemplateLevel() = default;

  bool _unlockPersonPoint = true;
  bool _upgradeEffectPoint = true;
  bool _unlockEffectPoint = true;
  bool _areaUnlockPoint = true;
  bool _childUpgradeUnlockPoint = false;
  float _Level = 0.0f;

  // Each stores its value, then runs AddPoint with its marker child's name.
  bool unlockPersonPoint() const { return _unlockPersonPoint; }
  void SetunlockPersonPoint(bool on);  // "personPoint"
  bool upgradeEffectPoint() const { return _upgradeEffectPoint; }
  void SetupgradeEffectPoint(bool on);  // "upgradeEffect"
  bool unlockEffectPoint() const { return _unlockEffectPoint; }
  void SetunlockEffectPoint(bool on);  // "unlockEffect"
  bool areaUnlockPoint() const { return _areaUnlockPoint; }
  void SetareaUnlockPoint(bool on);  // "areaunlock"
  bool childUpgradeUnlockPoint() const { return _childUpgradeUnlockPoint; }
  void SetchildUpgradeUnlockPoint(bool on);  // "childUnlock"
  float Level() const { return _Level; }
  // Stores the level, then runs UpdateLevelData.
  void SetLevel(float level);

  // Deletes the direct child named `name` if there is one; when `on`, creates an empty child
  // of that name at local position zero.
  void AddPoint(const std::string& name, bool on);
  // Deletes every direct child not named "Points", from the last one down, then creates
  // "0", "1", ... up to the largest whole number not above Level (none when it is negative).
  void UpdateLevelData();
};
