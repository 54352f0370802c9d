/*
 * Finds the graphics under a screen point and turns touch or mouse state into handler calls.
 * Process matches input to pointer records; ProcessPointer then casts a ray, updates hovering, and
 * runs the press followed by either the release or the drag step. The records in pointers_ carry
 * state between frames: Press stores the targets that Drag and Release read, and Release clears
 * them. Handlers and location tests may change the scene, so targets are held as Ref and looked up
 * again after such calls.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"
#include "platform/ui/interface_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace Engine {

namespace {

// Kept in the order of enabling, which is what makes the last entry the current system.
std::vector<EventSystem*>& Enabled() {
  static std::vector<EventSystem*> systems;
  return systems;
}

// Lists the ancestors from the root down to t, so two chains can be compared from index 0 until
// they part.
void Chain(const Transform* t, std::vector<const Transform*>& chain) {
  chain.clear();
  for (; t; t = t->parent()) chain.push_back(t);
  std::reverse(chain.begin(), chain.end());
}

}  // namespace

// When the newest system is disabled, the one enabled before it becomes current again.
EventSystem* EventSystem::current() {
  auto& systems = Enabled();
  return systems.empty() ? nullptr : systems.back();
}

void EventSystem::OnEnable() {
  InterfaceSystem::Install();
  // Erasing first keeps a system from being listed twice and moves it to the end, where current()
  // looks.
  std::erase(Enabled(), this);
  Enabled().push_back(this);
}

void EventSystem::OnDisable() {
  std::erase(Enabled(), this);
  // Presses and hovers in progress are forgotten, so a system enabled again starts with fresh
  // pointers.
  pointers_.clear();
}

// Depth-first tree order: true when a comes after b (drawn later, so on top).
bool EventSystem::HierarchyLater(const Transform* a, const Transform* b) {
  // std::sort needs a strict order, so an element must not come after itself.
  if (a == b) return false;
  Chain(a, chainA_);
  Chain(b, chainB_);
  size_t i = 0;
  while (i < chainA_.size() && i < chainB_.size() && chainA_[i] == chainB_[i]) ++i;
  if (i == chainA_.size()) return false;  // a is an ancestor of b: drawn before it
  if (i == chainB_.size()) return true;
  // These are the first ancestors that differ: siblings under a shared parent, or two roots when i
  // is 0. For Canvas/back/front against Canvas/later they are back and later, so later wins if it
  // is the later sibling, however deep front lies.
  const Transform* x = chainA_[i];
  const Transform* y = chainB_[i];
  // Roots of different scenes have no common sibling order, so the scene with the higher handle
  // counts as later.
  if (i == 0) {
    int sceneX = x->gameObject()->scene().handle();
    int sceneY = y->gameObject()->scene().handle();
    if (sceneX != sceneY) return sceneX > sceneY;
  }
  return x->GetSiblingIndex() > y->GetSiblingIndex();
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  results.clear();
  // A location test may cast again while the outer walk is still reading snapshot_, so an inner
  // call fills a local list instead.
  std::vector<Ref<Graphic>> nested;
  std::vector<Ref<Graphic>>& snapshot = raycastDepth_ == 0 ? snapshot_ : nested;
  snapshot.clear();
  // The walk goes over a copy of Refs because location tests may create or destroy graphics,
  // changing the live list.
  for (Graphic* g : Graphic::All()) snapshot.emplace_back(g);
  ++raycastDepth_;
  // Lowers the depth however the function is left, even by an exception; a depth stuck above 0
  // would make later casts count as nested.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{raycastDepth_};

  const Vector2 point = eventData.position;
  for (const Ref<Graphic>& ref : snapshot) {
    Graphic* g = ref.Get();
    if (!g || !g->alive() || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
    Canvas* canvas = g->canvas();
    RectTransform* rect = g->rectTransform();
    if (!canvas || !canvas->isActiveAndEnabled() || !rect) continue;
    Camera* camera = canvas->eventCamera();
    float distance = 0.0f;
    if (camera) {
      const Transform* view = camera->transform();
      // Depth along the view direction: with a camera at z -10 looking along +z, an element at z 5
      // gives 15 and one at z -20 gives -10.
      distance = Vector3::Dot(rect->transform()->position() - view->position(), view->forward());
      if (distance < 0.0f) continue;  // behind the camera
    }
    if (!RectTransformUtility::RectangleContainsScreenPoint(rect, point, camera)) continue;
    bool valid = false;
    try {
      // If the test throws, valid stays false and the element counts as not hit, while the walk
      // goes on.
      valid = g->IsRaycastLocationValid(point, camera);
    } catch (...) {
      LogHandlerError(g, "IsRaycastLocationValid");
    }
    // The test may have destroyed the element or its canvas.
    g = ref.Get();
    if (!valid || !g || !g->alive()) continue;
    Canvas* root = canvas->rootCanvas();
    RaycastResult hit;
    hit.gameObject = g->gameObject();
    hit.graphic = g;
    hit.distance = distance;
    // The root canvas's order counts; a nested canvas's own sortingOrder has no effect here.
    hit.sortingOrder = root ? root->sortingOrder : 0;
    hit.screenPosition = point;
    results.push_back(hit);
  }
  // Distance is stored in the hit but takes no part in the order. Hits whose object has died go
  // last, and two dead ones compare as equal.
  std::sort(results.begin(), results.end(), [this](const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    GameObject* ga = a.gameObject.Get();
    GameObject* gb = b.gameObject.Get();
    if (!ga || !gb) return ga != nullptr && gb == nullptr;
    return HierarchyLater(ga->transform(), gb->transform());
  });
  for (size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

bool EventSystem::IsPointerOverGameObject() {
  PointerEventData data(this);
  data.position = Input::pointerPosition();
  // Asked from within a location test, overHits_ may be the very list an outer call is filling, so
  // the answer goes into a local one.
  if (raycastDepth_ > 0) {
    std::vector<RaycastResult> nested;
    RaycastAll(data, nested);
    return !nested.empty();
  }
  RaycastAll(data, overHits_);
  return !overHits_.empty();
}

// The result points into pointers_, so do not keep it across a frame step: adding or removing a
// pointer can move or end it.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  for (const Pointer& p : pointers_) {
    if (p.data.pointerId == pointerId) return &p.data;
  }
  return nullptr;
}

// Adding a record may reallocate pointers_ and invalidate references taken earlier.
EventSystem::Pointer& EventSystem::PointerFor(int pointerId) {
  for (Pointer& p : pointers_) {
    if (p.data.pointerId == pointerId) return p;
  }
  Pointer& p = pointers_.emplace_back();
  p.data = PointerEventData(this);
  p.data.pointerId = pointerId;
  return p;
}

void EventSystem::Process() {
  // Marks each record as unseen; those that no input claims below are dropped at the end of the
  // step.
  for (Pointer& p : pointers_) p.seen = false;
  int touches = Input::touchCount();
  if (touches > 0) {
    for (int i = 0; i < touches; ++i) {
      Touch t = Input::GetTouch(i);
      bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      size_t index = &PointerFor(t.fingerId) - pointers_.data();
      pointers_[index].seen = true;
      ProcessPointer(pointers_[index], t.position, t.phase == TouchPhase::Began, released);
      // The record of a lifted finger is removed, so the same finger id starts from a new record
      // next time.
      if (released) pointers_[index].done = true;
    }
  } else {
    Vector3 mouse = Input::mousePosition();
    // The mouse uses -1; ids of 0 and up are treated as fingers.
    Pointer& p = PointerFor(-1);
    p.seen = true;
    ProcessPointer(p, {mouse.x, mouse.y}, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
  }
  // Runs after the loop so that indices stay valid during it. The mouse's record goes too once
  // touches exist, since it was not seen.
  std::erase_if(pointers_, [](const Pointer& p) { return !p.seen || p.done; });
}

void EventSystem::ProcessPointer(Pointer& pointer, const Vector2& position, bool pressed, bool released) {
  PointerEventData& data = pointer.data;
  data.used = false;
  // A press has no earlier position to measure from, so its movement is zero. Otherwise a finger
  // going from x 59 to 60 gives 1.
  data.delta = pressed ? Vector2::zero : position - data.position;
  data.position = position;
  RaycastAll(data, hits_);
  data.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
  if (const Graphic* g = data.pointerCurrentRaycast.graphic.Get()) {
    const Canvas* canvas = g->canvas();
    data.enterCamera = canvas ? canvas->eventCamera() : nullptr;
  } else {
    data.enterCamera = nullptr;
  }
  // Hovering is settled before the press, so enter handlers run before down handlers and see the
  // old press state.
  EnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
  // Both flags can be set in one frame, and then the press is complete before the release. Drag
  // does not run on a release frame, so movement in that frame starts no drag.
  if (pressed) Press(data);
  if (released) {
    Release(data);
    // A finger that lifts is no longer over anything; the mouse stays where it is.
    if (data.pointerId >= 0) EnterExit(data, nullptr);
  } else {
    Drag(data);
  }
}

void EventSystem::EnterExit(PointerEventData& data, GameObject* enter) {
  data.pointerEnter = enter;
  std::vector<GameObject*> nested;
  std::vector<GameObject*>& chain = raycastDepth_ == 0 ? enterChain_ : nested;
  chain.clear();
  for (Transform* t = enter ? enter->transform() : nullptr; t; t = t->parent())
    chain.push_back(t->gameObject());
  // Handlers may change the hovered list (a nested step); work on a copy taken now.
  std::vector<Ref<GameObject>> was = std::move(data.hovered);
  data.hovered.clear();
  for (const Ref<GameObject>& ref : was) {
    GameObject* g = ref.Get();
    if (!g) continue;
    // Objects still under the pointer keep their place without an event. Moving from a button to
    // the panel that holds it sends exit to the button alone.
    if (std::find(chain.begin(), chain.end(), g) != chain.end()) {
      data.hovered.push_back(ref);
      continue;
    }
    ExecuteEvents::Execute<IPointerExitHandler>(g, data, &ExecuteEvents::PointerExit, "OnPointerExit");
  }
  // Enter goes deepest first, and the list keeps that order.
  std::vector<Ref<GameObject>> kept = std::move(data.hovered);
  data.hovered.clear();
  for (GameObject* g : chain) {
    bool already =
        std::any_of(kept.begin(), kept.end(), [g](const Ref<GameObject>& r) { return r.Get() == g; });
    // Listed before its handler runs, so the handler finds its own object in hovered.
    data.hovered.emplace_back(g);
    if (already) continue;
    ExecuteEvents::Execute<IPointerEnterHandler>(g, data, &ExecuteEvents::PointerEnter, "OnPointerEnter");
  }
}

void EventSystem::Press(PointerEventData& data) {
  data.eligibleForClick = true;
  data.delta = Vector2::zero;
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  data.pressCamera = data.enterCamera;
  GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
  // The element actually hit is kept beside the object that takes the press, because drag handlers
  // are searched for from here.
  data.rawPointerPress = hit;
  // The press belongs to the object whose down handler took it, else to the click handler.
  data.pointerPress = nullptr;
  GameObject* press = ExecuteEvents::GetEventHandler<IPointerDownHandler>(hit);
  if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  // Set before the down handler runs, so that it can read pointerPress.
  data.pointerPress = press;
  data.clickTime = Time::unscaledTime();
  if (press)
    ExecuteEvents::Execute<IPointerDownHandler>(press, data, &ExecuteEvents::PointerDown, "OnPointerDown");
  // A down handler may have destroyed or moved what it was pressed on.
  hit = data.rawPointerPress.Get();
  // An object that takes only begin-drag or end-drag still counts as a drag target; without these
  // fallbacks Drag would return early for it.
  GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  if (!drag) drag = ExecuteEvents::GetEventHandler<IBeginDragHandler>(hit);
  if (!drag) drag = ExecuteEvents::GetEventHandler<IEndDragHandler>(hit);
  data.pointerDrag = drag;
}

void EventSystem::Drag(PointerEventData& data) {
  if (!data.pointerDrag.Get()) return;
  GameObject* raw = data.rawPointerPress.Get();
  if (!data.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root: with a threshold of 10, 9 pixels give 81 < 100 and wait,
    // while 10 give 100 and start. With a threshold of 0 the drag starts on the press frame
    // itself.
    if (data.useDragThreshold && (data.position - data.pressPosition).sqrMagnitude() < threshold * threshold)
      return;
    data.dragging = true;
    // A press that became a drag is no click.
    data.eligibleForClick = false;
    // Begin, drag and end each look for their own nearest handler from the pressed element, so
    // they may reach different ancestors.
    ExecuteEvents::ExecuteHierarchy<IBeginDragHandler>(raw, data, &ExecuteEvents::BeginDrag, "OnBeginDrag");
  }
  if (data.IsPointerMoving()) {
    ExecuteEvents::ExecuteHierarchy<IDragHandler>(raw, data, &ExecuteEvents::Drag, "OnDrag");
  }
}

void EventSystem::Release(PointerEventData& data) {
  GameObject* current = data.pointerCurrentRaycast.gameObject.Get();
  if (GameObject* pressed = data.pointerPress.Get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, data, &ExecuteEvents::PointerUp, "OnPointerUp");
  }
  // Read again because the up handler may have destroyed the pressed object.
  GameObject* press = data.pointerPress.Get();
  current = data.pointerCurrentRaycast.gameObject.Get();
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  // The click handler is looked up from the element under the release, so letting go over a child
  // of the pressed button still clicks it, unless that child has a click handler nearer.
  if (press && press == clickHandler && data.eligibleForClick) {
    ++data.clickCount;
    ExecuteEvents::Execute<IPointerClickHandler>(press, data, &ExecuteEvents::PointerClick, "OnPointerClick");
  }
  if (data.dragging) {
    ExecuteEvents::ExecuteHierarchy<IEndDragHandler>(data.rawPointerPress.Get(), data,
                                                     &ExecuteEvents::EndDrag, "OnEndDrag");
  }
  // Cleared after the end-drag handlers, which can still read the press. From here on Drag finds
  // no target until the next press.
  data.eligibleForClick = false;
  data.dragging = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
}

}  // namespace Engine
