// ActorNodeComponent: named attachment points of a character (ActorRoot: a key and a
// transform), set in its object template; GetActorNode looks them up by key.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

struct ActorRoot {
  std::string Key;
  Engine::Ref<Engine::Transform> Root;
};

class ActorNodeComponent final : public Engine::Component {
 public:
  ActorNodeComponent() = default;
  std::vector<ActorRoot> Roots;
};

// Marks text fields that hold a behaviour type for the editor; nothing at run time.
struct BehaviorTypeAttribute {};
