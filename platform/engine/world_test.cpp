/*
 * Drives a world through hand-made frames and compares the hooks that ran, in order, with an
 * expected list. Recorder components and small lambdas append strings through Record to the vector
 * that gEvents points at, which the fixture sets to its own member for the length of a test. Tests
 * of ordering therefore clear that vector after set-up, so that Awake and OnEnable from
 * AddComponent don't mix with the hooks of the frame under test. Other tests look at the objects
 * directly: handles after destruction, finds by path and type, parent-child placement, cloning and
 * the clocks.
 */
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"

namespace Engine {
namespace {

// Borrowed, not owned: it points into the running fixture and is null outside a test.
std::vector<std::string>* gEvents = nullptr;

// Without a list the event is dropped, so a hook may still run after TearDown.
void Record(const std::string& event) {
  if (gEvents) gEvents->push_back(event);
}

// Writes every hook it receives, with its object's name.
class Recorder : public Component {
 public:
  void Awake() override { Record(name() + ".Awake"); }
  void OnEnable() override { Record(name() + ".OnEnable"); }
  void OnDisable() override { Record(name() + ".OnDisable"); }
  void Start() override { Record(name() + ".Start"); }
  void Update() override { Record(name() + ".Update"); }
  void FixedUpdate() override { Record(name() + ".FixedUpdate"); }
  void LateUpdate() override { Record(name() + ".LateUpdate"); }
  void OnDestroy() override { Record(name() + ".OnDestroy"); }
  void OnApplicationPause(bool paused) override { Record(name() + (paused ? ".Pause" : ".Resume")); }
};

// Adds a Recorder to another object from its first Update.
class Spawner : public Component {
 public:
  // The flag limits this to one new object; without it each frame would add another Recorder and
  // the second frame's expected list would not match.
  void Update() override {
    if (!done) {
      done = true;
      GameObject::Create("late")->AddComponent<Recorder>();
    }
  }
  bool done = false;
};

// Plain data with two numbers and two handles, used where a test needs a type to find, to register
// by name, or to clone with references.
class Holder : public Component {
 public:
  int count = 0;
  float speed = 1.5f;
  Ref<GameObject> target;
  Ref<Holder> peer;
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { gEvents = &events; }
  // Must be cleared here, before the members go. They are destroyed in reverse order, events first
  // and tw second, so a hook that runs while tw is destroyed would otherwise write to a dead
  // vector.
  void TearDown() override { gEvents = nullptr; }
  TestWorld tw;
  std::vector<std::string> events;
};

// A system added from inside a running one waits in a separate list until the phase's systems are
// done. The Late one still runs in this same frame because its phase comes later.
TEST_F(WorldTest, FrameSystemAddedByARunningSystemWaitsAndTheRunningOneSurvives) {
  // Many additions would reallocate the list under the running system if they went straight in.
  tw.world().AddFrameSystem(FramePhase::Early, [this] {
    Record("adder");
    // The first call sees size 1, its own "adder", and goes on. A later call would see more and
    // return, so the additions happen once.
    if (events.size() > 1) return;
    for (int i = 0; i < 64; ++i) tw.world().AddFrameSystem(FramePhase::Early, [] {});
    tw.world().AddFrameSystem(FramePhase::Late, [] { Record("added.late"); });
    // Added and removed within the same call, so removal has to reach systems that are still
    // waiting; "removed" must not show up in the events.
    int early = tw.world().AddFrameSystem(FramePhase::Early, [] { Record("removed"); });
    tw.world().RemoveFrameSystem(early);
    Record("adder.done");
  });
  tw.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"adder", "adder.done", "added.late"}));
  EXPECT_NE(tw.world().epoch(), 0u);
  uint64_t before = tw.world().epoch();
  // Reset gives the world a new epoch, which is how code that installs its systems lazily knows to
  // install them again.
  World::Reset();
  EXPECT_NE(tw.world().epoch(), before);
}

