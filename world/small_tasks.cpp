/*
 * Runs small behaviour-tree steps whose work is done in OnStart. Tasks that can fail store the
 * result in a member that OnUpdate reads, and each start sets it anew. Results reach later tasks
 * through shared variables, while the tasks that act on the run fetch it with Behavior() and do
 * nothing to it when that is null.
 */
#include "world/small_tasks.h"

#include <string>

#include "platform/anim/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "services/orvo_analytics.h"
#include "world/actor_node_component.h"
#include "world/behavior.h"
#include "world/nav_move.h"
#include "world/nav_snapshots.h"
#include "world/snapshots.h"

namespace GameLogic {

namespace {

Engine::GameObject* LiveObject(const Engine::SharedGameObject& variable) {
  return variable.Value().Live();
}

// The task's object variable is empty: a misuse of the tree, which fails the run.
void AbsentActor(BTActionBase& task, const char* taskName, const Engine::SharedGameObject& variable) {
  Engine::Log::Error(std::string(taskName) + ": the object " + variable.Name() + " is absent");
  task.ForceFinish();
}

}  // namespace

void ChangeSkin::OnStart() {
  Engine::GameObject* actor = LiveObject(Actor);
  if (!actor) {
    // AbsentActor only logs and calls ForceFinish, so status_ has to be set here; otherwise
    // OnUpdate would return the value left by an earlier start.
    AbsentActor(*this, "ChangeSkin", Actor);
    status_ = Engine::TaskStatus::Failure;
    return;
  }
  status_ = Engine::TaskStatus::Success;
  static const char* const kParts[] = {"Model/Cloth", "Model/Trousers", "Model/Hair", "Model/Shoe",
                                       "Model/body"};
  for (const char* path : kParts) {
    Engine::Transform* part = actor->transform()->Find(path);
    // A model without this part is accepted: the part is skipped and the task still succeeds.
    if (!part) continue;
    // Loops over a copy of the child list, so nothing SetActive triggers can disturb the
    // iteration.
    for (Engine::Transform* child : std::vector<Engine::Transform*>(part->children())) {
      // With Skin "A" and children "A" and "B", A is switched on and B off. If no child has the
      // name, the whole part ends up hidden.
      child->gameObject()->SetActive(child->name() == Skin.Value());
    }
  }
}

void CheckOutAction::OnStart() {
  if (GameLogic::Behavior* run = Behavior()) run->CheckOut();
}

void FinishAction::OnStart() {
  GameLogic::Behavior* run = Behavior();
  if (!run) return;
  if (Fail) {
    run->Fail(false);
  } else {
    run->Finish(true);
  }
}

void GetActorAction::OnStart() {
  Actor.SetValue(GetObject(Param));
}

void CreateSceneObjectAction::OnStart() {
  if (!ObjectTemplate) {
    Engine::Log::Error("不能创建空物体");
    ForceFinish();
    status_ = Engine::TaskStatus::Failure;
    return;
  }
  status_ = Engine::TaskStatus::Success;
  Engine::GameObject* created = Engine::Instantiate(*ObjectTemplate);
  storedValue.SetValue(created);
  if (Revertible.Value() && created) {
    // Recording right after creation takes the Destroy slot under the new object, so an
    // active-state snapshot recorded later under the same key is dropped.
    if (GameLogic::Behavior* run = Behavior())
      run->Record(created, std::make_shared<DestroySnapshot>(created));
  }
}

void WaitDestroyAction::OnStart() {
  OrvoAnalytics::LogEvent("Debug", "GASBehaviorBUG");
}

void SnapshotAction::OnStart() {
  Engine::GameObject* actor = LiveObject(Actor);
  if (!actor) {
    AbsentActor(*this, "SnapshotAction", Actor);
    status_ = Engine::TaskStatus::Failure;
    return;
  }
  status_ = Engine::TaskStatus::Success;
  GameLogic::Behavior* run = Behavior();
  if (!run) return;
  // DestroySnapshot and ActiveSnapshot report the same kind, and the log keeps the first per key.
  // With both flags set, the order of these lines means the destroy one stays.
  if (Destroy) run->Record(actor, std::make_shared<DestroySnapshot>(actor));
  if (isActive) run->Record(actor, std::make_shared<ActiveSnapshot>(actor));
  if (Position) run->Record(actor, std::make_shared<PositionSnapshot>(actor));
  if (Animator) {
    if (auto* animator = actor->GetComponent<Engine::Animator>()) {
      run->Record(actor, std::make_shared<AnimatorSnapshot>(animator));
    } else {
      // A missing component is logged but does not fail the task: status_ stays Success and the
      // remaining flags are still handled.
      Engine::Log::Error(actor->name() + "没有Animator组件");
    }
  }
  if (NavAgent) {
    if (auto* mover = actor->GetComponent<NavMove>()) {
      run->Record(actor, std::make_shared<NavMoveSnapshot>(mover));
    } else {
      Engine::Log::Error(actor->name() + "没有NavMove组件");
    }
  }
  if (Server) {
    if (auto* mover = actor->GetComponent<NavMove>()) {
      run->Record(actor, std::make_shared<ServerSnapshot>(mover->gameObject()));
    } else {
      Engine::Log::Error(actor->name() + "没有NavMove组件");
    }
  }
}

}  // namespace GameLogic

