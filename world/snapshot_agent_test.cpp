/*
 * Checks the snapshot log in two ways: a journal-writing fake shows which calls are made and in
 * what order, and the real snapshot kinds show the scene state after playback. The fixture gives
 * each test its own world, log and journal. Stepping the world completes destruction and moves the
 * path follower, so checks on either come after a Step.
 */
#include "world/snapshot_agent.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/waypoints/path_follower.h"
#include "platform/waypoints/waypoint_path.h"
#include "world/snapshots.h"

namespace GameLogic {
namespace {

using Engine::GameObject;
using Engine::Vector3;

// Writes "<label>:record" and "<label>:revert" to a shared journal.
class JournalSnapshot : public SnapshotBase {
 public:
  // The journal is held by reference, so all the fakes of a test write to one list and their
  // relative order can be compared. It has to be alive whenever Record or Revert is called.
  JournalSnapshot(std::vector<std::string>& journal, std::string label, GameLogic::ESnapType kind)
      : journal_(journal), label_(std::move(label)), kind_(kind) {}
  GameLogic::ESnapType ESnapType() const override { return kind_; }
  void Revert() override {
    // Written before the throw, so a failing revert still shows up in the journal.
    journal_.push_back(label_ + ":revert");
    if (throwOnRevert) throw std::runtime_error("cannot");
  }
  void Record() override { journal_.push_back(label_ + ":record"); }
  bool throwOnRevert = false;

