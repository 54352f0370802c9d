// Trigger contacts of the headless 3D physics. Right after the fixed steps of each frame, every
// pair of overlapping colliders where one is a trigger and at least one has a rigidbody (on its
// object or a parent) is compared with the pairs of the frame before: a new pair sends
// OnTriggerEnter, a pair that ended sends OnTriggerExit, each once, to the components of both
// objects that derive from TriggerReceiver (each gets the other collider). Only enabled
// colliders on active objects touch; a pair whose collider was destroyed ends without a call.
#pragma once

#include <cstddef>

namespace Engine {

class Collider;

// Mixed into a component that wants its object's trigger contacts.
class TriggerReceiver {
 public:
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}

 protected:
  ~TriggerReceiver() = default;
};

class TriggerContacts {
 public:
  // Installs the per-frame check in the current world (once per world epoch); colliders do
  // this when they are created.
  static void Install();
  // One comparison of the current overlaps with the last ones, sending the calls.
  static void Step();
  // Pairs touching after the last step.
  static size_t pairCount();
  // True when the shapes of the two colliders overlap (touching counts).
  static bool Overlap(const Collider& a, const Collider& b);
};

}  // namespace Engine