void GetActorNode::OnStart() {
  Engine::GameObject* actor = Actor.Value().Get();
  if (!actor || !actor->alive()) {
    Engine::Log::Error("GetActorNode: the object " + Actor.Name() + " is absent");
    status_ = Engine::TaskStatus::Failure;
    return;
  }
  status_ = Engine::TaskStatus::Success;
  auto* nodes = actor->GetComponent<ActorNodeComponent>();
  if (!nodes) {
    Engine::Log::Error("人物模型上没有这个脚本：ActorNodeComponent");
    return;
  }
  for (const ActorRoot& root : nodes->Roots) {
    // The first root with the key ends the search, even if its Ref is empty; Root is then set to
    // null.
    if (root.Key == Key.Value()) {
      Engine::Transform* t = root.Root.Get();
      Root.SetValue(t ? t->gameObject() : nullptr);
      return;
    }
  }
}

void GetName::OnStart() {
  Engine::GameObject* go = target.Value().Get();
  if (!go || !go->alive()) {
    Engine::Log::Error("GetName: the object " + target.Name() + " is absent");
    status_ = Engine::TaskStatus::Failure;
    return;
  }
  status_ = Engine::TaskStatus::Success;
  name.SetValue(go->name());
}

void GetRandomEulerAngle::OnStart() {
  storeValue.SetValue(Engine::Random::rotation().eulerAngles());
}

void GetRandomPosition::OnStart() {
  const Engine::Quaternion& q = rotation.Value();
  switch (type) {
    case Type::Sphere: {
      Engine::Vector3 point = Engine::Random::onUnitSphere();
      // A random direction times a distance from 0 to radius, so the point may lie inside the
      // sphere and not just on its surface. The rotation plays no part here.
      storeValue.SetValue(point * Engine::Random::Range(0.0f, radius.Value()));
      break;
    }
    case Type::Box: {
      const Engine::Vector3& r = range.Value();
      // The range holds full edge lengths: r.x = 4 gives an x between -2 and 2. The three offsets
      // run along axes turned by q, so the box is centred on the origin and rotated with it.
      float x = Engine::Random::Range(-r.x / 2, r.x / 2);
      float y = Engine::Random::Range(-r.y / 2, r.y / 2);
      float z = Engine::Random::Range(-r.z / 2, r.z / 2);
      storeValue.SetValue(q * Engine::Vector3::right * x + q * Engine::Vector3::up * y +
                          q * Engine::Vector3::forward * z);
      break;
    }
    case Type::Circl: {
      Engine::Vector2 point = Engine::Random::insideUnitCircle();
      // The point already lies within the unit circle and is scaled again: at 0.5 from the centre
      // with a factor of 4 it lands 2 away. The circle lies in the XY plane before q turns it.
      float factor = Engine::Random::Range(0.0f, radius.Value());
      storeValue.SetValue(q * Engine::Vector3(point.x * factor, point.y * factor, 0.0f));
      break;
    }
    default:
      break;
  }
}

void IntDictionary::OnStart() {
  // Without keys, each value's index becomes its key: values {7, 9} get the keys 0 and 1.
  if (keys.empty()) {
    keys.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) keys[i].SetLiteral(static_cast<int>(i));
  }
  // Fewer keys than values is accepted, and the surplus values at the end are ignored. The flag is
  // worked out on every start, so an earlier failure does not stick.
  broken_ = keys.size() > values.size();
  if (broken_) {
    Engine::Log::Error("IntDictionary: " + std::to_string(keys.size()) + " keys but only " +
                       std::to_string(values.size()) + " values");
    return;
  }
  // emplace leaves an existing key alone: keys {1, 1} with values {5, 6} store 1 -> 5.
  for (size_t i = 0; i < keys.size(); ++i) dict.emplace(keys[i].Value(), values[i].Value());
}

Engine::TaskStatus IntDictionary::OnUpdate() {
  if (broken_) return Engine::TaskStatus::Failure;
  auto it = dict.find(input.Value());
  // An unknown key fails the task and leaves ouput as it was.
  if (it == dict.end()) return Engine::TaskStatus::Failure;
  ouput.SetValue(it->second);
  return Engine::TaskStatus::Success;
}
