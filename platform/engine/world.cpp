/*
 * Runs the object world: it hands out object slots, drives each frame in a fixed order of phases
 * and carries components through Awake, OnEnable, Start, OnDisable and OnDestroy. Destruction has
 * two stages: objects are marked destroyed and lose their slot at once, but their memory waits in
 * a graveyard until FreeGraveyard has purged the lists that point to them. Callbacks may add,
 * disable or destroy objects at almost any point, which is why loops here index instead of
 * iterating, recheck flags after each call and swap queues out before running them. Exceptions
 * from callbacks are logged, so one failing component does not stop the frame.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/world_internal.h"

namespace Engine {

namespace {

std::atomic<int64_t> gNextInstanceId{1};
// Generations are unique for the process, so a handle of a reset world never resolves again.
std::atomic<uint32_t> gNextGeneration{1};

// Never destroyed: objects still alive at exit would otherwise reach a dead world.
World* CurrentWorld() {
  static World* world = new World();
  return world;
}

// Reads the objects' flags, so it has to run before their memory is freed.
template <class T>
void EraseDestroyed(std::vector<T*>& list) {
  std::erase_if(list, [](const T* c) { return !c->alive(); });
}

}  // namespace

// --- Objects and handles --------------------------------------------------------------------

Object::Object() : instanceId_(gNextInstanceId++) {
  World::Current().impl().Register(this);
}

Object::~Object() {
  auto& impl = World::Current().impl();
  // A slot may have been handed to another object since this one was released, or belong to a
  // newer world, so it is only given up when it still points here.
  if (slot_ < impl.slots.size() && impl.slots[slot_].object == this) impl.Release(this);
}

// Turns a handle back into a pointer. A reused slot carries a new generation, so old handles get
// null instead of the slot's new owner.
Object* ResolveObject(uint32_t slot, uint32_t generation) {
  const auto& slots = World::Current().impl().slots;
  if (slot >= slots.size()) return nullptr;
  const Slot& s = slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

void World::Impl::Register(Object* object) {
  uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  uint32_t generation = gNextGeneration++;
  // Zero marks a free slot, so it is skipped when the counter wraps around.
  if (generation == 0) generation = gNextGeneration++;
  slots[index].object = object;
  slots[index].generation = generation;
  object->slot_ = index;
  object->generation_ = generation;
}

// Handles stop resolving from here on, while the object itself lives on in the graveyard if the
// slot owned it. A second call for the same object does nothing.
void World::Impl::Release(Object* object) {
  Slot& s = slots[object->slot_];
  if (s.object != object) return;
  s.object = nullptr;
  s.generation = 0;
  if (s.owned) {
    graveyard.push_back(std::move(s.owned));
  }
  freeSlots.push_back(object->slot_);
}

// --- World ----------------------------------------------------------------------------------

World::Impl::Impl() {
  // Each state gets its own number, so code that keeps data between calls can tell that the world
  // was reset.
  static uint64_t nextEpoch = 1;
  epoch = nextEpoch++;
  clock = &ownClock;
  NewScene("Untitled", "", -1);
  activeScene = scenes.front().handle;
  // Survivors form a scene of their own outside the scenes list, under the handle -1.
  survivors.name = "DontDestroyOnLoad";
  survivors.handle = -1;
}

World::World() : impl_(std::make_unique<Impl>()) {}

World::~World() = default;

World& World::Current() {
  return *CurrentWorld();
}

namespace {

// Destroys every tree (callbacks run, as at application quit), survivors included, and ends
// every routine.
void DestroyEverything(World::Impl& impl) {
  // Keeps DestroyImmediate calls made by callbacks from freeing the graveyard while the trees are
  // still being walked.
  impl.tearingDown = true;
  // Objects that destruction callbacks create are destroyed in the next rounds.
  for (int guard = 0; guard < 8; ++guard) {
    // The roots are copied because each destruction edits the scene's own list.
    std::vector<GameObject*> roots;
    for (auto& scene : impl.scenes) roots.insert(roots.end(), scene.roots.begin(), scene.roots.end());
    roots.insert(roots.end(), impl.survivors.roots.begin(), impl.survivors.roots.end());
    if (roots.empty()) break;
    for (GameObject* root : roots) {
      // An earlier callback in this round may already have destroyed this root.
      if (root->alive()) impl.DestroyGameObjectNow(root);
    }
  }
  for (auto& entry : impl.routines) {
    if (!entry.dead) impl.EndRoutine(entry);
  }
  impl.FreeGraveyard();
}

}  // namespace

// Keeps the same state in use afterwards, so the flag has to be cleared; Reset throws the state
// away instead.
void World::EndApplication() {
  Impl& state = impl();
  DestroyEverything(state);
  state.tearingDown = false;
}

// The World object itself stays, so references to it remain good, while its state is replaced. A
// clock given to SetClock is dropped in favour of the new state's own manual clock.
void World::Reset() {
  World& world = Current();
  DestroyEverything(world.impl());
  // The old state goes away with a fresh one in place, so destructors see a valid world.
  auto fresh = std::make_unique<Impl>();
  std::swap(world.impl_, fresh);
  fresh.reset();
}

void World::SetClock(Clock* clock) {
  impl_->clock = clock ? clock : &impl_->ownClock;
  // Without this, the difference between the two clocks would count as frame time: moving from a
  // clock at 5 to one at 100 would make the next frame 95 seconds long.
  impl_->time.lastClock = impl_->clock->Now();
}
Clock& World::clock() const {
  return *impl_->clock;
}
ManualClock& World::manualClock() {
  return impl_->ownClock;
}
uint64_t World::epoch() const {
  return impl_->epoch;
}

bool World::inFrame() const {
  return impl_->inFrame;
}

size_t World::objectCount() const {
  size_t n = 0;
  // Components take slots as well but are owned by their game object, so only slots that own their
  // object are counted.
  for (const auto& s : impl_->slots) n += s.owned && s.object ? 1 : 0;
  return n;
}
size_t World::componentCount() const {
  size_t n = 0;
  // Destroyed components stay listed until the graveyard is freed, hence the check.
  for (const Component* c : impl_->allComponents) n += c->alive() ? 1 : 0;
  return n;
}
size_t World::routineCount() const {
  size_t n = 0;
  for (const auto& r : impl_->routines) n += r.dead ? 0 : 1;
  return n;
}

int World::AddFrameSystem(FramePhase phase, std::function<void()> system) {
  int id = impl_->nextSystemId++;
  // Appending to the running list could move the function being executed, so additions made by a
  // system are parked. They join when the phase ends: a Late system added during Early still runs
  // in the same frame.
  auto& list = impl_->runningSystems ? impl_->addedSystems : impl_->systems;
  list.push_back(FrameSystem{id, phase, std::move(system), false});
  return id;
}

void World::RemoveFrameSystem(int id) {
  for (auto& s : impl_->systems) {
    // Only marked during a frame, because RunSystems may be indexing the list; RunFrame erases the
    // marked entries at its end.
    if (s.id == id) s.removed = true;
  }
  std::erase_if(impl_->addedSystems, [id](const FrameSystem& s) { return s.id == id; });
  if (!impl_->inFrame) std::erase_if(impl_->systems, [](const FrameSystem& s) { return s.removed; });
}

void World::Post(std::function<void()> action) {
  std::lock_guard lock(impl_->postMutex);
  impl_->posts.push_back(std::move(action));
}

void PostToMainThread(std::function<void()> action) {
  World::Current().Post(std::move(action));
}

void World::SendApplicationPause(bool paused) {
  auto& list = impl_->allComponents;
  // The count is fixed up front, so components that a callback attaches are not told about this
  // change.
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    if (c->alive() && c->isActiveAndEnabled())
      Guarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

void World::SendApplicationFocus(bool focused) {
  auto& list = impl_->allComponents;
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    if (c->alive() && c->isActiveAndEnabled())
      Guarded(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
  }
}

// Must be given a non-null exception. It is rethrown here only to get at its message; the location
// reads like: at Car.Update (object "Player").
void LogCallbackError(const Component* component, const char* hookName, std::exception_ptr error) {
  std::string where = "at ";
  if (component) {
    where += component->type().name.empty() ? component->type().className : component->type().name;
    where += ".";
  }
  where += hookName;
  if (component && component->gameObject()) where += " (object \"" + component->gameObject()->name() + "\")";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Exception(e.what(), where);
  } catch (...) {
    Log::Exception("unknown exception", where);
  }
}

// --- Frame loop -----------------------------------------------------------------------------

void World::RunFrame() {
  Impl& w = *impl_;
  // Nested frames would reuse the scratch lists that the outer frame is still walking.
  if (w.inFrame) throw InvalidOperationError("RunFrame called inside a frame");
  w.inFrame = true;
  TimeState& t = w.time;
  double now = w.clock->Now();
  // A clock that runs backwards counts as no time passed. With a real step of 0.02 and a time
  // scale of 0.5, game time advances by 0.01 while unscaled time advances by 0.02.
  double real = std::max(0.0, now - t.lastClock);
  t.lastClock = now;
  t.unscaledDeltaTime = static_cast<float>(real);
  double game = real * t.timeScale;
  t.deltaTime = static_cast<float>(game);
  t.time += game;
  t.unscaledTime += real;
  t.realtime = now;
  ++t.frameCount;

  // The order is part of the contract with components: Start comes before a component's first
  // update, fixed steps before Update, and routines between Update and LateUpdate.
  w.RunSystems(FramePhase::Early);
  w.RunStarts();
  w.RunFixedSteps();
  w.RunSystems(FramePhase::Physics);
  w.RunHook(w.updateList, &Component::Update, "Update");
  // Work posted during Update runs in this same frame; work posted by these actions waits for the
  // next one.
  w.RunPosts();
  w.RunRoutines();
  w.RunSystems(FramePhase::Late);
  w.RunHook(w.lateList, &Component::LateUpdate, "LateUpdate");
  // Runs after LateUpdate, so an object destroyed during Update still takes part in the rest of
  // the frame.
  w.RunDeferredDestroys();
  w.RunPendingLoads();
  // Memory is released only here, after the hooks, so raw pointers held by the loops above stay
  // usable during the frame.
  w.FreeGraveyard();
  std::erase_if(w.systems, [](const FrameSystem& s) { return s.removed; });
  w.inFrame = false;
}

void World::Impl::RunSystems(FramePhase phase) {
  runningSystems = true;
  for (size_t i = 0, n = systems.size(); i < n; ++i) {
    if (systems[i].removed || systems[i].phase != phase) continue;
    auto& run = systems[i].run;
    try {
      run();
    } catch (...) {
      LogCallbackError(nullptr, "frame system", std::current_exception());
    }
  }
  runningSystems = false;
  // Entries added during the phase were not covered by its loop and first run when their own phase
  // next comes up.
  for (auto& added : addedSystems) systems.push_back(std::move(added));
  addedSystems.clear();
}

void World::Impl::RunStarts() {
  if (pendingStart.empty()) return;
  // Components enabled by a Start callback go into the emptied queue and get their own Start in
  // the next frame.
  startScratch.swap(pendingStart);
  pendingStart.clear();
  for (size_t i = 0; i < startScratch.size(); ++i) {
    Component* c = startScratch[i];
    // Cleared even if Start is skipped below, so a component disabled before its Start is queued
    // again when it is next enabled.
    c->startQueued_ = false;
    if (!c->alive() || c->started_ || !c->activeAndEnabled_) continue;
    c->started_ = true;
    Guarded(c, "Start", [c] { c->Start(); });
  }
  startScratch.clear();
}

void World::Impl::RunFixedSteps() {
  const double step = time.fixedDeltaTime;
  const int maxSteps = std::max(1, static_cast<int>(std::ceil(time.maximumDeltaTime / step)));
  int steps = 0;
  // The tolerance lets a step run when rounding leaves game time a hair short of it.
  while (time.fixedTime + step <= time.time + 1e-9) {
    if (steps == maxSteps) {
      // Too far behind: drop the backlog instead of spiralling.
      time.fixedTime = time.time - std::fmod(time.time - time.fixedTime, step);
      break;
    }
    time.fixedTime += step;
    // Makes Time report the fixed step and fixed time for the length of the callbacks.
    time.inFixedStep = true;
    RunHook(fixedList, &Component::FixedUpdate, "FixedUpdate");
    time.inFixedStep = false;
    ++steps;
  }
}

void World::Impl::RunHook(std::vector<Component*>& list, void (Component::*hook)(), const char* hookName) {
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    // Checked for each component right before its call, since an earlier one may have disabled or
    // destroyed it. A component enabled in this frame's Update has not started yet and so gets no
    // LateUpdate until its Start has run.
    if (!c->activeAndEnabled_ || !c->started_ || c->destroyed_) continue;
    try {
      (c->*hook)();
    } catch (...) {
      LogCallbackError(c, hookName, std::current_exception());
    }
  }
}

void World::Impl::RunPosts() {
  {
    // The lock covers only the swap. Running the actions under it would deadlock as soon as one of
    // them posted again.
    std::lock_guard lock(postMutex);
    if (posts.empty()) return;
    postScratch.swap(posts);
  }
  for (auto& action : postScratch) {
    try {
      action();
    } catch (...) {
      LogCallbackError(nullptr, "main-thread action", std::current_exception());
    }
  }
  postScratch.clear();
}

// Destroys everything whose time has come. A request made at game time 10 with a delay of 2 is due
// from 12 on, and one without delay is due in the same frame. After 64 rounds the remaining
// requests wait for the next frame, so handlers that keep requesting more cannot hang it.
void World::Impl::RunDeferredDestroys() {
  // Destroys requested by OnDestroy handlers run in the same pass.
  for (int round = 0; round < 64 && !pendingDestroys.empty(); ++round) {
    destroyScratch.clear();
    bool any = false;
    for (auto& p : pendingDestroys) {
      if (p.at <= time.time) any = true;
    }
    if (!any) break;
    std::vector<PendingDestroy> later;
    for (auto& p : pendingDestroys) (p.at <= time.time ? destroyScratch : later).push_back(p);
    // Put in place before any callback runs, so new requests land in the live queue and are seen
    // by the next round.
    pendingDestroys.swap(later);
    for (auto& p : destroyScratch) {
      // Resolves to null if the target was destroyed in the meantime, for example along with its
      // parent.
      if (Object* o = p.target.Get()) DestroyNow(o);
    }
  }
  destroyScratch.clear();
}

void World::Impl::FreeGraveyard() {
  if (graveyard.empty() && componentGraveyard.empty()) {
    if (routinesDirty) CompactRoutines();
    return;
  }
  // Every list that holds raw pointers is purged before the memory goes.
  EraseDestroyed(allComponents);
  EraseDestroyed(updateList);
  EraseDestroyed(fixedList);
  EraseDestroyed(lateList);
  EraseDestroyed(pendingStart);
  CompactRoutines();
  // Freeing may run destructors that touch the world; keep the lists stable meanwhile.
  auto objects = std::move(graveyard);
  auto components = std::move(componentGraveyard);
  graveyard.clear();
  componentGraveyard.clear();
  // Separately destroyed components go before the game objects, so a component's owner is still in
  // memory during its destructor.
  components.clear();
  objects.clear();
}

// --- Lifecycle ------------------------------------------------------------------------------

void World::Impl::OnAttached(Component* c) {
  c->order_ = ++componentSeq;
  ++liveComponents;
  allComponents.push_back(c);
  const ComponentType& type = *c->type_;
  // Components are listed only for the hooks their type declares, so a type without the flag never
  // has that hook called.
  if (type.hasUpdate) updateList.push_back(c);
  if (type.hasFixedUpdate) fixedList.push_back(c);
  if (type.hasLateUpdate) lateList.push_back(c);
}

// Expects the caller to have checked that the game object is active. Start is queued once, however
// often the component is toggled before it runs, and OnEnable is called immediately.
void World::Impl::EnableComponent(Component* c) {
  if (c->activeAndEnabled_ || !c->enabled_ || !c->alive()) return;
  c->activeAndEnabled_ = true;
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStart.push_back(c);
  }
  Guarded(c, "OnEnable", [c] { c->OnEnable(); });
}

void World::Impl::DisableComponent(Component* c) {
  if (!c->activeAndEnabled_) return;
  // Cleared before the callback, so an OnDisable that leads back here does not run twice.
  c->activeAndEnabled_ = false;
  Guarded(c, "OnDisable", [c] { c->OnDisable(); });
}

namespace {

// Objects of the tree whose activeInHierarchy would become `active`, parents first.
void CollectChanging(GameObject* object, bool active, std::vector<GameObject*>& out) {
  if (!object->alive()) return;
  if (active && !object->activeSelf()) return;
  if (object->activeInHierarchy() == active) return;
  out.push_back(object);
  for (Transform* child : object->transform()->children()) CollectChanging(child->gameObject(), active, out);
}

}  // namespace

void World::Impl::ActivateTree(GameObject* root) {
  std::vector<GameObject*> changing;
  CollectChanging(root, true, changing);
  // All flags are set before the first callback, so an Awake sees the whole tree as active,
  // including children not awoken yet.
  for (GameObject* g : changing) g->activeInHierarchy_ = true;
  for (GameObject* g : changing) {
    // Indexed with the size read anew, because Awake and OnEnable may add components, which are
    // then handled in this same loop.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      if (!g->activeInHierarchy_ || !g->alive()) break;
      Component* c = g->components_[i].get();
      if (!c->alive()) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        Guarded(c, "Awake", [c] { c->Awake(); });
      }
      // Awake may have switched off or destroyed its own object, in which case OnEnable must not
      // follow.
      if (g->activeInHierarchy_ && c->alive()) EnableComponent(c);
    }
  }
}

void World::Impl::DeactivateTree(GameObject* root) {
  std::vector<GameObject*> changing;
  CollectChanging(root, false, changing);
  for (GameObject* g : changing) g->activeInHierarchy_ = false;
  for (GameObject* g : changing) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (!c->alive()) continue;
      DisableComponent(c);
      // Applies to disabled components too, as their routines end with the object's activity.
      StopRoutinesOf(c);
    }
  }
}

// Restores the rule that an object is active exactly when it is switched on itself and its parent,
// if any, is active. To be called after either side changes.
void World::Impl::RefreshHierarchyState(GameObject* object) {
  Transform* parent = object->transform()->parent();
  bool should = object->activeSelf() && (!parent || parent->gameObject()->activeInHierarchy());
  if (should == object->activeInHierarchy()) return;
  if (should) {
    ActivateTree(object);
  } else {
    DeactivateTree(object);
  }
}

void World::Impl::DestroyNow(Object* object) {
  if (auto* g = dynamic_cast<GameObject*>(object)) {
    DestroyGameObjectNow(g);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(c);
  }
}

namespace {
void CollectTree(GameObject* object, std::vector<GameObject*>& out) {
  out.push_back(object);
  for (Transform* child : object->transform()->children()) CollectTree(child->gameObject(), out);
}
}  // namespace

void World::Impl::DestroyGameObjectNow(GameObject* root) {
  if (!root->alive()) return;
  if (root->activeInHierarchy()) DeactivateTree(root);
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  // The whole tree is marked before any OnDestroy runs, so handlers see their relatives as
  // destroyed, and attempts to destroy them again do nothing.
  for (GameObject* g : tree) {
    g->destroyed_ = true;
    for (auto& c : g->components_) StopRoutinesOf(c.get());
  }
  for (GameObject* g : tree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      // A component that never awoke, such as one on an object that was never active, gets no
      // OnDestroy.
      if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
  }
  // Detach the tree from its parent or scene, then drop every slot.
  Transform* t = root->transform();
  if (t->parent_) {
    auto& siblings = t->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    t->parent_ = nullptr;
  } else {
    RemoveRoot(root);
  }
  for (GameObject* g : tree) {
    for (auto& c : g->components_) {
      // Skips components whose slot is already gone, which would otherwise be subtracted from the
      // live count twice.
      if (c->slot() < slots.size() && slots[c->slot()].object == c.get()) {
        Release(c.get());
        --liveComponents;
      }
    }
  }
  // Game objects come last, since the loop above reaches the components through them; Release only
  // moves them to the graveyard.
  for (GameObject* g : tree) Release(g);
}

void World::Impl::DestroyComponentNow(Component* c) {
  if (!c->alive()) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("Destroying the transform component is not permitted. Destroy the GameObject instead.");
    return;
  }
  DisableComponent(c);
  StopRoutinesOf(c);
  c->destroyed_ = true;
  if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
  GameObject* g = c->gameObject_;
  // Searched only after OnDestroy, because that callback may change the list and invalidate an
  // earlier position.
  auto it = std::find_if(g->components_.begin(), g->components_.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  Release(c);
  --liveComponents;
  if (it != g->components_.end()) {
    // Moved rather than deleted, as the component may be destroying itself from one of its own
    // methods.
    componentGraveyard.push_back(std::move(*it));
    g->components_.erase(it);
  }
}

// --- Object operations ----------------------------------------------------------------------

void Destroy(Object* object, float delay) {
  World::Current().impl().QueueDestroy(object, delay);
}

void World::Impl::QueueDestroy(Object* object, float delay) {
  if (!object) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying the transform component is not permitted. Destroy the GameObject instead.");
    return;
  }
  if (auto* g = dynamic_cast<GameObject*>(object)) {
    if (!g->alive()) return;
    // Only requests without delay are marked as queued. A delayed one can still be overtaken by an
    // earlier destroy, and its reference then simply resolves to null.
    if (delay <= 0.0f) {
      if (g->destroyQueued_) return;
      g->destroyQueued_ = true;
    }
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (!c->alive()) return;
    if (delay <= 0.0f) {
      if (c->destroyQueued_) return;
      c->destroyQueued_ = true;
    }
  }
  pendingDestroys.push_back(PendingDestroy{Ref<Object>(object), time.time + std::max(0.0f, delay)});
}

void DestroyImmediate(Object* object) {
  if (!object) return;
  auto& impl = World::Current().impl();
  impl.DestroyNow(object);
  // During a frame or teardown, loops further up the call stack may still hold the object, so
  // freeing is left to them.
  if (!impl.inFrame && !impl.tearingDown) impl.FreeGraveyard();
}

void DontDestroyOnLoad(Object* object) {
  GameObject* g = dynamic_cast<GameObject*>(object);
  if (!g) {
    if (auto* c = dynamic_cast<Component*>(object)) g = c->gameObject();
  }
  if (!g || !g->alive()) return;
  // The whole tree is moved even when a child was passed; the call then only adds a warning.
  GameObject* root = g->transform()->root()->gameObject();
  if (root != g)
    Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
  World::Current().impl().MoveToSurvivors(root);
}

void World::Impl::MoveToSurvivors(GameObject* root) {
  if (root->scene_ == survivors.handle) return;
  RemoveRoot(root);
  AddRoot(root, survivors.handle);
}

// Searches in the order components were attached, so the oldest match wins. Inactive means the
// game object's state; a disabled component on an active object is still found.
Component* FindObjectOfType(GameObject::Matcher match, bool includeInactive) {
  for (Component* c : World::Current().impl().allComponents) {
    if (!c->alive()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    if (match(c)) return c;
  }
  return nullptr;
}

std::vector<Component*> FindObjectsOfType(GameObject::Matcher match, bool includeInactive) {
  std::vector<Component*> out;
  for (Component* c : World::Current().impl().allComponents) {
    if (!c->alive()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    if (match(c)) out.push_back(c);
  }
  return out;
}

// An unregistered name finds nothing and is not reported as an error.
Component* FindObjectOfType(std::string_view typeName, bool includeInactive) {
  const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
  if (!type) return nullptr;
  return FindObjectOfType(type->isInstance, includeInactive);
}

std::vector<Component*> FindObjectsOfType(std::string_view typeName, bool includeInactive) {
  const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
  if (!type) return {};
  return FindObjectsOfType(type->isInstance, includeInactive);
}

}  // namespace Engine
