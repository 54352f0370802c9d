// The world's private state, shared by the engine's own .cpp files (objects, scenes, routines,
// the frame loop). Nothing outside platform/engine includes it.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/world.h"

namespace Engine {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 0;
  std::unique_ptr<GameObject> owned;  // game objects are owned by their slot
};

struct SceneData {
  int handle = 0;
  std::string name;
  std::string path;
  int buildIndex = -1;
  std::vector<GameObject*> roots;
};

struct RoutineEntry {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle handle;
  bool dead = false;
  bool running = false;
};

struct FrameSystem {
  int id = 0;
  FramePhase phase = FramePhase::Early;
  std::function<void()> run;
  bool removed = false;
};

struct PendingDestroy {
  Ref<Object> target;
  double at = 0.0;
};

struct PendingSceneLoad {
  bool fromJson = false;
  std::string name;
  std::string path;
  int buildIndex = -1;
  nlohmann::json json;
  LoadSceneMode mode = LoadSceneMode::Single;
};

struct TimeState {
  double time = 0.0;
  double unscaledTime = 0.0;
  double realtime = 0.0;
  double fixedTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  bool inFixedStep = false;
  double lastClock = 0.0;
};

struct World::Impl {
  // Object table.
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  size_t liveObjects = 0;
  size_t liveComponents = 0;

  // Components in creation order, and the ones each per-frame hook visits.
  uint64_t componentSeq = 0;
  std::vector<Component*> allComponents;
  std::vector<Component*> updateList;
  std::vector<Component*> fixedList;
  std::vector<Component*> lateList;
  std::vector<Component*> pendingStart;
  std::vector<Component*> startScratch;
  // Destroyed objects wait here until the end of the frame, so that a pointer held by a
  // running callback stays valid.
  std::vector<std::unique_ptr<Object>> graveyard;
  std::vector<std::unique_ptr<Component>> componentGraveyard;

  // Scenes.
  std::vector<SceneData> scenes;  // loaded scenes, in load order
  SceneData survivors;            // objects kept across scene loads
  int activeScene = 0;
  int nextSceneHandle = 1;
  std::vector<PendingSceneLoad> pendingLoads;
  std::vector<std::pair<int, SceneManager::LoadedHandler>> loadedHandlers;
  std::vector<std::pair<int, SceneManager::UnloadedHandler>> unloadedHandlers;
  int nextHandlerId = 1;

  // Routines.
  std::vector<RoutineEntry> routines;
  uint64_t nextRoutineId = 1;
  std::vector<Component*> routineOwners;  // owner of the routine running now (nested starts)
  bool routinesDirty = false;

  // Frame systems and main-thread posts.
  std::vector<FrameSystem> systems;
  // Systems added while the systems run wait here, so the running one is never moved.
  std::vector<FrameSystem> addedSystems;
  bool runningSystems = false;
  int nextSystemId = 1;
  uint64_t epoch = 0;
  std::mutex postMutex;
  std::vector<std::function<void()>> posts;
  std::vector<std::function<void()>> postScratch;

  std::vector<PendingDestroy> pendingDestroys;
  std::vector<PendingDestroy> destroyScratch;

  TimeState time;
  ManualClock ownClock;
  Clock* clock = nullptr;
  bool inFrame = false;
  bool tearingDown = false;

  Impl();

  // Object table.
  void Register(Object* object);
  void Release(Object* object);

  // Scenes.
  SceneData* FindScene(int handle);
  SceneData& ActiveSceneData();
  SceneData& NewScene(std::string name, std::string path, int buildIndex);
  void AddRoot(GameObject* object, int sceneHandle);
  void RemoveRoot(GameObject* object);
  void SetSceneOfTree(GameObject* object, int sceneHandle);

  // Lifecycle.
  void OnAttached(Component* component);
  void ActivateTree(GameObject* object);
  void DeactivateTree(GameObject* object);
  void RefreshHierarchyState(GameObject* object);
  void EnableComponent(Component* component);
  void DisableComponent(Component* component);
  void DestroyNow(Object* object);
  void DestroyGameObjectNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void FreeGraveyard();
  void QueueDestroy(Object* object, float delay);
  void MoveToSurvivors(GameObject* root);

  // Routines.
  uint64_t StartRoutine(Component* owner, Routine routine);
  void EndRoutine(RoutineEntry& entry);
  void StopRoutinesOf(Component* owner);
  RoutineEntry* FindRoutine(uint64_t id);
  bool Resume(size_t index);
  void RunRoutines();
  void CompactRoutines();

  // Frame phases.
  void RunSystems(FramePhase phase);
  void RunStarts();
  void RunFixedSteps();
  void RunHook(std::vector<Component*>& list, void (Component::*hook)(), const char* hookName);
  void RunPosts();
  void RunDeferredDestroys();
  void RunPendingLoads();

  // Raw access for the loader and Instantiate: no callbacks run.
  static GameObject* CreateUnplaced(std::string name);
  static void SetActiveSelfRaw(GameObject* object, bool active) { object->activeSelf_ = active; }
  static void SetEnabledRaw(Component* component, bool enabled) { component->enabled_ = enabled; }
  static void AttachRaw(GameObject* object, std::unique_ptr<Component> component, const ComponentType& type) {
    object->Attach(std::move(component), type);
  }

  // Scene loading (scene_loader.cpp).
  void LoadNow(PendingSceneLoad load);
  void UnloadNow(int sceneHandle);
  void RaiseLoaded(Scene scene, LoadSceneMode mode);
};

// Logs what a hook threw, naming the component and the hook; the frame goes on.
void LogCallbackError(const Component* component, const char* hookName, std::exception_ptr error);
template <class F>
void Guarded(const Component* component, const char* hookName, F&& call) {
  try {
    call();
  } catch (...) {
    LogCallbackError(component, hookName, std::current_exception());
  }
}

// Builds objects from scene-format JSON (scene_loader.cpp). Fields are set and references
// resolved before any callback runs; the caller activates the roots.
std::vector<GameObject*> BuildObjects(const nlohmann::json& objects, int sceneHandle, Transform* parent,
                                      const std::string& origin);

}  // namespace Engine
