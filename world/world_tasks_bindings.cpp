// The script-visible members of the world tasks: the navigation mover and its snapshots, the
// circle and spot-reservation managers, the scene-manager component, and the fields and steps
// of the tree tasks (shared fields read and write the value they are bound to).
#include <functional>
#include <memory>
#include <string>

#include "core/base_manager.h"
#include "platform/engine/game_object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/script/script_registry.h"
#include "world/marker_tasks.h"
#include "world/move_action.h"
#include "world/nav_move.h"
#include "world/nav_snapshots.h"
#include "world/placeholder_tasks.h"
#include "world/queue_point.h"
#include "world/queue_tasks.h"
#include "world/register_world_tasks.h"
#include "world/scene_managers.h"
#include "world/server.h"
#include "world/small_tasks.h"

using Engine::ScriptNames;
using Callback = std::function<void()>;
using Text = std::string;
using namespace GameLogic;

namespace {

// Binds one shared variable of a task as a script property. Both closures capture the pointer to
// the member, so a single helper serves any task and value type, and V is deduced from the member.
// Scripts see the plain value and not the wrapper: after a.MoveSpeed = 7 on a MoveAction,
// a.MoveSpeed reads 7. A member that is not an Engine::SharedVariable does not match this
// signature and has to be bound with Field or Property.
template <class T, class V>
void Shared(Engine::ScriptClassBuilder<T>& c, const char* name, Engine::SharedVariable<V> T::*member) {
  c.Property(
      name, [member](T* t) { return (t->*member).Value(); },
      [member](T* t, V value) { (t->*member).SetValue(std::move(value)); });
}

// A task class: script-owned instance, base BTActionBase, start step and (when it waits)
// update step answering the status number.
template <class T>
Engine::ScriptClassBuilder<T> Task(Engine::ScriptRegistry& r, const std::string& path) {
  // T needs a default constructor, OnStart and OnUpdate, its own or inherited, or the
  // instantiation does not compile. The path is the full dotted name under which scripts find the
  // class.
  auto c = r.Class<T>(path);
  // The word template is required because the type of c depends on T; without it the < would be
  // parsed as a comparison.
  c.template Base<BTActionBase>()
      .template Constructor<>()
      .Method("OnStart", [](T* t) { t->OnStart(); })
      .Method("OnUpdate", [](T* t) { return t->OnUpdate(); });
  // The builder goes back to the caller, which adds the task's own fields to the class registered
  // here.
  return c;
}

void RegisterMovers(Engine::ScriptRegistry& r) {
  r.Enum<Engine::TaskStatus>("Engine.TaskStatus")
      .Value("Inactive", Engine::TaskStatus::Inactive)
      .Value("Failure", Engine::TaskStatus::Failure)
      .Value("Success", Engine::TaskStatus::Success)
      .Value("Running", Engine::TaskStatus::Running);
  r.Enum<EPathFindingType>("GameLogic.EPathFindingType")
      .Value("Direct", EPathFindingType::Direct)
      .Value("Navmesh", EPathFindingType::Navmesh)
      .Value("DirectNoTowards", EPathFindingType::DirectNoTowards);
  // There is no constructor: a script gets the mover from an object with GetComponent. Speed has a
  // getter only and is changed through the two methods below; after ChangeSpeed(3) and
  // ChangeSpeedMul(2) it reads 6.
  r.Class<NavMove>("GameLogic.NavMove")
      .Base<Engine::Component>()
      .Field("threshold", &NavMove::threshold)
      .Property("Speed", [](NavMove* m) { return m->Speed(); })
      .Method(
          "ChangeSpeed", [](NavMove* m, float speed) { m->ChangeSpeed(speed); }, ScriptNames{"speed"})
      .Method(
          "ChangeSpeedMul", [](NavMove* m, float mul) { m->ChangeSpeedMul(mul); }, ScriptNames{"mul"})
      .Method(
          "SetDestination",
          [](NavMove* m, Engine::Vector3 target, Callback onEnd) {
            // The move ends frames after this call has returned, so the handler must outlive the
            // call. It is moved into the wrapper made by EndsWithEngine, and that wrapper is what
            // the mover receives.
            m->SetDestination(target, Engine::EndsWithEngine(std::move(onEnd)));
          },
          ScriptNames{"target", "moveEndHandler"})
      .Method("Stop", [](NavMove* m) { m->Stop(); })
      .Method("Pause", [](NavMove* m) { m->Pause(); })
      .Method("Resume", [](NavMove* m) { m->Resume(); })
      .Method(
          "Goto", [](NavMove* m, Engine::Vector3 position) { m->Goto(position); }, ScriptNames{"position"});
  using Engine::NavMeshAgent;
  // Speed and isStopped are plain fields, while velocity is written through SetVelocity, so an
  // assignment in a script runs the agent's own code. Destination and hasPath can only be read.
  // Unlike the mover's method of the same name, SetDestination here takes no handler and passes
  // the agent's answer back to the script.
  r.Class<NavMeshAgent>("Engine.NavMeshAgent")
      .Base<Engine::Component>()
      .Field("speed", &NavMeshAgent::speed)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Property("velocity", &NavMeshAgent::velocity,
                [](NavMeshAgent* a, Engine::Vector3 v) { a->SetVelocity(v); })
      .Property("destination", &NavMeshAgent::destination)
      .Property("hasPath", &NavMeshAgent::hasPath)
      .Method(
          "SetDestination", [](NavMeshAgent* a, Engine::Vector3 target) { return a->SetDestination(target); },
          ScriptNames{"target"})
      .Method("ResetPath", [](NavMeshAgent* a) { a->ResetPath(); })
      .Method(
          "Warp", [](NavMeshAgent* a, Engine::Vector3 position) { a->Warp(position); },
          ScriptNames{"position"});
  // A snapshot is made from the object whose state it holds, and scripts call the Revert bound on
  // its base: new NavMoveSnapshot(m).Revert().
  r.Class<NavMoveSnapshot>("GameLogic.NavMoveSnapshot")
      .Base<SnapshotBase>()
      .Constructor<NavMove*>(ScriptNames{"navMove"});
  // This one takes the game object, where the mover's snapshot takes the component.
  r.Class<ServerSnapshot>("GameLogic.ServerSnapshot")
      .Base<SnapshotBase>()
      .Constructor<Engine::GameObject*>(ScriptNames{"go"});

  // The builder is kept in a variable because Shared takes it by non-const reference and returns
  // nothing, so its calls cannot be chained.
  auto move = Task<MoveAction>(r, "GameLogic.MoveAction");
  Shared(move, "ActorSelf", &MoveAction::ActorSelf);
  Shared(move, "Destination", &MoveAction::Destination);
  // The path-finding type is a plain member of the task and not a shared variable, hence Field. It
  // accepts the values of the enum registered above, so Navmesh reads back as 1.
  move.Field("EPathFindingType", &MoveAction::EPathFindingType);
  Shared(move, "MoveSpeed", &MoveAction::MoveSpeed);
  Shared(move, "MoveTime", &MoveAction::MoveTime);
  Shared(move, "MoveStartAnimName", &MoveAction::MoveStartAnimName);
  Shared(move, "MoveEndAnimName", &MoveAction::MoveEndAnimName);
  move.Field("OffsetR", &MoveAction::OffsetR);
}

void RegisterMarkers(Engine::ScriptRegistry& r) {
  r.Enum<ECircleType>("GameLogic.ECircleType")
      .Value("Truck", ECircleType::Truck)
      .Value("Actor", ECircleType::Actor);
  auto emotions = r.Enum<EmotionType>("GameLogic.EmotionType");
  // The values are registered by number, from 0 up to and including YiZi, with the names
  // EmotionTypeName gives. This relies on the enum having no gaps and on YiZi being its last
  // value: one added behind it would not reach scripts until this bound is moved.
  for (int i = 0; i <= static_cast<int>(EmotionType::YiZi); ++i) {
    emotions.Value(EmotionTypeName(static_cast<EmotionType>(i)), static_cast<EmotionType>(i));
  }
  // Constructing a manager in a script does not make it the current one. Init, bound on the
  // IManager base, publishes it to GetInstance, and Remove withdraws it, after which GetInstance
  // gives null.
  r.Class<CircleManager>("GameLogic.CircleManager")
      .Base<IManager>()
      .Constructor<>()
      .Field("TruckCircleSpeed", &CircleManager::TruckCircleSpeed)
      .Field("ActorCircleSpeed", &CircleManager::ActorCircleSpeed)
      .Field("GlobalSpeed", &CircleManager::GlobalSpeed)
      .Method(
          "GetCircleSpeed", [](CircleManager* m, ECircleType type) { return m->GetCircleSpeed(type); },
          ScriptNames{"type"})
      .StaticMethod("GetInstance", [] { return CircleManager::GetInstance(); });

  auto circle = Task<CircleAction>(r, "GameLogic.CircleAction");
  // Field returns the builder and can be chained; these two are plain members, whereas the
  // variables below are shared and may be bound to variables of the tree.
  circle.Field("CircleType", &CircleAction::CircleType).Field("timer", &CircleAction::timer);
  Shared(circle, "Follow", &CircleAction::Follow);
  Shared(circle, "Offset", &CircleAction::Offset);
  Shared(circle, "Duration", &CircleAction::Duration);
  Shared(circle, "Scale", &CircleAction::Scale);
  Shared(circle, "Color", &CircleAction::Color);
  auto bar = Task<ProgressBarAction>(r, "GameLogic.ProgressBarAction");
  bar.Field("CircleType", &ProgressBarAction::CircleType).Field("timer", &ProgressBarAction::timer);
  Shared(bar, "Follow", &ProgressBarAction::Follow);
  Shared(bar, "Offset", &ProgressBarAction::Offset);
  Shared(bar, "Duration", &ProgressBarAction::Duration);
  Shared(bar, "Icon", &ProgressBarAction::Icon);
  auto emotion = Task<EmotionAction>(r, "GameLogic.EmotionAction");
  // Emotion takes a value of the enum filled by the loop above.
  emotion.Field("Emotion", &EmotionAction::Emotion).Field("timer", &EmotionAction::timer);
  Shared(emotion, "Follow", &EmotionAction::Follow);
  Shared(emotion, "Offset", &EmotionAction::Offset);
  Shared(emotion, "Duration", &EmotionAction::Duration);

  // These five tasks each add a single shared variable to the steps that Task binds.
  auto level = Task<GetAreaLevel>(r, "GameLogic.GetAreaLevel");
  Shared(level, "Level", &GetAreaLevel::Level);
  auto maxPark = Task<GetAreaMaxParkCount>(r, "GameLogic.GetAreaMaxParkCount");
  Shared(maxPark, "MaxParkCount", &GetAreaMaxParkCount::MaxParkCount);
  auto unlocked = Task<GetAreaUnlockParkCount>(r, "GameLogic.GetAreaUnlockParkCount");
  Shared(unlocked, "UnlockParkCount", &GetAreaUnlockParkCount::UnlockParkCount);
  auto parkLevel = Task<GetParkLevel>(r, "GameLogic.GetParkLevel");
  Shared(parkLevel, "Level", &GetParkLevel::Level);
  auto circleTime = Task<GetAreaCircleTime>(r, "GameLogic.GetAreaCircleTime");
  Shared(circleTime, "Time", &GetAreaCircleTime::Time);
}

void RegisterSpots(Engine::ScriptRegistry& r) {
  r.Class<PlaceholderManager>("GameLogic.PlaceholderManager")
      .Base<IManager>()
      .Constructor<>()
      .Method(
          "Place",
          [](PlaceholderManager* m, Text area, int serial, Text key, Engine::GameObject* go) {
            // The area, the serial and the key together name a spot: 'Gas', 2, 'Pump_0' is a
            // different spot from 'Gas', 2, 'Pump_1', and both count towards the places of area
            // 'Gas', 2.
            m->Place(area, serial, key, go);
          },
          ScriptNames{"area", "serial", "key", "go"})
      .Method(
          "Remove",
          [](PlaceholderManager* m, Text area, int serial, Text key, Engine::GameObject* go) {
            // This form and the one without arguments below share one script name and are told
            // apart by their arguments. In C++ a Remove declared in the derived class hides the
            // inherited one, which is why the other form calls through an IManager pointer.
            m->Remove(area, serial, key, go);
          },
          ScriptNames{"area", "serial", "key", "go"})
      // The manager's own Remove() is reached beside the release of a spot.
      .Method("Remove", [](PlaceholderManager* m) { static_cast<IManager*>(m)->Remove(); })
      .Method(
          "Get",
          [](PlaceholderManager* m, Text area, int serial, Text key) {
            // The manager answers with a reference wrapper; the second Get unwraps it to the
            // object, and a free spot reaches the script as null.
            return m->Get(area, serial, key).Get();
          },
          ScriptNames{"area", "serial", "key"})
      .Method(
          "GetAreaPlaceCount",
          [](PlaceholderManager* m, Text area, int serial) { return m->GetAreaPlaceCount(area, serial); },
          ScriptNames{"area", "serial"})
      .StaticMethod("GetInstance", [] { return PlaceholderManager::GetInstance(); });
  // A scene component: `new` gives a fresh object carrying one.
  r.Class<SceneManagers>("GameLogic.SceneManagers").Base<Engine::Component>().Factory([] {
    // A component cannot exist without an object, so a factory takes the place of a constructor.
    // Making one while a PlaceholderManager is current leaves that manager and its reservations as
    // they are.
    return Engine::GameObject::Create("SceneManagers")->AddComponent<SceneManagers>();
  });
  // Tree files spell the same names as text, as in "Type": "Get"; a task whose type is left out
  // places.
  r.Enum<EPlaceType>("GameLogic.EPlaceType")
      .Value("Place", EPlaceType::Place)
      .Value("Remove", EPlaceType::Remove)
      .Value("Get", EPlaceType::Get);

  auto place = Task<PlaceholderAction>(r, "GameLogic.PlaceholderAction");
  place.Field("Type", &PlaceholderAction::Type);
  Shared(place, "Key", &PlaceholderAction::Key);
  Shared(place, "Actor", &PlaceholderAction::Actor);
  // The task looks for a free spot among count keys formed from Key and an index. With Key "Park"
  // and index 1 drawn, outputInt is 1, outputKey is "Park_1" and outputObj is the child of root at
  // that index. The outputs are shared variables so that later tasks of the tree can read them.
  auto random = Task<GetRandomPlaceholderAction>(r, "GameLogic.GetRandomPlaceholderAction");
  Shared(random, "root", &GetRandomPlaceholderAction::root);
  Shared(random, "count", &GetRandomPlaceholderAction::count);
  Shared(random, "Key", &GetRandomPlaceholderAction::Key);
  Shared(random, "outputInt", &GetRandomPlaceholderAction::outputInt);
  Shared(random, "outputObj", &GetRandomPlaceholderAction::outputObj);
  Shared(random, "outputKey", &GetRandomPlaceholderAction::outputKey);
}

void RegisterQueueAndSmallTasks(Engine::ScriptRegistry& r) {
  // Scripts see queue points and serving characters by their names only: they are driven by
  // the queue tasks and snapshots, never by scripts directly.
  r.Class<QueuePoint>("QueuePoint").Base<Engine::Component>();
  r.Class<Server>("Server").Base<Engine::Component>();
  // The dotted path follows the nesting in C++, so the enum is found under the name of its task.
  r.Enum<SetQueueAction::QueueType>("GameLogic.SetQueueAction.QueueType")
      .Value("Enqueue", SetQueueAction::QueueType::Enqueue)
      .Value("Dequeue", SetQueueAction::QueueType::Dequeue);
  auto setQueue = Task<SetQueueAction>(r, "GameLogic.SetQueueAction");
  setQueue.Field("type", &SetQueueAction::type);
  // The state can be read but not set, and it is cast to int because its enum is not among those
  // registered here; scripts get a bare number.
  setQueue.Property("state", [](SetQueueAction* t) { return static_cast<int>(t->state); });
  Shared(setQueue, "queue", &SetQueueAction::queue);
  Shared(setQueue, "value", &SetQueueAction::value);
  auto length = Task<SetQueueLength>(r, "GameLogic.SetQueueLength");
  Shared(length, "queue", &SetQueueLength::queue);
  Shared(length, "length", &SetQueueLength::length);
  auto wait = Task<WaitQueueAction>(r, "GameLogic.WaitQueueAction");
  wait.Property("state", [](WaitQueueAction* t) { return static_cast<int>(t->state); });
  Shared(wait, "truckActor", &WaitQueueAction::truckActor);
  Shared(wait, "queueObject", &WaitQueueAction::queueObject);

  auto skin = Task<ChangeSkin>(r, "GameLogic.ChangeSkin");
  Shared(skin, "Actor", &ChangeSkin::Actor);
  Shared(skin, "Skin", &ChangeSkin::Skin);
  // The class is registered inside Task, so the returned builder can be dropped when there is
  // nothing to add.
  Task<CheckOutAction>(r, "GameLogic.CheckOutAction");
  Task<FinishAction>(r, "GameLogic.FinishAction").Field("Fail", &FinishAction::Fail);
  auto getActor = Task<GetActorAction>(r, "GameLogic.GetActorAction");
  // The getter hands out the address of the task's own Param and not of a copy, so the pointer is
  // good only as long as the task lives. The setter copies the other way, which leaves the two
  // objects independent.
  getActor.Property(
      "Param", [](GetActorAction* t) { return &t->Param; },
      [](GetActorAction* t, ObjectParam* p) {
        // Assigning null keeps the present value, since there is nothing to copy from.
        if (p) t->Param = *p;
      });
  Shared(getActor, "Actor", &GetActorAction::Actor);
  auto create = Task<CreateSceneObjectAction>(r, "GameLogic.CreateSceneObjectAction");
  // The template is null until it is set, and a script that reads it back gets the very object it
  // assigned.
  create.Field("ObjectTemplate", &CreateSceneObjectAction::ObjectTemplate);
  Shared(create, "storedValue", &CreateSceneObjectAction::storedValue);
  Shared(create, "Revertible", &CreateSceneObjectAction::Revertible);
  Task<WaitDestroyAction>(r, "GameLogic.WaitDestroyAction");
  auto snapshot = Task<SnapshotAction>(r, "GameLogic.SnapshotAction");
  Shared(snapshot, "Actor", &SnapshotAction::Actor);
  // The flags are independent, so one task can record several kinds of snapshot for its actor.
  snapshot.Field("Destroy", &SnapshotAction::Destroy)
      .Field("Position", &SnapshotAction::Position)
      .Field("Animator", &SnapshotAction::Animator)
      .Field("NavAgent", &SnapshotAction::NavAgent)
      .Field("Server", &SnapshotAction::Server)
      .Field("isActive", &SnapshotAction::isActive);
}

}  // namespace

// The classes name SnapshotBase, BTActionBase and IManager as bases, and none of the four steps
// registers these. The caller does so, as the bindings test shows, which puts them into the
// registry before this call.
void RegisterWorldTasksBindings(Engine::ScriptRegistry& registry) {
  RegisterMovers(registry);
  RegisterMarkers(registry);
  RegisterSpots(registry);
  RegisterQueueAndSmallTasks(registry);
}
