/*
 * Turns four stored sizes into local positions and scales of named child objects. The two side
 * lengths drive the corners and the shadow, while the other two values drive the frame pieces.
 * Each setter stores its value first, because the layout helpers read the fields and take no sizes
 * as arguments.
 */
#include "world/unlock_model.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace GameLogic {

using Engine::Transform;
using Engine::Vector3;

// The first match wins when siblings share a name.
Transform* UnlockModel::Child(Transform* parent, const char* childName) const {
  for (Transform* child : parent->children()) {
    if (child->name() == childName) return child;
  }
  Engine::Log::Error("UnlockModel \"" + name() + "\": no child \"" + childName + "\" under \"" +
                     parent->name() + "\"");
  return nullptr;
}

void UnlockModel::Set长(float value) {
  _长 = value;
  LayOutCorners();
  SetShadow();
}

void UnlockModel::Set宽(float value) {
  _宽 = value;
  LayOutCorners();
  SetShadow();
}

// The "+" child is left alone because its scale does not depend on 线框长度.
void UnlockModel::Set线框长度(float value) {
  _线框长度 = value;
  ScaleFramePieces(false);
}

void UnlockModel::Set缩放(float value) {
  _缩放 = value;
  ScaleFramePieces(true);
}

// Corners sit half a side from the centre: 长 4 and 宽 3 put 右上角 at (2, 0, 1.5).
void UnlockModel::LayOutCorners() {
  const float l = _长 / 2.0f;
  const float w = _宽 / 2.0f;
  struct Corner {
    const char* name;
    Vector3 position;
  };
  const Corner corners[] = {
      {"左下角", {-l, 0.0f, -w}},
      {"右下角", {l, 0.0f, -w}},
      {"左上角", {-l, 0.0f, w}},
      {"右上角", {l, 0.0f, w}},
  };
  for (const Corner& corner : corners) {
    if (Transform* t = Child(transform(), corner.name)) t->SetLocalPosition(corner.position);
  }
}

void UnlockModel::SetShadow() {
  Transform* shadow = Child(transform(), "阴影");
  if (shadow == nullptr) return;
  // The height is read at this moment, so moving the marker up or down later needs another
  // SetShadow call.
  const float h = transform()->localPosition().y;
  const float length = _长;
  const float width = _宽;
  if (Transform* center = Child(shadow, "中心")) center->SetLocalScale({length, width, 1.0f});
  struct Wall {
    const char* name;
    Vector3 scale;
    Vector3 position;
  };
  // Walls are centred half the height below the marker: a local height of 0.5 gives y -0.25.
  // Rotation is not set here, so 左 and 右 take 宽 as their own x scale.
  const Wall walls[] = {
      {"上", {length, h, 1.0f}, {0.0f, -h / 2.0f, width / 2.0f}},
      {"下", {length, h, 1.0f}, {0.0f, -h / 2.0f, -width / 2.0f}},
      {"左", {width, h, 1.0f}, {-length / 2.0f, -h / 2.0f, 0.0f}},
      {"右", {width, h, 1.0f}, {length / 2.0f, -h / 2.0f, 0.0f}},
  };
  for (const Wall& wall : walls) {
    if (Transform* t = Child(shadow, wall.name)) {
      t->SetLocalScale(wall.scale);
      t->SetLocalPosition(wall.position);
    }
  }
}

// Works on grandchildren of every child except "Arrow" and "+". That includes the parts under 阴影,
// whose scales stay overwritten until SetShadow runs again.
void UnlockModel::ScaleFramePieces(bool includePlus) {
  const float s = _缩放;
  // Scale 2 with frame length 3 gives (2, 2, 5).
  const Vector3 pieceScale{s, s, s + _线框长度};
  for (Transform* child : transform()->children()) {
    const std::string& childName = child->name();
    if (childName == "Arrow") continue;
    if (childName == "+") {
      if (includePlus) child->SetLocalScale({s, s, s});
      continue;
    }
    for (Transform* piece : child->children()) piece->SetLocalScale(pieceScale);
  }
}

}  // namespace GameLogic