// Two frames pin down the whole phase order. The first covers Start, the post and the routine's
// resume; the second shows that those don't repeat and that a destroy comes after LateUpdate.
TEST_F(WorldTest, FrameOrderFollowsTheEnginePhases) {
  tw.world().AddFrameSystem(FramePhase::Early, [] { Record("early"); });
  tw.world().AddFrameSystem(FramePhase::Late, [] { Record("late"); });
  tw.world().Post([] { Record("posted"); });
  auto* a = GameObject::Create("a")->AddComponent<Recorder>();
  // The lambda must stay free of captures: the closure is a temporary that is gone when the
  // routine resumes in a later frame, so captured values would be read after their lifetime.
  a->StartCoroutine([]() -> Routine {
    Record("routine.first");
    co_yield nullptr;
    Record("routine.resumed");
  }());
  // All three happen before any frame: AddComponent runs Awake and OnEnable at once, and
  // StartCoroutine runs the body up to its first co_yield.
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "routine.first"}));
  events.clear();
  Time::SetFixedDeltaTime(0.02f);
  tw.Step(1, 0.025);  // one fixed step fits into 25 ms
  EXPECT_EQ(events, (std::vector<std::string>{"early", "a.Start", "a.FixedUpdate", "a.Update", "posted",
                                              "routine.resumed", "late", "a.LateUpdate"}));
  events.clear();
  // Only queued here, so the object still gets its FixedUpdate, Update and LateUpdate in the
  // coming frame before OnDisable and OnDestroy.
  Destroy(a->gameObject());
  tw.Step(1, 0.015);  // 40 ms of game time: the second fixed step is due
  EXPECT_EQ(events, (std::vector<std::string>{"early", "a.FixedUpdate", "a.Update", "late", "a.LateUpdate",
                                              "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(WorldTest, ComponentAddedDuringAFrameUpdatesFromTheNextFrame) {
  // A long fixed step keeps FixedUpdate out of the expected lists.
  Time::SetFixedDeltaTime(1.0f);
  GameObject::Create("spawner")->AddComponent<Spawner>();
  tw.Step();
  // The object is created during Update, after this frame's Start phase. It gets no LateUpdate
  // either, although that phase is still to come.
  EXPECT_EQ(events, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  events.clear();
  tw.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(WorldTest, DestroyIsDeferredAndHandlesKeepTheirIdentity) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  auto* recorder = child->AddComponent<Recorder>();
  Ref<GameObject> parentRef(parent);
  Ref<Recorder> recorderRef(recorder);
  // Taken while the object lives, to check later that two handles to the same destroyed object
  // still compare equal.
  Ref<GameObject> copy = parentRef;

  Destroy(parent);
  EXPECT_TRUE(parentRef) << "alive until the end of the frame";
  tw.Step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(recorderRef) << "children and their components go with the parent";
  EXPECT_EQ(parentRef.Get(), nullptr);
  EXPECT_TRUE(parentRef == copy) << "a destroyed handle keeps its identity";
  // A new object of the same name is a different identity, even if it were to take over the freed
  // slot; the slot's generation tells them apart.
  EXPECT_FALSE(parentRef == Ref<GameObject>(GameObject::Create("parent")));
  EXPECT_TRUE(parentRef == nullptr);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  // Destroying the parent reaches the child's component exactly once.
  EXPECT_EQ(std::count(events.begin(), events.end(), "child.OnDestroy"), 1);
}

TEST_F(WorldTest, DestroyImmediateAndComponentDestroy) {
  GameObject* g = GameObject::Create("g");
  auto* recorder = g->AddComponent<Recorder>();
  Ref<Recorder> ref(recorder);
  // Refused with a log entry and no exception; the object and its transform stay usable.
  Destroy(g->transform());
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "Destroying the transform component is not permitted"));
  Destroy(recorder);
  tw.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(g->transform(), nullptr);
  Ref<GameObject> gRef(g);
  // Takes effect within the call, so the handle is empty without another Step.
  DestroyImmediate(g);
  EXPECT_FALSE(gRef);
}

// Checks at 0.4 s and 0.6 s around a delay of 0.5 s, staying clear of the exact limit where summed
// steps of 0.1 could round either way.
TEST_F(WorldTest, DelayedDestroyWaitsForGameTime) {
  Ref<GameObject> g(GameObject::Create("g"));
  Destroy(g.Get(), 0.5f);
  tw.StepSeconds(0.4, 0.1);
  EXPECT_TRUE(g);
  tw.StepSeconds(0.2, 0.1);
  EXPECT_FALSE(g);
}

TEST_F(WorldTest, DeactivationAndEnableSwitch) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  child->transform()->SetParent(parent->transform());
  auto* r = child->AddComponent<Recorder>();
  events.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own switch stays on; only the parent's state makes it inactive in the hierarchy.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(r->isActiveAndEnabled());
  tw.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable"})) << "no Start or Update while inactive";
  events.clear();
  parent->SetActive(true);
  r->SetEnabled(false);
  r->SetEnabled(true);
  // Awake is not repeated on reactivation, and Start is absent because no frame has run since the
  // parent came back.
  EXPECT_EQ(events, (std::vector<std::string>{"c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

// Adding a component to an inactive object runs no hook; the first activation then delivers Awake
// before OnEnable.
TEST_F(WorldTest, ComponentOnInactiveObjectAwakesOnFirstActivation) {
  GameObject* g = GameObject::Create("g");
  g->SetActive(false);
  g->AddComponent<Recorder>();
  EXPECT_TRUE(events.empty());
  g->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"g.Awake", "g.OnEnable"}));
}

TEST_F(WorldTest, PauseGoesToEnabledComponents) {
  GameObject::Create("on")->AddComponent<Recorder>();
  GameObject::Create("off")->AddComponent<Recorder>()->SetEnabled(false);
  // Drops the set-up hooks, including the OnDisable of "off", so that only the pause messages are
  // compared.
  events.clear();
  tw.world().SendApplicationPause(true);
  tw.world().SendApplicationPause(false);
  EXPECT_EQ(events, (std::vector<std::string>{"on.Pause", "on.Resume"}));
}

TEST_F(WorldTest, FindsWalkPathsAndSkipInactiveObjects) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid");
  GameObject* leaf = GameObject::Create("Leaf");
  mid->transform()->SetParent(root->transform());
  leaf->transform()->SetParent(mid->transform());
  leaf->AddComponent<Holder>();

  EXPECT_EQ(GameObject::Find("Leaf"), leaf);
  EXPECT_EQ(GameObject::Find("Mid/Leaf"), leaf);
  EXPECT_EQ(GameObject::Find("/Root/Mid/Leaf"), leaf);
  EXPECT_EQ(GameObject::Find("/Mid/Leaf"), nullptr) << "a leading slash anchors at a root";
  EXPECT_EQ(FindObjectOfType<Holder>(), leaf->GetComponent<Holder>());

  // Leaf's own switch stays on, but an inactive ancestor is enough to hide it from the finds that
  // skip inactive objects.
  mid->SetActive(false);
  EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
  EXPECT_EQ(FindObjectOfType<Holder>(), nullptr);
  EXPECT_NE(FindObjectOfType<Holder>(true), nullptr);
  EXPECT_EQ(root->transform()->Find("Mid/Leaf"), leaf->transform())
      << "Transform.Find walks inactive children";
  EXPECT_EQ(root->transform()->Find("Leaf"), nullptr) << "paths are relative to direct children";
  EXPECT_EQ(root->GetComponentInChildren<Holder>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Holder>(true), nullptr);
  // The search starts at the object itself, so it returns Leaf's own transform and not Mid's.
  EXPECT_EQ(leaf->GetComponentInParent<Transform>(true), leaf->transform());
}