 private:
  std::vector<std::string>& journal_;
  std::string label_;
  GameLogic::ESnapType kind_;
};

class SnapshotAgentTest : public ::testing::Test {
 protected:
  std::shared_ptr<JournalSnapshot> Journal(const std::string& label, ESnapType kind) {
    return std::make_shared<JournalSnapshot>(journal_, label, kind);
  }
  Engine::TestWorld world_;
  SnapshotAgent agent_;
  std::vector<std::string> journal_;
};

TEST_F(SnapshotAgentTest, FirstPositionWinsAndPlaybackReturnsThere) {
  GameObject* truck = GameObject::Create("Truck");
  truck->transform()->SetPosition({1, 2, 3});
  agent_.TakeSnapshot(truck, std::make_shared<PositionSnapshot>(truck));
  truck->transform()->SetPosition({4, 5, 6});
  // The truck already holds a Position snapshot, so this one is dropped. Playback therefore goes
  // from (7, 8, 9) straight to (1, 2, 3), not to (4, 5, 6).
  agent_.TakeSnapshot(truck, std::make_shared<PositionSnapshot>(truck));
  truck->transform()->SetPosition({7, 8, 9});
  ASSERT_EQ(agent_.mSnapshotsDic().size(), 1u);
  EXPECT_EQ(agent_.mSnapshotsDic()[0].snapshots.size(), 1u);
  agent_.RevertSnapshot();
  EXPECT_EQ(truck->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(SnapshotAgentTest, DroppedSnapshotsAreNeverRecorded) {
  GameObject* go = GameObject::Create("Go");
  agent_.TakeSnapshot(go, Journal("first", ESnapType::Position));
  agent_.TakeSnapshot(go, Journal("second", ESnapType::Position));
  agent_.TakeSnapshot(nullptr, Journal("none", ESnapType::Position));
  // "second" repeats a held kind and "none" has a null key; both are turned away before Record is
  // called, so they leave no line.
  EXPECT_EQ(journal_, (std::vector<std::string>{"first:record"}));
  EXPECT_THROW(agent_.TakeSnapshot(go, nullptr), Engine::ArgumentError);
}

TEST_F(SnapshotAgentTest, DestroyAndActiveShareAKindSoOnlyTheFirstStays) {
  GameObject* made = GameObject::Create("Made");
  Engine::Ref<GameObject> madeRef(made);
  agent_.TakeSnapshot(made, std::make_shared<DestroySnapshot>(made));
  auto active = std::make_shared<ActiveSnapshot>(made);
  // ActiveSnapshot reports the kind Destroy, which the DestroySnapshot above already holds for
  // this key.
  EXPECT_FALSE(agent_.NeedRecord(made, active.get()));
  agent_.TakeSnapshot(made, active);
  ASSERT_EQ(agent_.mSnapshotsDic()[0].snapshots.size(), 1u);
  agent_.RevertSnapshot();
  // The handle is checked after a frame step, when the destruction has been carried out.
  world_.Step();
  EXPECT_FALSE(madeRef);
}

TEST_F(SnapshotAgentTest, ActiveAndPositionBothPlayBackPositionFirst) {
  GameObject* actor = GameObject::Create("Actor");
  actor->transform()->SetPosition({1, 0, 0});
  agent_.TakeSnapshot(actor, std::make_shared<ActiveSnapshot>(actor));
  agent_.TakeSnapshot(actor, std::make_shared<PositionSnapshot>(actor));
  actor->SetActive(false);
  actor->transform()->SetPosition({5, 0, 0});
  // The final state would be the same in either order, so these checks only prove that both
  // snapshots played; the journal below proves the order.
  agent_.RevertSnapshot();
  EXPECT_TRUE(actor->activeSelf());
  EXPECT_EQ(actor->transform()->position(), Vector3(1, 0, 0));

  // The order on a journal: non-Destroy kinds before Destroy, per key in first-recording order.
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  SnapshotAgent log;
  // Recorded first under A yet expected last among A's snapshots, because its kind is Destroy.
  log.TakeSnapshot(a, Journal("A.destroy", ESnapType::Destroy));
  log.TakeSnapshot(b, Journal("B.position", ESnapType::Position));
  log.TakeSnapshot(a, Journal("A.animator", ESnapType::Animator));
  log.TakeSnapshot(a, Journal("A.nav", ESnapType::NavMove));
  // Drops the ":record" lines, leaving only what playback writes.
  journal_.clear();
  log.RevertSnapshot();
  // B.position comes after all of A, although it was recorded before A.animator and A.nav: keys
  // are played one at a time.
  EXPECT_EQ(journal_, (std::vector<std::string>{"A.animator:revert", "A.nav:revert", "A.destroy:revert",
                                                "B.position:revert"}));
}

TEST_F(SnapshotAgentTest, RevertWithoutClearPlaysAgainAndClearEmpties) {
  GameObject* go = GameObject::Create("Go");
  agent_.TakeSnapshot(go, Journal("p", ESnapType::Position));
  journal_.clear();
  agent_.RevertSnapshot();
  agent_.RevertSnapshot();
  EXPECT_EQ(journal_, (std::vector<std::string>{"p:revert", "p:revert"}));
  agent_.ClearSnapshot();
  EXPECT_TRUE(agent_.mSnapshotsDic().empty());
  agent_.RevertSnapshot();
  // Still the two lines from before the clear, so playing an empty log called nothing.
  EXPECT_EQ(journal_.size(), 2u);
  // After a clear the same kind may be recorded again.
  agent_.TakeSnapshot(go, Journal("again", ESnapType::Position));
  EXPECT_EQ(agent_.mSnapshotsDic().size(), 1u);
}

TEST_F(SnapshotAgentTest, KeyAndTargetMayDiffer) {
  GameObject* key = GameObject::Create("Key");
  GameObject* target = GameObject::Create("Target");
  target->transform()->SetPosition({3, 0, 0});
  // The position captured is the target's, but the slot used is the key's. That is why the key can
  // take no further Position snapshot while the target still can.
  agent_.TakeSnapshot(key, std::make_shared<PositionSnapshot>(target));
  EXPECT_FALSE(agent_.NeedRecord(key, std::make_shared<PositionSnapshot>(key).get()));
  EXPECT_TRUE(agent_.NeedRecord(target, std::make_shared<PositionSnapshot>(target).get()));
  target->transform()->SetPosition({0, 0, 0});
  agent_.RevertSnapshot();
  EXPECT_EQ(target->transform()->position(), Vector3(3, 0, 0));
}

TEST_F(SnapshotAgentTest, DestroyedObjectsAreSkippedAndNeverFailPlayback) {
  GameObject* gone = GameObject::Create("Gone");
  GameObject* stays = GameObject::Create("Stays");
  Engine::Ref<GameObject> goneRef(gone), staysRef(stays);
  agent_.TakeSnapshot(gone, std::make_shared<PositionSnapshot>(gone));
  // Gives the destroyed object two snapshots of different kinds, so playback meets a dead target
  // in each pass.
  agent_.TakeSnapshot(gone, std::make_shared<ActiveSnapshot>(gone));
  agent_.TakeSnapshot(stays, std::make_shared<DestroySnapshot>(stays));
  Engine::Destroy(gone);
  world_.Step();
  // Once the frame has freed it, callers only reach the object through its handle.
  EXPECT_FALSE(agent_.NeedRecord(goneRef.Get(), std::make_shared<DestroySnapshot>(goneRef.Get()).get()));
  // The handle now yields null, so this is a valid snapshot under an absent key: it is dropped
  // quietly, whereas a null snapshot would throw.
  agent_.TakeSnapshot(goneRef.Get(), std::make_shared<DestroySnapshot>(goneRef.Get()));
  agent_.RevertSnapshot();
  world_.Step();
  // The object recorded after the dead one is still destroyed, so the dead entry did not stop
  // playback.
  EXPECT_FALSE(staysRef);
  EXPECT_EQ(world_.log().Count(Engine::LogType::Error), 0u);
}

TEST_F(SnapshotAgentTest, PlaybackWalksAFrozenCopyAndGoesOnAfterAFailure) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  // A snapshot whose revert records into the same log.
  class Recorder : public SnapshotBase {
   public:
    Recorder(SnapshotAgent& log, GameObject* other) : log_(log), other_(other) {}
    GameLogic::ESnapType ESnapType() const override { return GameLogic::ESnapType::Position; }
    void Record() override {}
    void Revert() override {
      // Each pass uses a new key object, so every call adds an entry. Fifty additions can make the
      // log's vector reallocate during playback, which a loop over the live vector would not
      // survive.
      for (int i = 0; i < 50; ++i)
        log_.TakeSnapshot(GameObject::Create("x"), std::make_shared<DestroySnapshot>(other_));
    }

   private:
    SnapshotAgent& log_;
    GameObject* other_;
  };
  agent_.TakeSnapshot(a, std::make_shared<Recorder>(agent_, b));
  auto failing = Journal("fails", ESnapType::Animator);
  failing->throwOnRevert = true;
  // Filed under the same key as the Recorder and before b's entry, so the failure falls in the
  // middle of playback.
  agent_.TakeSnapshot(a, failing);
  agent_.TakeSnapshot(b, Journal("b", ESnapType::Position));
  journal_.clear();
  agent_.RevertSnapshot();
  // "b:revert" after the failure shows that playback went on with the next key.
  EXPECT_EQ(journal_, (std::vector<std::string>{"fails:revert", "b:revert"}));
  EXPECT_TRUE(world_.log().Contains(Engine::LogType::Error, "failed to revert"));
  // The keys a and b plus the 50 objects created during playback.
  EXPECT_EQ(agent_.mSnapshotsDic().size(), 52u);
}

TEST_F(SnapshotAgentTest, AnimatorSnapshotRestoresSpeedThenState) {
  GameObject* actor = GameObject::Create("Actor");
  auto* animator = actor->AddComponent<Engine::Animator>();
  animator->states = {"Idle", "Walk"};
  agent_.TakeSnapshot(actor, std::make_shared<AnimatorSnapshot>(animator));
  animator->Play("Walk");
  animator->speed = 2.5f;
  // Forgets the Play("Walk") call above, so the single call counted below is the one made by
  // Revert.
  animator->ClearPlayCalls();
  agent_.RevertSnapshot();
  EXPECT_EQ(animator->speed, 1.0f);
  EXPECT_EQ(animator->CurrentStateName(0), "Idle");
  ASSERT_EQ(animator->playCalls().size(), 1u);
  EXPECT_EQ(animator->playCalls()[0].layer, Engine::Animator::kDefaultLayer);
  // A destroyed animator is left alone.
  Engine::Destroy(animator);
  world_.Step();
  // The entry is still in the log after the first playback, so this reaches
  // AnimatorSnapshot::Revert with a target that is gone.
  agent_.RevertSnapshot();
  EXPECT_EQ(world_.log().Count(Engine::LogType::Error), 0u);
}

TEST_F(SnapshotAgentTest, SplineMoveSnapshotPausesAMovingFollower) {
  GameObject* pathObject = GameObject::Create("Path");
  auto* path = pathObject->AddComponent<Engine::WaypointPath>();
  for (int i = 0; i < 3; ++i) {
    GameObject* point = GameObject::Create("P" + std::to_string(i));
    point->transform()->SetParent(pathObject->transform());
    point->transform()->SetPosition({float(i) * 10.0f, 0, 0});
  }
  GameObject* truck = GameObject::Create("Truck");
  auto* follower = truck->AddComponent<Engine::PathFollower>();
  follower->SetPath(path);
  follower->StartMove();
  ASSERT_TRUE(follower->isMoving());
  // Lets the truck leave its starting point, so that the pause is tested partway along the path.
  world_.Step(5);
  ASSERT_NE(truck->transform()->position(), Vector3(0, 0, 0));
  SplineMoveSnapshot snapshot(follower);
  EXPECT_EQ(snapshot.ESnapType(), ESnapType::SplineMove);
  agent_.TakeSnapshot(truck, std::make_shared<SplineMoveSnapshot>(follower));
  agent_.RevertSnapshot();
  EXPECT_TRUE(follower->isPaused());
  Vector3 held = truck->transform()->position();
  // Thirty more frames would carry a moving follower onward, so an unchanged position shows that
  // the pause holds.
  world_.Step(30);
  EXPECT_EQ(truck->transform()->position(), held);  // pause time 0 waits for a resume
}

}  // namespace
}  // namespace GameLogic
