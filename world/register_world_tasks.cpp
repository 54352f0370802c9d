/*
 * Fills two registries: component types go into the one passed in, tree tasks into a task
 * registry. RegisterWorldTasks does the components and then calls RegisterWorldTaskTypes with the
 * shared task registry, so one call covers both. In both, a chain binds field names to member
 * pointers, with name tables for the enums. Two of those tables are built as local variables
 * first, one shared by two tasks and one filled by a loop.
 */
#include "world/register_world_tasks.h"

#include "platform/anim/animator.h"
#include "platform/bt/task_registry.h"
#include "platform/nav/register_nav.h"
#include "world/actor_node_component.h"
#include "world/marker_tasks.h"
#include "world/move_action.h"
#include "world/nav_move.h"
#include "world/placeholder_tasks.h"
#include "world/queue_point.h"
#include "world/queue_tasks.h"
#include "world/scene_managers.h"
#include "world/server.h"
#include "world/small_tasks.h"
#include "world/test_behavior.h"

using namespace GameLogic;

// The two platform calls come first, so the navigation and animator types are in the registry
// before the world types are added.
void RegisterWorldTasks(Engine::ComponentRegistry& registry) {
  Engine::RegisterPlatformNav(registry);
  Engine::RegisterPlatformAnim(registry);
  // The underscore in "_tolerantTime" is part of the field's name, so data has to spell it that
  // way too.
  registry.Register<NavMove>("GameLogic.NavMove")
      .Field("threshold", &NavMove::threshold)
      .Field("_tolerantTime", &NavMove::_tolerantTime);
  registry.Register<QueuePoint>("QueuePoint")
      .Field("size", &QueuePoint::size)
      .Field("space", &QueuePoint::space)
      .Field("WalkAnim", &QueuePoint::WalkAnim)
      .Field("IdleAnim", &QueuePoint::IdleAnim);
  // These three are registered by name alone. The using directive lets the code drop the
  // namespace, but the strings must still carry "GameLogic." where the registered name has it.
  registry.Register<Server>("Server");
  registry.Register<SceneManagers>("GameLogic.SceneManagers");
  registry.Register<ActorNodeComponent>("ActorNodeComponent");
  registry.Register<TestBehavior>("TestBehavior")
      .Field("BehaviorType", &TestBehavior::BehaviorType)
      .Field("BehaviorName", &TestBehavior::BehaviorName)
      .Field("Truck", &TestBehavior::Truck)
      .Field("Area", &TestBehavior::Area)
      .Field("Park", &TestBehavior::Park)
      .Field("AreaPoints", &TestBehavior::AreaPoints);
  // The tasks go to the shared instance and not to the argument, so calling this function with two
  // different component registries registers the tasks in the same place twice.
  RegisterWorldTaskTypes(Engine::TaskRegistry::Instance());
}