TEST_F(WorldTest, GetComponentByRegisteredName) {
  tw.registry().Register<Holder>("Test.Holder").Field("count", &Holder::count);
  GameObject* g = GameObject::Create("g");
  Component* added = g->AddComponent("Test.Holder");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(g->GetComponent("Test.Holder"), added);
  EXPECT_EQ(g->GetComponent("Engine.Transform"), g->transform());
  EXPECT_EQ(FindObjectOfType("Test.Holder"), added);
  // An unknown type name gives nullptr and an error in the log, unlike the finds by name, which
  // stay silent.
  EXPECT_EQ(g->AddComponent("Test.Missing"), nullptr);
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "Test.Missing"));
  const FieldInfo* field = added->type().FindField("count");
  ASSERT_NE(field, nullptr);
  field->set(*added, 7);
  EXPECT_EQ(field->get(*added), 7);
  // A value of the wrong kind is rejected with an exception, not converted.
  EXPECT_THROW(field->set(*added, "seven"), FormatError);
}

TEST_F(WorldTest, SetParentKeepsWorldPlacementOrLocalValues) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* a = GameObject::Create("a");
  a->transform()->SetPosition({1, 2, 3});
  // By default the world placement is kept, so the local values must change: with the parent at x
  // = 10, turned 90 degrees and scaled by 2, world (1, 2, 3) becomes local (-1.5, 1, -4.5) with
  // scale 0.5.
  a->transform()->SetParent(parent->transform());
  EXPECT_TRUE(a->transform()->position() == Vector3(1, 2, 3));
  EXPECT_TRUE(a->transform()->lossyScale() == Vector3(1, 1, 1));
  EXPECT_TRUE(a->transform()->rotation() == Quaternion::identity);

  GameObject* b = GameObject::Create("b");
  b->transform()->SetPosition({1, 0, 0});
  // With false the local values stay as they are and the world placement follows from the parent.
  b->transform()->SetParent(parent->transform(), false);
  EXPECT_TRUE(b->transform()->localPosition() == Vector3(1, 0, 0));
  // Rotated 90 degrees about y, scaled by 2: local +x lands at world -z.
  EXPECT_TRUE(b->transform()->position() == Vector3(10, 0, -2));
  EXPECT_TRUE(parent->transform()->InverseTransformPoint(Vector3(10, 0, -2)) == Vector3(1, 0, 0));
  EXPECT_TRUE(b->transform()->forward() == Vector3(1, 0, 0));

  EXPECT_EQ(parent->transform()->childCount(), 2);
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
  b->transform()->SetSiblingIndex(0);
  EXPECT_EQ(parent->transform()->GetChild(0), b->transform());
  EXPECT_THROW(parent->transform()->GetChild(2), ArgumentError);
  // b is already a child of parent, so this would close a cycle in the hierarchy.
  EXPECT_THROW(parent->transform()->SetParent(b->transform()), ArgumentError);
  EXPECT_EQ(b->transform()->root(), parent->transform());
}

