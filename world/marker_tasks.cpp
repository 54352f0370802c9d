/*
 * Tree tasks that hand work to the scripts through TSBridge. A marker task checks its follow
 * object in OnStart, makes one bridge call and then counts its own timer down in OnUpdate, without
 * waiting for an answer from the script. An area task asks once in OnStart and stores the answer
 * in a shared variable. OnStart returns no status, so a failure found there is kept in a member
 * and reported by OnUpdate.
 */
#include "world/marker_tasks.h"

#include "host/ts_bridge.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/script/script_call_site.h"
#include "world/behavior.h"

namespace GameLogic {

namespace {

// Indexed by the numeric value of EmotionType, so the order here must match the enum.
const char* const kEmotionNames[] = {"Laugh",  "Insipid", "Anger",  "MaTong", "BianChi",
                                     "PaiDui", "PenTou",  "XiYiJi", "YiZi"};

// The followed object's transform; logs and fails the run when it is absent.
Engine::Transform* FollowOf(BTActionBase& task, const char* taskName,
                            const Engine::SharedGameObject& follow) {
  Engine::GameObject* go = follow.Value().Get();
  if (!go || !go->alive()) {
    Engine::Log::Error(std::string(taskName) + ": the follow target " + follow.Name() + " is absent");
    task.ForceFinish();
    return nullptr;
  }
  return go->transform();
}

// The current circle manager; logs and fails the run when the scene has none.
CircleManager* CircleManagerFor(BTActionBase& task) {
  CircleManager* manager = CircleManager::GetInstance();
  if (!manager) {
    Engine::Log::Error("no CircleManager: the scene has no GameLogic.SceneManagers");
    task.ForceFinish();
  }
  return manager;
}

// Success needs a timer strictly below zero, so exactly 0 still runs and a speed of 0 never ends.
// For example, 2 s at speed 3 with 0.1 s frames loses 0.3 per frame and ends on the seventh, at
// about -0.1.
Engine::TaskStatus CountDown(float& timer, float speed) {
  timer -= Engine::Time::deltaTime() * speed;
  return timer < 0.0f ? Engine::TaskStatus::Success : Engine::TaskStatus::Running;
}

}  // namespace

std::string EmotionTypeName(EmotionType type) {
  int value = static_cast<int>(type);
  // The range check keeps a value cast from outside the enum from reading past the table.
  if (value >= 0 && value < static_cast<int>(std::size(kEmotionNames))) return kEmotionNames[value];
  return std::to_string(value);
}

void CircleAction::OnStart() {
  timer = Duration.Value();
  Engine::Transform* follow = FollowOf(*this, "CircleAction", Follow);
  // The manager is looked up only when the follow object is there, so a start that lacks both logs
  // one error and forces the finish once.
  failed_ = !follow || !CircleManagerFor(*this);
  if (failed_) return;
  // The script gets the plain duration; the circle speed affects only this task's own timer.
  TSBridge::Circle(follow, Offset.Value(), Duration.Value(), Scale.Value(), Color.Value());
}

Engine::TaskStatus CircleAction::OnUpdate() {
  // Fetched again each tick, so a changed speed takes effect at once and a manager that disappears
  // during the wait ends the task in failure.
  CircleManager* manager = failed_ ? nullptr : CircleManager::GetInstance();
  if (!manager) return Engine::TaskStatus::Failure;
  return CountDown(timer, manager->GetCircleSpeed(CircleType));
}

void ProgressBarAction::OnStart() {
  timer = Duration.Value();
  Engine::Transform* follow = FollowOf(*this, "ProgressBarAction", Follow);
  failed_ = !follow || !CircleManagerFor(*this);
  // As with the circle, nothing is sent to the script unless both the follow object and the
  // manager were found.
  if (failed_) return;
  TSBridge::ProgressBar(follow, Offset.Value(), Duration.Value(), Icon.Value());
}

Engine::TaskStatus ProgressBarAction::OnUpdate() {
  CircleManager* manager = failed_ ? nullptr : CircleManager::GetInstance();
  if (!manager) return Engine::TaskStatus::Failure;
  return CountDown(timer, manager->GetCircleSpeed(CircleType));
}

void EmotionAction::OnStart() {
  Engine::Transform* follow = FollowOf(*this, "EmotionAction", Follow);
  failed_ = !follow;
  if (!failed_) TSBridge::Emotion(follow, Offset.Value(), EmotionTypeName(Emotion), Duration.Value());
  timer = Duration.Value();
}

Engine::TaskStatus EmotionAction::OnUpdate() {
  if (failed_) return Engine::TaskStatus::Failure;
  return CountDown(timer, 1.0f);
}

bool AreaValueTask::AskInt(const char* key, Engine::SharedInt& output) {
  // Failure stands until an answer has been stored, so each early return below leaves it for
  // OnUpdate to report.
  status_ = Engine::TaskStatus::Failure;
  GameLogic::Behavior* run = Behavior();
  if (!run || !run->Info) return false;
  if (!TSBridge::AreaIntFunc) {
    // No value is invented for an empty slot: the run fails instead.
    Engine::Log::Error(std::string("TSBridge.AreaIntFunc is empty; cannot ask ") + key);
    ForceFinish();
    return false;
  }
  // Declared before the bridge call so that it is in scope while the script runs.
  Engine::ScriptCallSite site("in TSBridge.AreaIntFunc");
  output.SetValue(TSBridge::AreaIntFunc(key, run->Info->AreaName, run->Info->AreaSerial));
  status_ = Engine::TaskStatus::Success;
  return true;
}

// Follows the same steps as AskInt, but through the float slot, which can be empty independently
// of the int slot.
bool AreaValueTask::AskFloat(const char* key, Engine::SharedFloat& output) {
  status_ = Engine::TaskStatus::Failure;
  GameLogic::Behavior* run = Behavior();
  if (!run || !run->Info) return false;
  if (!TSBridge::AreaFloatFunc) {
    Engine::Log::Error(std::string("TSBridge.AreaFloatFunc is empty; cannot ask ") + key);
    ForceFinish();
    return false;
  }
  Engine::ScriptCallSite site("in TSBridge.AreaFloatFunc");
  output.SetValue(TSBridge::AreaFloatFunc(key, run->Info->AreaName, run->Info->AreaSerial));
  status_ = Engine::TaskStatus::Success;
  return true;
}

void GetAreaLevel::OnStart() {
  // The returned bool can be ignored because status_ already carries the outcome. The key string
  // is passed to the script as it stands.
  AskInt("AreaLevel", Level);
}
void GetAreaMaxParkCount::OnStart() {
  AskInt("MaxParkCount", MaxParkCount);
}
void GetAreaUnlockParkCount::OnStart() {
  AskInt("UnlockParkCount", UnlockParkCount);
}
void GetParkLevel::OnStart() {
  // Asked with the area's name and serial like the other keys; the run's park port is not sent.
  AskInt("ParkLevel", Level);
}
void GetAreaCircleTime::OnStart() {
  AskFloat("CircleTime", Time);
}

}  // namespace GameLogic
