// UnlockAddTool: an edit-time tool that clones its first child a given number of times and
// spaces the copies in a row behind it. Setting 个数 re-clones, setting 间距 re-spaces; the
// fields behind them are what scene files hold, so loading a scene changes no children.
#pragma once

#include "platform/engine/component.h"

class UnlockAddTool final : public Engine::Component {
 public:
  UnlockAddTool() = default;

  float _间距 = 1.0f;
  float _个数 = 0.0f;

  float 间距() const { return _间距; }
  // Stores the spacing, then puts child i (i >= 1) at child 0's local position moved back
  // along z by spacing × i.
  void Set间距(float spacing);
  float 个数() const { return _个数; }
  // Deletes every child but the first, from the last one down, stores the count and clones
  // the first child as "2", "3", ... while the number is below count + 1, each at the first
  // child's local position. Without a first child only the count is stored.
  void Set个数(float count);
};
