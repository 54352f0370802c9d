/*
 * Finds the collider pairs that touch in the physics phase of a frame and tells both objects what
 * began or ended. Install hooks Step into the current world; Step builds the new pair list,
 * compares it with the last one, stores it and then calls Send for the differences. The lists live
 * in one static State shared by successive worlds, and the world's epoch tells when they belong to
 * an old one.
 */
#include "platform/physics/trigger_contacts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace Engine {

namespace {

// Equality depends on the roles. If the leading one of two triggers stops being a trigger, the
// pair turns round and counts as one ended and one started.
struct Pair {
  Ref<Collider> trigger;
  Ref<Collider> other;
  bool operator==(const Pair& p) const { return trigger == p.trigger && other == p.other; }
};

// The vectors outlive a step so that their memory is reused. Entries of bodies and touching go by
// the index in AllColliders.
struct State {
  uint64_t epoch = 0;
  std::vector<Pair> pairs;
  std::vector<Pair> scratch;
  std::vector<Rigidbody*> bodies;
  std::vector<char> touching;
};

State& Contacts() {
  static State state;
  return state;
}

bool Touches(const Collider* c) {
  return c->alive() && c->isActiveAndEnabled();
}

void Send(const Ref<Collider>& to, const Ref<Collider>& other, bool enter) {
  Collider* self = to.Get();
  // A side that is gone ends the call here, so a destroyed collider causes no exit.
  if (!self || !other.Get()) return;
  // Over a snapshot of handles: a receiver may add or destroy components.
  std::vector<Ref<Component>> receivers;
  for (Component* c : self->gameObject()->GetComponents<Component>()) {
    if (dynamic_cast<TriggerReceiver*>(c)) receivers.emplace_back(c);
  }
  for (const Ref<Component>& ref : receivers) {
    // Looked up again for each receiver, since the one before may have destroyed this component or
    // the other collider.
    Component* c = ref.Get();
    Collider* o = other.Get();
    if (!c || !c->alive() || !o) continue;
    auto* receiver = dynamic_cast<TriggerReceiver*>(c);
    try {
      if (enter) {
        receiver->OnTriggerEnter(o);
      } else {
        receiver->OnTriggerExit(o);
      }
    } catch (const std::exception& e) {
      Log::Exception(e.what(), std::string(enter ? "OnTriggerEnter" : "OnTriggerExit") + " (object \"" +
                                   self->gameObject()->name() + "\")");
    }
  }
}

}  // namespace

void TriggerContacts::Install() {
  World& world = World::Current();
  State& state = Contacts();
  // Without this check each new collider would add another Step to the frame.
  if (state.epoch == world.epoch()) return;
  state.epoch = world.epoch();
  // Pairs of the former world must not send exits in the new one.
  state.pairs.clear();
  world.AddFrameSystem(FramePhase::Physics, [] { Step(); });
}

size_t TriggerContacts::pairCount() {
  return Contacts().pairs.size();
}

bool TriggerContacts::Overlap(const Collider& a, const Collider& b) {
  const auto* sa = dynamic_cast<const SphereCollider*>(&a);
  const auto* sb = dynamic_cast<const SphereCollider*>(&b);
  if (sa && sb) return sa->OverlapsSphere(sb->WorldCenter(), sb->WorldRadius());
  if (sa) return b.OverlapsSphere(sa->WorldCenter(), sa->WorldRadius());
  if (sb) return a.OverlapsSphere(sb->WorldCenter(), sb->WorldRadius());
  // Neither is a sphere: their bounds overlap when, on each axis, the centres are no farther apart
  // than the half sizes added. Unit boxes 0.9 apart touch (0.9 <= 1); at 1.2 they do not.
  Bounds ba = a.bounds();
  Bounds bb = b.bounds();
  Vector3 d = ba.center - bb.center;
  Vector3 e = ba.extents + bb.extents;
  return std::fabs(d.x) <= e.x && std::fabs(d.y) <= e.y && std::fabs(d.z) <= e.z;
}

void TriggerContacts::Step() {
  State& state = Contacts();
  std::vector<Pair>& now = state.scratch;
  now.clear();
  const std::vector<Collider*>& all = AllColliders();
  // Each collider's standing once per step, not once per pair it is part of.
  std::vector<Rigidbody*>& bodies = state.bodies;
  std::vector<char>& touching = state.touching;
  bodies.resize(all.size());
  touching.resize(all.size());
  bool anyTrigger = false;
  for (size_t i = 0; i < all.size(); ++i) {
    touching[i] = Touches(all[i]);
    bodies[i] = touching[i] ? all[i]->attachedRigidbody() : nullptr;
    anyTrigger = anyTrigger || (touching[i] && all[i]->isTrigger);
  }
  // With no active trigger the pair loop is skipped, but the comparison below still runs and ends
  // the old pairs.
  for (size_t i = 0; anyTrigger && i < all.size(); ++i) {
    Collider* a = all[i];
    if (!a->isTrigger || !touching[i]) continue;
    Rigidbody* bodyA = bodies[i];
    for (size_t j = 0; j < all.size(); ++j) {
      Collider* b = all[j];
      if (j == i || !touching[j]) continue;
      // Two triggers make one pair, led by the earlier one.
      if (b->isTrigger && j < i) continue;
      Rigidbody* bodyB = bodies[j];
      if (!bodyA && !bodyB) continue;
      if (bodyA && bodyA == bodyB) continue;  // parts of one body
      if (Overlap(*a, *b)) now.push_back({Ref<Collider>(a), Ref<Collider>(b)});
    }
  }
  std::vector<Pair> ended;
  for (const Pair& p : state.pairs) {
    if (std::find(now.begin(), now.end(), p) == now.end()) ended.push_back(p);
  }
  std::vector<Pair> started;
  for (const Pair& p : now) {
    if (std::find(state.pairs.begin(), state.pairs.end(), p) == state.pairs.end()) started.push_back(p);
  }
  // Stored before the calls go out, so a receiver that reads pairCount sees the new state. Exits
  // are sent before enters.
  state.pairs.swap(now);
  for (const Pair& p : ended) {
    Send(p.trigger, p.other, false);
    Send(p.other, p.trigger, false);
  }
  for (const Pair& p : started) {
    Send(p.trigger, p.other, true);
    Send(p.other, p.trigger, true);
  }
}

}  // namespace Engine