// Takes the registry as a parameter, so a caller can fill a task registry of its own without
// registering components.
void RegisterWorldTaskTypes(Engine::TaskRegistry& registry) {
  // EPathFindingType is both a member of MoveAction and an enum: the member pointer names the
  // former, the unqualified values in the table the latter.
  registry.Register<MoveAction>("GameLogic.MoveAction")
      .Field("ActorSelf", &MoveAction::ActorSelf)
      .Field("Destination", &MoveAction::Destination)
      .EnumField("EPathFindingType", &MoveAction::EPathFindingType,
                 {{"Direct", EPathFindingType::Direct},
                  {"Navmesh", EPathFindingType::Navmesh},
                  {"DirectNoTowards", EPathFindingType::DirectNoTowards}})
      .Field("MoveSpeed", &MoveAction::MoveSpeed)
      .Field("MoveTime", &MoveAction::MoveTime)
      .Field("MoveStartAnimName", &MoveAction::MoveStartAnimName)
      .Field("MoveEndAnimName", &MoveAction::MoveEndAnimName)
      .Field("OffsetR", &MoveAction::OffsetR);

  // One table serves both CircleAction and ProgressBarAction, so their "CircleType" fields accept
  // the same names and a new ECircleType value is added once.
  const std::vector<std::pair<std::string, ECircleType>> circleTypes = {{"Truck", ECircleType::Truck},
                                                                        {"Actor", ECircleType::Actor}};
  registry.Register<CircleAction>("GameLogic.CircleAction")
      .EnumField("CircleType", &CircleAction::CircleType, circleTypes)
      .Field("Follow", &CircleAction::Follow)
      .Field("Offset", &CircleAction::Offset)
      .Field("Duration", &CircleAction::Duration)
      .Field("Scale", &CircleAction::Scale)
      .Field("Color", &CircleAction::Color)
      .Field("timer", &CircleAction::timer);
  registry.Register<ProgressBarAction>("GameLogic.ProgressBarAction")
      .EnumField("CircleType", &ProgressBarAction::CircleType, circleTypes)
      .Field("Follow", &ProgressBarAction::Follow)
      .Field("Offset", &ProgressBarAction::Offset)
      .Field("Duration", &ProgressBarAction::Duration)
      .Field("Icon", &ProgressBarAction::Icon)
      .Field("timer", &ProgressBarAction::timer);
  // Built at run time instead of written out, and complete before EmotionAction's chain below
  // reads it.
  std::vector<std::pair<std::string, EmotionType>> emotions;
  // Relies on EmotionType counting up from 0 without gaps and on YiZi being its highest value. The
  // bound is inclusive: if YiZi were 3, the loop would add four pairs, for 0, 1, 2 and 3. An
  // enumerator placed after YiZi would get no name here until the bound is moved.
  for (int i = 0; i <= static_cast<int>(EmotionType::YiZi); ++i) {
    // Text and value come from the same i, so a pair cannot mismatch the name that EmotionTypeName
    // gives for that value.
    emotions.emplace_back(EmotionTypeName(static_cast<EmotionType>(i)), static_cast<EmotionType>(i));
  }
  registry.Register<EmotionAction>("GameLogic.EmotionAction")
      .Field("Follow", &EmotionAction::Follow)
      .Field("Offset", &EmotionAction::Offset)
      .Field("Duration", &EmotionAction::Duration)
      .EnumField("Emotion", &EmotionAction::Emotion, emotions)
      .Field("timer", &EmotionAction::timer);
  // Field names belong to the type being described, so this "Level" and the one of GetParkLevel do
  // not clash; each is bound to its own class's member.
  registry.Register<GetAreaLevel>("GameLogic.GetAreaLevel").Field("Level", &GetAreaLevel::Level);
  registry.Register<GetAreaMaxParkCount>("GameLogic.GetAreaMaxParkCount")
      .Field("MaxParkCount", &GetAreaMaxParkCount::MaxParkCount);
  registry.Register<GetAreaUnlockParkCount>("GameLogic.GetAreaUnlockParkCount")
      .Field("UnlockParkCount", &GetAreaUnlockParkCount::UnlockParkCount);
  registry.Register<GetParkLevel>("GameLogic.GetParkLevel").Field("Level", &GetParkLevel::Level);
  registry.Register<GetAreaCircleTime>("GameLogic.GetAreaCircleTime").Field("Time", &GetAreaCircleTime::Time);

  registry.Register<PlaceholderAction>("GameLogic.PlaceholderAction")
      .EnumField("Type", &PlaceholderAction::Type,
                 {{"Place", EPlaceType::Place}, {"Remove", EPlaceType::Remove}, {"Get", EPlaceType::Get}})
      .Field("Key", &PlaceholderAction::Key)
      .Field("Actor", &PlaceholderAction::Actor);
  registry.Register<GetRandomPlaceholderAction>("GameLogic.GetRandomPlaceholderAction")
      .Field("root", &GetRandomPlaceholderAction::root)
      .Field("count", &GetRandomPlaceholderAction::count)
      .Field("Key", &GetRandomPlaceholderAction::Key)
      .Field("outputInt", &GetRandomPlaceholderAction::outputInt)
      .Field("outputObj", &GetRandomPlaceholderAction::outputObj)
      .Field("outputKey", &GetRandomPlaceholderAction::outputKey);

  // QueueType is nested in SetQueueAction, so the values need the class name in front, unlike the
  // namespace-level enums above.
  registry.Register<SetQueueAction>("GameLogic.SetQueueAction")
      .EnumField(
          "type", &SetQueueAction::type,
          {{"Enqueue", SetQueueAction::QueueType::Enqueue}, {"Dequeue", SetQueueAction::QueueType::Dequeue}})
      .Field("queue", &SetQueueAction::queue)
      .Field("value", &SetQueueAction::value)
      .Field("state", &SetQueueAction::state);
  registry.Register<SetQueueLength>("GameLogic.SetQueueLength")
      .Field("queue", &SetQueueLength::queue)
      .Field("length", &SetQueueLength::length);
  registry.Register<WaitQueueAction>("GameLogic.WaitQueueAction")
      .Field("truckActor", &WaitQueueAction::truckActor)
      .Field("queueObject", &WaitQueueAction::queueObject)
      .Field("state", &WaitQueueAction::state);

  registry.Register<ChangeSkin>("GameLogic.ChangeSkin")
      .Field("Actor", &ChangeSkin::Actor)
      .Field("Skin", &ChangeSkin::Skin);
  // A task without described fields: a tree refers to it by name, and this registration offers
  // nothing to set on it.
  registry.Register<CheckOutAction>("GameLogic.CheckOutAction");
  registry.Register<FinishAction>("GameLogic.FinishAction").Field("Fail", &FinishAction::Fail);
  // Param is a record with fields of its own. ObjectParamFields() supplies their description, so a
  // change to the record's layout belongs there and not in this chain.
  registry.Register<GetActorAction>("GameLogic.GetActorAction")
      .RecordField("Param", &GetActorAction::Param, ObjectParamFields())
      .Field("Actor", &GetActorAction::Actor);
  registry.Register<CreateSceneObjectAction>("GameLogic.CreateSceneObjectAction")
      .Field("ObjectTemplate", &CreateSceneObjectAction::ObjectTemplate)
      .Field("storedValue", &CreateSceneObjectAction::storedValue)
      .Field("Revertible", &CreateSceneObjectAction::Revertible);
  registry.Register<WaitDestroyAction>("GameLogic.WaitDestroyAction");
  // "Server" and "Animator" here are fields of this task. They share their spelling with component
  // types but are looked up within SnapshotAction.
  registry.Register<SnapshotAction>("GameLogic.SnapshotAction")
      .Field("Actor", &SnapshotAction::Actor)
      .Field("Destroy", &SnapshotAction::Destroy)
      .Field("Position", &SnapshotAction::Position)
      .Field("Animator", &SnapshotAction::Animator)
      .Field("NavAgent", &SnapshotAction::NavAgent)
      .Field("Server", &SnapshotAction::Server)
      .Field("isActive", &SnapshotAction::isActive);

  // From here to the end the task names have no "GameLogic." prefix. The registered name is just
  // the literal given, not derived from the C++ type, so trees must use exactly this form.
  registry.Register<GetActorNode>("GetActorNode")
      .Field("Actor", &GetActorNode::Actor)
      .Field("Key", &GetActorNode::Key)
      .Field("Root", &GetActorNode::Root);
  registry.Register<GetName>("GetName").Field("target", &GetName::target).Field("name", &GetName::name);
  registry.Register<GetRandomEulerAngle>("GetRandomEulerAngle")
      .Field("storeValue", &GetRandomEulerAngle::storeValue);
  // The table's texts are the keys that data is matched against, "Circl" included; altering one
  // leaves data with the old text without a match.
  registry.Register<GetRandomPosition>("GetRandomPosition")
      .EnumField("type", &GetRandomPosition::type,
                 {{"Sphere", GetRandomPosition::Type::Sphere},
                  {"Box", GetRandomPosition::Type::Box},
                  {"Circl", GetRandomPosition::Type::Circl}})
      .Field("radius", &GetRandomPosition::radius)
      .Field("range", &GetRandomPosition::range)
      .Field("rotation", &GetRandomPosition::rotation)
      .Field("storeValue", &GetRandomPosition::storeValue);
  // As with the enum texts, "ouput" is the key itself and has to agree letter for letter with the
  // trees that set it.
  registry.Register<IntDictionary>("IntDictionary")
      .Field("keys", &IntDictionary::keys)
      .Field("values", &IntDictionary::values)
      .Field("input", &IntDictionary::input)
      .Field("ouput", &IntDictionary::ouput);
}