TEST_F(WorldTest, LookAtTurnsForwardToTheTarget) {
  GameObject* g = GameObject::Create("g");
  g->transform()->SetPosition({1, 0, 1});
  // The target lies at offset (0, 0, -5), straight behind the default forward of +z, which gives a
  // half turn about y.
  g->transform()->LookAt(Vector3(1, 0, -4));
  EXPECT_TRUE(g->transform()->forward() == Vector3(0, 0, -1));
  EXPECT_TRUE(g->transform()->eulerAngles() == Vector3(0, 180, 0));
}

TEST_F(WorldTest, InstantiateCopiesTheTreeAndMapsInnerReferences) {
  tw.registry()
      .Register<Holder>("Test.Holder")
      .Field("count", &Holder::count)
      .Field("speed", &Holder::speed)
      .Field("target", &Holder::target)
      .Field("peer", &Holder::peer);
  GameObject* outside = GameObject::Create("outside");
  GameObject* root = GameObject::Create("car");
  GameObject* wheel = GameObject::Create("wheel");
  wheel->transform()->SetParent(root->transform());
  wheel->transform()->SetLocalPosition({0, 0, 1});
  wheel->SetActive(false);
  root->SetLayer(5);
  root->SetTag("Vehicle");
  auto* h = root->AddComponent<Holder>();
  h->count = 3;
  // Differs from the default of 1.5, so a copy that was merely default-constructed would fail the
  // check below.
  h->speed = 2.5f;
  h->target = wheel;
  auto* wheelHolder = wheel->AddComponent<Holder>();
  wheelHolder->target = outside;
  // Points up the tree, from the child to the root's component, so the mapping has to work in both
  // directions.
  wheelHolder->peer = h;
  root->transform()->SetPosition({5, 0, 0});

  // Passing a component clones its object's whole tree and returns the matching component of the
  // copy.
  Holder* copyHolder = Instantiate(h);
  GameObject* copy = copyHolder->gameObject();
  EXPECT_EQ(copy->name(), "car(Clone)");
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_EQ(copy->tag(), "Vehicle");
  EXPECT_TRUE(copy->transform()->position() == Vector3(5, 0, 0));
  EXPECT_EQ(copyHolder->count, 3);
  EXPECT_EQ(copyHolder->speed, 2.5f);
  Transform* copyWheel = copy->transform()->Find("wheel");
  ASSERT_NE(copyWheel, nullptr);
  // Only the root of the copy gets the "(Clone)" suffix; children keep their names, so paths still
  // find them.
  EXPECT_EQ(copyWheel->gameObject()->name(), "wheel");
  EXPECT_FALSE(copyWheel->gameObject()->activeSelf());
  EXPECT_TRUE(copyWheel->localPosition() == Vector3(0, 0, 1));
  EXPECT_EQ(copyHolder->target.Get(), copyWheel->gameObject()) << "inner references point into the copy";
  auto* copyWheelHolder = copyWheel->GetComponent<Holder>();
  ASSERT_NE(copyWheelHolder, nullptr);
  EXPECT_EQ(copyWheelHolder->target.Get(), outside) << "outer references stay";
  EXPECT_EQ(copyWheelHolder->peer.Get(), copyHolder);

  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({0, 10, 0});
  // worldPositionStays defaults to false here, so the original's (5, 0, 0) becomes the local
  // position under the parent.
  GameObject* local = Instantiate(root, parent->transform());
  EXPECT_TRUE(local->transform()->localPosition() == Vector3(5, 0, 0));
  GameObject* placed = Instantiate(root, Vector3(1, 1, 1), Quaternion::identity);
  EXPECT_TRUE(placed->transform()->position() == Vector3(1, 1, 1));
}

