// The marker and area-value tasks. The marker tasks ask the scripts, through the script bridge,
// to draw a timed circle, a progress bar or an emotion bubble over an object and then wait out
// the duration themselves (circles and bars at the circle manager's speed for their type). The
// area-value tasks ask the scripts for a value of the run's area and store it in the tree.
#pragma once

#include <string>

#include "platform/bt/shared_variable.h"
#include "platform/bt/task_status.h"
#include "platform/math/color.h"
#include "world/bt_action_base.h"
#include "world/circle_manager.h"

namespace GameLogic {

// The member's name is what the script receives.
enum class EmotionType {
  Laugh = 0,
  Insipid = 1,
  Anger = 2,
  MaTong = 3,
  BianChi = 4,
  PaiDui = 5,
  PenTou = 6,
  XiYiJi = 7,
  YiZi = 8
};

// "Laugh" ... "YiZi"; the number as text for any other value.
std::string EmotionTypeName(EmotionType type);

class CircleAction : public BTActionBase {
 public:
  ECircleType CircleType = ECircleType::Actor;
  Engine::SharedGameObject Follow;
  Engine::SharedVector3 Offset;
  Engine::SharedFloat Duration;
  Engine::SharedFloat Scale = 1.0f;
  Engine::SharedColor Color = Engine::Color(0.09f, 0.87f, 0.43f, 1.0f);
  float timer = 0.0f;

  void OnStart() override;
  Engine::TaskStatus OnUpdate() override;

 private:
  bool failed_ = false;
};

class ProgressBarAction : public BTActionBase {
 public:
  ECircleType CircleType = ECircleType::Actor;
  Engine::SharedGameObject Follow;
  Engine::SharedVector3 Offset;
  Engine::SharedFloat Duration;
  Engine::SharedString Icon;
  float timer = 0.0f;

  void OnStart() override;
  Engine::TaskStatus OnUpdate() override;

 private:
  bool failed_ = false;
};

class EmotionAction : public BTActionBase {
 public:
  Engine::SharedGameObject Follow;
  Engine::SharedVector3 Offset;
  Engine::SharedFloat Duration;
  EmotionType Emotion = EmotionType::Laugh;
  float timer = 0.0f;

  void OnStart() override;
  Engine::TaskStatus OnUpdate() override;

 private:
  bool failed_ = false;
};

// The five area-value tasks share this: ask the slot with (key, area name, area serial) of the
// run's info and store the answer. Without a run or with an empty slot the run fails.
class AreaValueTask : public BTActionBase {
 public:
  Engine::TaskStatus OnUpdate() override { return status_; }

 protected:
  bool AskInt(const char* key, Engine::SharedInt& output);
  bool AskFloat(const char* key, Engine::SharedFloat& output);
  Engine::TaskStatus status_ = Engine::TaskStatus::Success;
};

class GetAreaLevel : public AreaValueTask {
 public:
  Engine::SharedInt Level;
  void OnStart() override;
};

class GetAreaMaxParkCount : public AreaValueTask {
 public:
  Engine::SharedInt MaxParkCount;
  void OnStart() override;
};

class GetAreaUnlockParkCount : public AreaValueTask {
 public:
  Engine::SharedInt UnlockParkCount;
  void OnStart() override;
};

class GetParkLevel : public AreaValueTask {
 public:
  Engine::SharedInt Level;
  void OnStart() override;
};

class GetAreaCircleTime : public AreaValueTask {
 public:
  Engine::SharedFloat Time;
  void OnStart() override;
};

}  // namespace GameLogic
