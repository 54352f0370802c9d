// Event fields in scene and template files: a list of listeners bound to a component's method,
//   "onClick": [{"ref": "Panel/Close", "component": "UIController", "method": "Hide"}]
// resolved like references (paths within the file being loaded); copies made by Instantiate
// point the listeners at the copied components.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/field_value.h"
#include "platform/engine/log.h"

namespace Engine {

template <>
struct FieldValue<Event<>> {
  static constexpr bool kIsRef = true;
  static FieldInfo Describe(std::string name) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::ObjectRef;
    f.isList = true;
    f.refType = "Component";
    f.accepts = [](const Object* o) { return dynamic_cast<const Component*>(o) != nullptr; };
    return f;
  }
  static std::vector<Object*> GetRefs(const Event<>& e) {
    std::vector<Object*> out;
    for (const auto& call : e.boundCalls()) out.push_back(call.target.Get());
    return out;
  }
  // Copies: the same methods on the mapped targets.
  static void SetRefs(Event<>& e, const std::vector<Object*>& refs) {
    std::vector<BoundCall> calls = e.boundCalls();
    for (size_t i = 0; i < calls.size() && i < refs.size(); ++i) calls[i].target = Ref<Object>(refs[i]);
    e.SetBoundCalls(std::move(calls));
  }
  // The methods, one item per listener, for copies.
  static nlohmann::json Items(const Event<>& e) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& call : e.boundCalls()) items.push_back({{"method", call.method}});
    return items;
  }
  // Loading and copies: each item names its method beside the reference.
  static void SetRefsFrom(Event<>& e, const std::vector<Object*>& refs, const nlohmann::json& items) {
    std::vector<BoundCall> calls;
    for (size_t i = 0; i < refs.size() && i < items.size(); ++i) {
      const nlohmann::json& item = items[i];
      if (!item.is_object() || !item.contains("method") || !item["method"].is_string()) {
        Log::Error("An event listener needs {\"ref\": path, \"component\": type, \"method\": name}");
        continue;
      }
      if (!refs[i]) continue;  // the loader logged the missing target
      calls.push_back(BoundCall{Ref<Object>(refs[i]), item["method"].get<std::string>()});
    }
    e.SetBoundCalls(std::move(calls));
  }
};

}  // namespace Engine
