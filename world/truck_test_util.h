// Builders of truck and road trees for the world tests and the trucks benchmark: a truck root
// carrying its follower, a cab "车头" with the lamp path, a trailer "车身" behind the cab, and
// straight waypoint paths.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/renderer.h"
#include "platform/waypoints/path_follower.h"
#include "platform/waypoints/waypoint_path.h"
#include "world/truck_control.h"

namespace GameLogic::TruckTest {

inline Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name,
                                 Engine::Vector3 localPosition = {}) {
  Engine::GameObject* g = Engine::GameObject::Create(name);
  g->transform()->SetParent(parent->transform(), false);
  g->transform()->SetLocalPosition(localPosition);
  return g;
}

struct TruckParts {
  bool cab = true;
  bool trailer = true;
  bool follower = true;
  bool lamp = true;
  float space = 4.0f;
};

// A truck at position, facing +z, its trailer `space` behind the cab; the TruckControl is
// added last, as a template's would be woken after its children exist.
inline TruckControl* MakeTruck(const std::string& name, Engine::Vector3 position, TruckParts parts = {}) {
  Engine::GameObject* root = Engine::GameObject::Create(name);
  root->transform()->SetPosition(position);
  if (parts.follower) root->AddComponent<Engine::PathFollower>();
  if (parts.cab) {
    Engine::GameObject* cab = Child(root, "车头");
    if (parts.lamp) {
      Engine::GameObject* light = Child(Child(Child(cab, "车头Model"), "车灯"), "Light");
      light->AddComponent<Engine::MeshRenderer>();
    }
  }
  if (parts.trailer) Child(root, "车身", {0.0f, 0.0f, -parts.space});
  return root->AddComponent<TruckControl>();
}

inline Engine::WaypointPath* MakePath(const std::string& name, std::initializer_list<Engine::Vector3> points,
                                      Engine::Transform* parent = nullptr) {
  Engine::GameObject* g = Engine::GameObject::Create(name);
  if (parent) g->transform()->SetParent(parent, false);
  auto* path = g->AddComponent<Engine::WaypointPath>();
  int i = 0;
  for (const Engine::Vector3& p : points) {
    Engine::GameObject* w = Engine::GameObject::Create("Waypoint " + std::to_string(i++));
    w->transform()->SetParent(g->transform(), false);
    w->transform()->SetPosition(p);
  }
  return path;
}

}  // namespace GameLogic::TruckTest
