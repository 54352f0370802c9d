// Internals shared by the engine and the binding templates: the per-engine state reached from
// a Duktape context, the registered class descriptions and the boxes that script wrappers of
// host objects hold. Host code uses script_registry.h and script_engine.h instead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "duktape.h"

namespace Engine {

class ScriptEngine;
class ScriptRegistry;

namespace ScriptDetail {

// Dense ids per C++ type, so per-engine tables are indexed instead of hashed.
int NextTypeId();
template <class T>
int TypeId() {
  static const int id = NextTypeId();
  return id;
}

struct ClassInfo;
struct HostFunction;
using TsNameFn = std::string (*)(const ScriptRegistry&);

// What a script wrapper of a host object holds. Get answers the object as a pointer to the
// box's class, or nullptr once the object is gone.
struct ObjectBox {
  const ClassInfo* cls = nullptr;
  uint64_t key = 0;
  bool isHandle = false;
  virtual ~ObjectBox() = default;
  virtual void* Get() = 0;
};

struct Param {
  std::string name;
  bool named = false;  // false: name is a made-up "argN"
  bool isInt = false;  // an integer parameter: a fraction is cut off
  TsNameFn type;
  bool optional = false;
  bool out = false;
};

// One overload of a method or constructor. invoke reads its arguments from the value stack
// (nargs of them), calls, and leaves the result on the stack top (returning 1) or nothing (0).
struct Overload {
  int minArgs = 0;
  int maxArgs = 0;
  std::vector<int (*)(duk_context*, duk_idx_t)> match;  // per script argument: 0 rejects, higher is better
  std::function<duk_ret_t(duk_context*, void* self, int nargs)> invoke;
  std::vector<Param> params;
  TsNameFn result = nullptr;  // nullptr: void
  bool writesBack = false;    // an instance method of a record that changes it
  // Declaration file only: a doc comment, and the script argument that names a component
  // type (declared once per registered type, with that class as result), or -1.
  std::string doc;
  int componentTypeArg = -1;
};

struct Member {
  enum class Kind { Method, Property };
  Kind kind = Kind::Method;
  std::string name;
  bool isStatic = false;
  const ClassInfo* owner = nullptr;
  std::vector<Overload> overloads;
  // Properties: getter pushes the value; setter reads stack index 0.
  std::function<void(duk_context*, void* self)> getter;
  std::function<void(duk_context*, void* self)> setter;
  TsNameFn type = nullptr;
  // Declaration file only.
  bool neverNull = false;  // a live object always has it
  std::string doc;
};

struct RecordField {
  std::string name;
  TsNameFn type;
  std::function<void(duk_context*, const void* record)> push;
  std::function<void(duk_context*, duk_idx_t, void* record)> read;
};

struct ClassInfo {
  enum class Kind { Class, Record, Enum };
  Kind kind = Kind::Class;
  std::string path;  // "Orvo.OrvoPrefs": reached as host.Orvo.OrvoPrefs
  std::string name;  // last part of the path
  std::type_index type = typeid(void);
  int typeId = -1;
  // Single base chain: toBase/fromBase convert between this class and its base.
  std::type_index baseType = typeid(void);
  mutable const ClassInfo* base = nullptr;  // resolved when an engine installs the registry
  void* (*toBase)(void*) = nullptr;
  void* (*fromBase)(void*) = nullptr;
  // typeid of the most derived object, for polymorphic classes.
  const std::type_info& (*dynamicType)(const void*) = nullptr;
  // Engine objects: the object (an Engine::Object*) as this class, or nullptr when it is none.
  void* (*fromObject)(void*) = nullptr;
  std::vector<std::unique_ptr<Member>> members;
  std::vector<Overload> constructors;
  // Records: a temporary of the type, field conversions.
  std::vector<RecordField> fields;
  std::function<std::shared_ptr<void>()> newRecord;
  // Enums.
  std::vector<std::pair<std::string, int64_t>> values;

