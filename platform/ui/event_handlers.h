// The interface's handler kinds and how events reach them. A component takes a kind by deriving
// from its interface (besides Component); an event for a kind runs on the object, or on its
// nearest ancestor with an active, enabled component of that kind. The event system's pointer
// driver sends enter, exit, down, up, begin-drag, drag, end-drag and click.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/pointer_event_data.h"

namespace Engine {

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};

class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

// Logs a handler's exception (the caller goes on with the next handler).
void LogHandlerError(const Component* component, const char* kind);

class ExecuteEvents {
 public:
  // Calls the handler on every active, enabled component of the object that takes kind T, in
  // component order; true when there was one. A handler that throws is logged.
  template <class T, class Call>
  static bool Execute(GameObject* target, PointerEventData& eventData, Call call,
                      const char* kind = "handler") {
    if (!target || !target->activeInHierarchy()) return false;
    bool any = false;
    // Handlers may add components; walk by index over the count taken now.
    std::vector<Component*> found = target->CollectComponents(&Takes<T>, false, false);
    for (Component* c : found) {
      if (!c->alive() || !c->isActiveAndEnabled()) continue;
      any = true;
      try {
        call(*dynamic_cast<T*>(c), eventData);
      } catch (...) {
        LogHandlerError(c, kind);
      }
    }
    return any;
  }

  // The object or its nearest ancestor with an active, enabled component taking kind T.
  template <class T>
  static GameObject* GetEventHandler(GameObject* root) {
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent()) {
      GameObject* g = t->gameObject();
      if (g->activeInHierarchy() && g->FindComponent(&TakesNow<T>)) return g;
    }
    return nullptr;
  }

  // Execute on GetEventHandler<T>(root); the object that handled it, or nullptr.
  template <class T, class Call>
  static GameObject* ExecuteHierarchy(GameObject* root, PointerEventData& eventData, Call call,
                                      const char* kind = "handler") {
    GameObject* handler = GetEventHandler<T>(root);
    if (handler) Execute<T>(handler, eventData, call, kind);
    return handler;
  }

  static void BeginDrag(IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); }
  static void Drag(IDragHandler& h, PointerEventData& d) { h.OnDrag(d); }
  static void EndDrag(IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); }
  static void PointerClick(IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); }
  static void PointerDown(IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); }
  static void PointerUp(IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); }
  static void PointerEnter(IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); }
  static void PointerExit(IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); }

 private:
  template <class T>
  static bool Takes(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
  }
  template <class T>
  static bool TakesNow(const Component* c) {
    return c->alive() && c->isActiveAndEnabled() && dynamic_cast<const T*>(c) != nullptr;
  }
};

}  // namespace Engine
