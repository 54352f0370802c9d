// GameLogic::UnlockModel: the rectangular marker over an area the player can unlock. Setting
// one of its size properties lays out the corner pieces, the shadow walls and the frame lines
// under it. The defaults are not applied to the children until a property is set.
#pragma once

#include "platform/engine/component.h"

namespace Engine {
class Transform;
}

namespace GameLogic {

class UnlockModel final : public Engine::Component {
 public:
  UnlockModel() = default;

  // Backing fields; scene files set them without laying out (the properties below do).
  float _长 = 3.0f;
  float _宽 = 3.0f;
  float _线框长度 = 3.0f;
  float _缩放 = 1.0f;

  // Length along local x and width along local z: corners and shadow follow.
  float 长() const { return _长; }
  void Set长(float value);
  float 宽() const { return _宽; }
  void Set宽(float value);
  // Extra length of the frame pieces along their local z.
  float 线框长度() const { return _线框长度; }
  void Set线框长度(float value);
  float 缩放() const { return _缩放; }
  void Set缩放(float value);

  // The shadow walls from 长, 宽 and the marker's own local height.
  void SetShadow();

 private:
  void LayOutCorners();
  void ScaleFramePieces(bool includePlus);
  // The named direct child; a missing one is logged and skipped.
  Engine::Transform* Child(Engine::Transform* parent, const char* name) const;
};

}  // namespace GameLogic