TEST_F(WorldTest, HookThatThrowsIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Update() override { throw ArgumentError("bad thing"); }
  };
  // Created before the Recorder on purpose: Update runs in creation order, so "r.Update" proves
  // that the loop went on past the exception.
  GameObject::Create("t")->AddComponent<Thrower>();
  GameObject::Create("r")->AddComponent<Recorder>();
  tw.Step();
  EXPECT_TRUE(tw.log().Contains(LogType::Exception, "bad thing"));
  EXPECT_NE(std::find(events.begin(), events.end(), "r.Update"), events.end());
}

TEST_F(WorldTest, TimeScaleStretchesGameTimeOnly) {
  Time::SetTimeScale(2.0f);
  // Ten frames of 0.1 s at scale 2 give 10 * 0.2 = 2 s of game time, while unscaled time and
  // realtime reach 1 s. Neither delta reaches the default maximum of a third of a second.
  tw.Step(10, 0.1);
  EXPECT_NEAR(Time::time(), 2.0f, 1e-5);
  EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-5);
  EXPECT_NEAR(Time::deltaTime(), 0.2f, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f, 1e-5);
  EXPECT_EQ(Time::frameCount(), 10);
  EXPECT_THROW(Time::SetTimeScale(-1.0f), ArgumentError);
}

}  // namespace
}  // namespace Engine
