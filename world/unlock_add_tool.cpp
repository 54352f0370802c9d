/*
 * Child 0 serves as the template in both setters: it is neither deleted nor moved, while the
 * children after it are cloned from it or placed relative to it. New clones start on top of the
 * template, so the row only spreads out once Set间距 runs after Set个数.
 */
#include "world/unlock_add_tool.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

using Engine::GameObject;
using Engine::Transform;

void UnlockAddTool::Set间距(float spacing) {
  _间距 = spacing;
  Transform* self = transform();
  if (self->childCount() == 0) {
    Engine::Log::Warning("UnlockAddTool \"" + name() + "\" has no first child to space copies behind");
    return;
  }
  const Engine::Vector3 first = self->GetChild(0)->localPosition();
  // With the first child at z 10 and a spacing of 2, children 1 and 2 land at z 8 and 6.
  for (int i = 1; i < self->childCount(); ++i)
    self->GetChild(i)->SetLocalPosition({first.x, first.y, first.z - spacing * static_cast<float>(i)});
}

void UnlockAddTool::Set个数(float count) {
  Transform* self = transform();
  // Counting down keeps the remaining indices valid while the child list shrinks.
  for (int i = self->childCount() - 1; i >= 1; --i) Engine::DestroyImmediate(self->GetChild(i)->gameObject());
  _个数 = count;
  if (self->childCount() == 0) {
    Engine::Log::Warning("UnlockAddTool \"" + name() + "\" has no first child to copy");
    return;
  }
  // The negated test also returns for NaN.
  if (!(count > 1.0f)) return;
  GameObject* first = self->GetChild(0)->gameObject();
  // A count of 3 makes "2" and "3", three objects with the template; 2.5 makes the same two, since
  // 3 is below 3.5.
  for (int number = 2; static_cast<float>(number) < count + 1.0f; ++number) {
    GameObject* copy = Engine::Instantiate(first, self, false);
    copy->SetName(std::to_string(number));
    copy->transform()->SetLocalPosition(first->transform()->localPosition());
  }
}