  Member& MemberNamed(const std::string& memberName, bool isStatic, Member::Kind kind);
  bool DerivesFrom(const ClassInfo* other) const;
};

// Pointer p to an object of class from, as a pointer to its ancestor to; nullptr when to is
// not an ancestor.
void* CastUp(void* p, const ClassInfo* from, const ClassInfo* to);

// Per-engine state. The context's heap udata points here.
struct Core {
  duk_context* ctx = nullptr;
  ScriptEngine* engine = nullptr;
  const ScriptRegistry* registry = nullptr;
  bool destroying = false;
  std::weak_ptr<Core> self;
#if defined(ROADNEST_SCRIPT_BUDGET)
  // Interrupt checks left before the budget is spent (one check per interrupt interval of
  // instructions); negative for no budget.
  int64_t budgetChecksLeft = -1;
#endif
  // Generic delegate shapes that RegisterClasses declared, in order.
  std::vector<std::pair<std::type_index, std::string>> shapes;
  bool IsShapeDeclared(const std::type_info& sig) const;

  void* refs = nullptr;  // stash array that keeps referenced values alive
  std::vector<int> freeRefs;
  int nextRef = 0;

  std::vector<const Member*> members;  // by function magic
  std::vector<std::unique_ptr<Member>> ownedMembers;
  std::vector<void*> prototypes;              // by type id
  std::vector<std::vector<void*>> fieldKeys;  // interned record field names by type id
  std::unordered_map<uint64_t, void*> pointerWrappers;
  std::unordered_map<uint64_t, void*> handleWrappers;
  std::unordered_set<ObjectBox*> boxes;
  std::unordered_set<HostFunction*> hostFunctions;

  // Host state this engine's scripts created (a timer, an observer, a global name): each
  // withdraw runs at Dispose, newest first, unless its watch expired before. Entries whose
  // watch expired are dropped as new ones arrive, so the list stays as large as the live state.
  struct Owned {
    std::weak_ptr<const void> watch;
    std::function<void()> withdraw;
  };
  std::vector<Owned> owned;
  size_t pruneAt = 64;
  void Own(std::weak_ptr<const void> watch, std::function<void()> withdraw);
  void WithdrawOwned();

  int Ref(duk_idx_t idx);  // keeps the value alive; returns its slot
  void PushRef(int slot);
  void Unref(int slot);

  const ClassInfo* ClassOf(int typeId) const;
  const ClassInfo* ClassOf(const std::type_info& type) const;
  // The deepest class an engine object of type dyn is, for a type without a class of its own
  // (a component only scenes name); p is the object as class cls. Found once per type.
  const ClassInfo* NearestClass(const std::type_info& dyn, const ClassInfo* cls, const void* p);
  std::unordered_map<std::type_index, const ClassInfo*> nearestClasses;
  // Pushes the wrapper of an object: the cached one for the key, else a new one holding box
  // (which the wrapper then owns). makeBox is only called when no wrapper exists.
  void PushWrapper(bool isHandle, uint64_t key, const ClassInfo* cls,
                   const std::function<ObjectBox*()>& makeBox);
  void PushRecord(const ClassInfo* cls, const void* record);
  void WriteRecord(const ClassInfo* cls, duk_idx_t idx, const void* record);
  void ReadRecord(const ClassInfo* cls, duk_idx_t idx, void* record);
};

inline Core* CoreOf(duk_context* ctx) {
  duk_memory_functions funcs;
  duk_get_memory_functions(ctx, &funcs);
  return static_cast<Core*>(funcs.udata);
}

// A C++ type as people write it ("Engine::Animator"), for texts that name a type no script
// name is registered for.
std::string ReadableTypeName(const std::type_info& type);

// The core of the engine whose script is calling the host right now (the innermost call),
// or nullptr outside script calls. The trampolines set it for the length of each call.
Core* CallingCore();

// True while the engine of core runs (not disposed, not being disposed).
inline bool IsLive(const std::shared_ptr<Core>& core) {
  return core && core->ctx != nullptr && !core->destroying;
}

// The box of a wrapper at idx, or nullptr for anything else.
ObjectBox* BoxOf(duk_context* ctx, duk_idx_t idx);

// Builds the global `host` from the registry.
void InstallRegistry(Core& core);

// ToString of the value at idx (an error's "Name: message"), leaving the value as it is.
std::string ErrorMessage(duk_context* ctx, duk_idx_t idx);

// The frames of a script stack trace, one "at f (file:line)" a line, without the engine's
// own C frames and the frame flags.
std::string CleanStack(std::string_view raw);
// The cleaned stack of the error at idx; empty for a value that is not an error.
std::string StackOf(duk_context* ctx, duk_idx_t idx);

// Raises a script Error carrying the host message; never returns.
[[noreturn]] void ThrowScriptError(duk_context* ctx, const std::string& message);

}  // namespace ScriptDetail
}  // namespace Engine
