/*
 * Keeps the table of types that scripts can see. classes_ owns the entries in registration order,
 * while byType_ and byTypeId_ hold plain pointers into them, so Add fills all three and Clear
 * empties them together. A builder or a pointer from Find must not be used after Clear.
 */
#include "platform/script/script_registry.h"

namespace Engine {

ScriptRegistry& ScriptRegistry::Global() {
  static ScriptRegistry registry;
  return registry;
}

const ScriptDetail::ClassInfo* ScriptRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const ScriptDetail::ClassInfo* ScriptRegistry::FindPath(const std::string& path) const {
  for (const auto& cls : classes_) {
    if (cls->path == path) return cls.get();
  }
  return nullptr;
}

ScriptDetail::ClassInfo& ScriptRegistry::Add(ScriptDetail::ClassInfo::Kind kind, const std::string& path,
                                             const std::type_info& type, int typeId) {
  if (auto it = byType_.find(std::type_index(type)); it != byType_.end()) {
    if (it->second->kind != kind || it->second->path != path) {
      throw ArgumentError("type already registered for scripts as " + it->second->path + ", not " + path);
    }
    return *it->second;
  }
  if (path.empty() || path.front() == '.' || path.back() == '.')
    throw ArgumentError("bad script class path: " + path);
  // The last check before anything is stored, so a rejected registration leaves the registry
  // unchanged.
  if (FindPath(path) != nullptr) throw ArgumentError("script class path registered twice: " + path);
  auto info = std::make_unique<ScriptDetail::ClassInfo>();
  info->kind = kind;
  info->path = path;
  // "Engine.Vector3" gives "Vector3"; a path without a dot is its own name.
  info->name = path.substr(path.rfind('.') == std::string::npos ? 0 : path.rfind('.') + 1);
  info->type = std::type_index(type);
  info->typeId = typeId;
  // The id is the index: id 5 with three slots grows the vector to six, and the gaps stay nullptr,
  // which Find returns as unregistered.
  if (typeId >= static_cast<int>(byTypeId_.size())) byTypeId_.resize(typeId + 1, nullptr);
  byTypeId_[typeId] = info.get();
  byType_[std::type_index(type)] = info.get();
  classes_.push_back(std::move(info));
  return *classes_.back();
}

void ScriptRegistry::Clear() {
  classes_.clear();
  byTypeId_.clear();
  byType_.clear();
  shapes_.clear();
}

}  // namespace Engine
