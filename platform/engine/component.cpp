/*
 * Implements the parts of Component that need its game object or the current World. Names, tags
 * and lookups are forwarded to the game object, while enabling and routines go through the World's
 * internals, which do the actual work. CloneFrom walks the source type's field table to fill a
 * fresh copy.
 */
#include "platform/engine/component.h"

#include "platform/engine/component_type.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/world_internal.h"

namespace Engine {

Component::~Component() = default;

Transform* Component::transform() const {
  return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  return gameObject_ ? gameObject_->name() : kNone;
}

void Component::SetName(std::string name) {
  if (gameObject_) gameObject_->SetName(std::move(name));
}

const std::string& Component::tag() const {
  return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
  return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_ || dynamic_cast<Transform*>(this)) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; the World is not told.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
  auto& impl = World::Current().impl();
  if (enabled) {
    impl.EnableComponent(this);
  } else {
    impl.DisableComponent(this);
  }
}

Component* Component::GetComponent(std::string_view typeName) const {
  return gameObject_->GetComponent(typeName);
}

Coroutine Component::StartCoroutine(Routine routine) {
  if (destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the the game object '" + name() + "' is inactive!");
    return Coroutine();
  }
  uint64_t id = World::Current().impl().StartRoutine(this, std::move(routine));
  return Coroutine(id);
}

void Component::StopCoroutine(const Coroutine& routine) {
  auto& impl = World::Current().impl();
  RoutineEntry* entry = impl.FindRoutine(routine.id());
  // The owner check keeps one component from ending another's routine, and an id that is no longer
  // found is ignored.
  if (entry && entry->owner == this && !entry->dead) impl.EndRoutine(*entry);
}

void Component::StopAllCoroutines() {
  World::Current().impl().StopRoutinesOf(this);
}

void Component::CloneFrom(const Component& source, const CloneMap& map) {
  for (const FieldInfo& field : source.type().fields) {
    if (field.kind == FieldKind::ObjectRef) {
      if (!field.getRefs || !field.setRefs) continue;
      std::vector<Object*> refs = field.getRefs(source);
      for (Object*& o : refs) o = o ? map.Map(o) : nullptr;
      if (field.setRefsFrom && field.getItems) {
        field.setRefsFrom(*this, refs, field.getItems(source));
      } else {
        field.setRefs(*this, refs);
      }
    } else if (field.copy) {
      // Comes before the JSON route: asset fields share the pointer directly instead of being
      // resolved again from a path.
      field.copy(*this, source);
    } else if (field.get && field.set) {
      field.set(*this, field.get(source));
    }
  }
  // Comes last, so that whatever enabling sets off already sees the copied fields.
  SetEnabled(source.enabled());
}

}  // namespace Engine
