/*
 * Binds the class registry to a Duktape context and carries calls and values between scripts and
 * C++. InstallRegistry must come first: it links base classes, numbers the members and fills the
 * prototypes and field keys that pushing and reading values rely on. A script call then enters a
 * trampoline, which finds its member by the function's magic number, picks an overload, unwraps
 * this and turns a C++ exception into a script error. Class objects travel as wrappers around an
 * ObjectBox, records as plain objects copied field by field. Core's sets tell the finalizers which
 * boxes and host functions are still theirs to free.
 */
#include "platform/script/script_core.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_text.h"

namespace Engine::ScriptDetail {
namespace {

// These are macros, not constants, because the duk_..._literal calls need a string literal. The
// hidden symbol keeps the pointer out of a script's property enumeration.
#define ROADNEST_BOX_KEY DUK_HIDDEN_SYMBOL("box")
#define ROADNEST_FN_KEY DUK_HIDDEN_SYMBOL("fn")

std::string Describe(const ClassInfo& cls, const Member& m) {
  return cls.path + "." + m.name;
}

// The call as scripts read it in an error: "OrvoPrefs.SetString", "new Vector3".
std::string CallName(const ClassInfo& cls, const Member& m) {
  // InstallRegistry gives the record behind a constructor the name "constructor"; that name alone
  // selects the "new" form.
  return m.name == "constructor" ? "new " + cls.name : cls.name + "." + m.name;
}

// "argument 2 (value)": the script argument at index js of the overload.
std::string ArgumentName(const Overload& o, int js) {
  // Counts script arguments only, since out parameters are not passed by the script. With
  // parameters (out hit, origin), js 0 gives "argument 1 (origin)"; an index past the last one
  // gives just the number.
  int i = 0;
  for (const Param& p : o.params) {
    if (p.out) continue;
    if (i++ == js) return "argument " + std::to_string(js + 1) + (p.named ? " (" + p.name + ")" : "");
  }
  return "argument " + std::to_string(js + 1);
}

// Counts as ArgumentName does, so both mean the same parameter for one js. Returns nullptr past
// the last script parameter.
const Param* ScriptParam(const Overload& o, int js) {
  int i = 0;
  for (const Param& p : o.params) {
    if (!p.out && i++ == js) return &p;
  }
  return nullptr;
}

// When no overload takes the arguments but only one takes that many (or there is only one),
// says what is wrong with them in that overload's terms; otherwise returns.
void ExplainMismatch(duk_context* ctx, const ScriptRegistry& registry, const std::vector<Overload>& overloads,
                     int nargs) {
  // The first absent argument has the index nargs: with minArgs 2 and one argument given, js 1 is
  // reported as argument 2.
  if (overloads.size() == 1 && nargs < overloads[0].minArgs) {
    throw ScriptArgumentError(ArgumentName(overloads[0], nargs) + " is missing");
  }
  const Overload* only = nullptr;
  for (const Overload& o : overloads) {
    if (nargs < o.minArgs || nargs > o.maxArgs) continue;
    // Two overloads take this many arguments, so blaming one argument would be a guess; the caller
    // throws its general message instead.
    if (only != nullptr) return;
    only = &o;
  }
  if (only == nullptr) return;
  for (int i = 0; i < nargs; ++i) {
    if (only->match[i](ctx, i) > 0) continue;
    const Param* p = ScriptParam(*only, i);
    std::string expected = p != nullptr ? p->type(registry) : "another value";
    throw ScriptArgumentError(ArgumentName(*only, i) + ": expected " + expected + ", got " +
                              TypeNameAt(ctx, i));
  }
}

std::string ArgumentTypes(duk_context* ctx, int nargs) {
  std::string s = "(";
  for (int i = 0; i < nargs; ++i) s += (i ? ", " : "") + TypeNameAt(ctx, i);
  return s + ")";
}

// Returns the overload to call, or nullptr when none fits. Each match function scores one
// argument, with 0 or less meaning it does not fit. The highest sum wins, and on equal sums the
// overload listed first stays.
const Overload* Select(duk_context* ctx, const std::vector<Overload>& overloads, int nargs) {
  if (overloads.size() == 1) {
    const Overload& o = overloads[0];
    // A lone overload is not scored: surplus arguments do not rule it out, and a value of the
    // wrong type is left for invoke to convert or refuse.
    return nargs >= o.minArgs ? &o : nullptr;
  }
  const Overload* best = nullptr;
  int bestScore = -1;
  bool bestExtra = true;
  // Extra arguments are ignored only when no overload takes that many.
  bool anyTakesAll = false;
  for (const Overload& o : overloads) anyTakesAll = anyTakesAll || o.maxArgs >= nargs;
  for (const Overload& o : overloads) {
    if (nargs < o.minArgs) continue;
    bool extra = nargs > o.maxArgs;
    if (extra && anyTakesAll) continue;
    // If overloads taking at most 1 and 2 arguments are called with 3, each is scored on what it
    // can take: n is 1 for the first and 2 for the second.
    int n = extra ? o.maxArgs : nargs;
    int score = 0;
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) {
      int s = o.match[i](ctx, i);
      ok = s > 0;
      score += s;
    }
    if (!ok) continue;
    // An overload that takes exactly these arguments beats one that ignores some.
    if (best == nullptr || (bestExtra && !extra) || (bestExtra == extra && score > bestScore)) {
      best = &o;
      bestScore = score;
      bestExtra = extra;
    }
  }
  return best;
}

// Yields this as a pointer to the class that declares the member. The wrapper may be of a derived
// class whose base part lies at another address, so the pointer has to go through CastUp. A this
// without a box, a destroyed object and an unrelated class each get their own error.
void* SelfOf(duk_context* ctx, const Member& m) {
  duk_push_this(ctx);
  ObjectBox* box = BoxOf(ctx, -1);
  duk_pop(ctx);
  if (box == nullptr) throw ArgumentError(Describe(*m.owner, m) + " needs a " + m.owner->path + " as this");
  void* p = box->Get();
  if (p == nullptr) throw InvalidOperationError("the " + box->cls->path + " has been destroyed");
  void* q = CastUp(p, box->cls, m.owner);
  if (q == nullptr) throw ArgumentError(Describe(*m.owner, m) + " called on a " + box->cls->path);
  return q;
}

// Reads a record's this into a temporary, runs body(self), writes it back when asked.
template <class Body>
duk_ret_t WithRecordSelf(duk_context* ctx, const ClassInfo* cls, bool writeBack, const Body& body) {
  // The body needs a real C++ record, while the script's this is only an object with fields. If
  // the body throws, the write-back is skipped and the script's object keeps its old fields.
  std::shared_ptr<void> tmp = cls->newRecord();
  duk_push_this(ctx);
  duk_idx_t self = duk_get_top_index(ctx);
  if (!duk_is_object(ctx, self)) throw ArgumentError(cls->path + " method needs a " + cls->path + " as this");
  CoreOf(ctx)->ReadRecord(cls, self, tmp.get());
  duk_ret_t r = body(tmp.get());
  if (writeBack) CoreOf(ctx)->WriteRecord(cls, self, tmp.get());
  // With a result on the stack, this is taken out from under it; without one, this is the top
  // itself. The body must therefore leave nothing behind but its result.
  if (r > 0) {
    duk_remove(ctx, self);
  } else {
    duk_pop(ctx);
  }
  return r;
}

// The engine whose script is calling the host on this thread, or null outside such a call.
thread_local Core* g_calling = nullptr;

// Marks the engine as the caller of the host for the length of one call from a script.
struct CallingScope {
  // Calls can nest: the host may run another script, even in another engine, before it returns.
  // Putting the previous value back restores the outer caller.
  Core* previous;
  explicit CallingScope(Core* core) : previous(g_calling) { g_calling = core; }
  ~CallingScope() { g_calling = previous; }
  CallingScope(const CallingScope&) = delete;
  CallingScope& operator=(const CallingScope&) = delete;
};

// Serves all methods; the magic number set by DefineMembers is an index into core->members. The
// function is created with DUK_VARARGS, so the stack top is the true argument count and must be
// read before anything is pushed.
duk_ret_t MethodTrampoline(duk_context* ctx) {
  Core* core = CoreOf(ctx);
  CallingScope calling(core);
  const Member& m = *core->members[duk_get_current_magic(ctx) & 0xFFFF];
  int nargs = duk_get_top(ctx);
  // The message is copied out because what() belongs to the exception, which ends with its catch
  // block. The script error is raised only after that, outside the handler.
  std::string error;
  try {
    const Overload* o = Select(ctx, m.overloads, nargs);
    if (o == nullptr) {
      ExplainMismatch(ctx, *core->registry, m.overloads, nargs);
      throw ArgumentError("no overload of " + Describe(*m.owner, m) + " takes " + ArgumentTypes(ctx, nargs));
    }
    if (m.isStatic) return o->invoke(ctx, nullptr, nargs);
    if (m.owner->kind == ClassInfo::Kind::Record) {
      return WithRecordSelf(ctx, m.owner, o->writesBack,
                            [&](void* self) { return o->invoke(ctx, self, nargs); });
    }
    return o->invoke(ctx, SelfOf(ctx, m), nargs);
  } catch (const ScriptArgumentError& e) {
    // The text of a ScriptArgumentError starts at the argument, so the call is put in front of it;
    // messages of other exceptions pass unchanged.
    error = CallName(*m.owner, m) + ": " + e.what();
  } catch (const std::exception& e) {
    error = e.what();
  }
  ThrowScriptError(ctx, error);
}

duk_ret_t GetterTrampoline(duk_context* ctx) {
  Core* core = CoreOf(ctx);
  CallingScope calling(core);
  const Member& m = *core->members[duk_get_current_magic(ctx) & 0xFFFF];
  std::string error;
  try {
    // DefineMembers installs both accessors even if the member has only one, so reading a property
    // without a getter ends here instead of giving undefined.
    if (!m.getter) throw InvalidOperationError(Describe(*m.owner, m) + " cannot be read");
    if (m.isStatic) {
      m.getter(ctx, nullptr);
      return 1;
    }
    if (m.owner->kind == ClassInfo::Kind::Record) {
      return WithRecordSelf(ctx, m.owner, false, [&](void* self) {
        m.getter(ctx, self);
        return 1;
      });
    }
    m.getter(ctx, SelfOf(ctx, m));
    return 1;
  } catch (const std::exception& e) {
    error = e.what();
  }
  ThrowScriptError(ctx, error);
}

duk_ret_t SetterTrampoline(duk_context* ctx) {
  Core* core = CoreOf(ctx);
  CallingScope calling(core);
  const Member& m = *core->members[duk_get_current_magic(ctx) & 0xFFFF];
  std::string error;
  try {
    // An accessor without a setter would ignore assignments in non-strict scripts; throwing makes
    // a write to a read-only property visible.
    if (!m.setter) throw InvalidOperationError(Describe(*m.owner, m) + " is read-only");
    if (m.isStatic) {
      m.setter(ctx, nullptr);
      return 0;
    }
    if (m.owner->kind == ClassInfo::Kind::Record) {
      // The setter changes only the temporary record. The write-back (true) carries the change to
      // the script's object and rewrites its registered fields, not just the one assigned.
      return WithRecordSelf(ctx, m.owner, true, [&](void* self) {
        m.setter(ctx, self);
        return 0;
      });
    }
    m.setter(ctx, SelfOf(ctx, m));
    return 0;
  } catch (const ScriptArgumentError& e) {
    // A value that does not convert: name the property it was meant for.
    error = CallName(*m.owner, m) + ": " + e.what();
  } catch (const std::exception& e) {
    error = e.what();
  }
  ThrowScriptError(ctx, error);
}

duk_ret_t ConstructorTrampoline(duk_context* ctx) {
  Core* core = CoreOf(ctx);
  CallingScope calling(core);
  const Member& m = *core->members[duk_get_current_magic(ctx) & 0xFFFF];
  const ClassInfo& cls = *m.owner;
  int nargs = duk_get_top(ctx);
  std::string error;
  try {
    if (cls.constructors.empty()) throw InvalidOperationError(cls.path + " cannot be created by scripts");
    if (!duk_is_constructor_call(ctx)) throw InvalidOperationError(cls.path + " must be created with new");
    const Overload* o = Select(ctx, cls.constructors, nargs);
    if (o == nullptr) {
      ExplainMismatch(ctx, *core->registry, cls.constructors, nargs);
      throw ArgumentError("no constructor of " + cls.path + " takes " + ArgumentTypes(ctx, nargs));
    }
    duk_ret_t r = o->invoke(ctx, nullptr, nargs);
    // An object returned from a constructor call replaces the instance that new made. Any other
    // result would be ignored and the script would get that empty instance, hence the check.
    if (r == 0 || !duk_is_object(ctx, -1))
      throw InvalidOperationError("the constructor of " + cls.path + " made no object");
    return 1;
  } catch (const ScriptArgumentError& e) {
    error = CallName(cls, m) + ": " + e.what();
  } catch (const std::exception& e) {
    error = e.what();
  }
  ThrowScriptError(ctx, error);
}

// Sits on the prototypes of classes and is inherited by their wrappers, so it runs when a wrapper
// is collected, and for the prototype itself too.
duk_ret_t WrapperFinalizer(duk_context* ctx) {
  Core* core = CoreOf(ctx);
  if (!duk_get_prop_literal(ctx, 0, ROADNEST_BOX_KEY)) return 0;  // a prototype
  auto* box = static_cast<ObjectBox*>(duk_get_pointer(ctx, -1));
  duk_pop(ctx);
  // The address is looked up in boxes before the box is touched, so a box that is no longer listed
  // is neither read nor freed again.
  if (box == nullptr || core->boxes.erase(box) == 0) return 0;
  auto& map = box->isHandle ? core->handleWrappers : core->pointerWrappers;
  auto it = map.find(box->key);
  // PushWrapper may have put a newer wrapper under the same key; that entry must survive the end
  // of the old wrapper.
  if (it != map.end() && it->second == duk_get_heapptr(ctx, 0)) map.erase(it);
  duk_push_pointer(ctx, nullptr);
  duk_put_prop_literal(ctx, 0, ROADNEST_BOX_KEY);
  delete box;
  return 0;
}

// The HostFunction hangs on the function object itself under a hidden key, since such functions
// are made at run time and have no entry in core->members. The lookup values are popped so that
// Call sees only the script's arguments.
duk_ret_t HostFunctionTrampoline(duk_context* ctx) {
  CallingScope calling(CoreOf(ctx));
  duk_push_current_function(ctx);
  duk_get_prop_literal(ctx, -1, ROADNEST_FN_KEY);
  auto* fn = static_cast<HostFunction*>(duk_get_pointer(ctx, -1));
  duk_pop_2(ctx);
  std::string error;
  try {
    if (fn == nullptr) throw InvalidOperationError("the host function is gone");
    return fn->Call(ctx);
  } catch (const std::exception& e) {
    error = e.what();
  }
  ThrowScriptError(ctx, error);
}

duk_ret_t HostFunctionFinalizer(duk_context* ctx) {
  Core* core = CoreOf(ctx);
  if (!duk_get_prop_literal(ctx, 0, ROADNEST_FN_KEY)) return 0;
  auto* fn = static_cast<HostFunction*>(duk_get_pointer(ctx, -1));
  duk_pop(ctx);
  // Only a function still listed is deleted, and it leaves the set first, so the set never holds a
  // freed pointer.
  if (fn != nullptr && core->hostFunctions.erase(fn) != 0) delete fn;
  duk_push_pointer(ctx, nullptr);
  duk_put_prop_literal(ctx, 0, ROADNEST_FN_KEY);
  return 0;
}

int AddMember(Core& core, const Member* m) {
  // Duktape keeps magic as a signed 16-bit number. This lets indexes 0 to 0x7FFE through, which
  // fit without turning negative.
  if (core.members.size() >= 0x7FFF) throw InvalidOperationError("too many script bindings in one engine");
  // The pointer is borrowed: the member must stay at its address for as long as scripts can call
  // it.
  core.members.push_back(m);
  return static_cast<int>(core.members.size() - 1);
}

void PushTrampoline(duk_context* ctx, duk_c_function fn, int magic) {
  duk_push_c_function(ctx, fn, DUK_VARARGS);
  duk_set_magic(ctx, -1, magic);
}

// Defines the members of cls on target (the constructor for statics, the prototype otherwise).
void DefineMembers(Core& core, const ClassInfo& cls, duk_idx_t ctor, duk_idx_t proto) {
  duk_context* ctx = core.ctx;
  for (const auto& member : cls.members) {
    duk_idx_t target = member->isStatic ? ctor : proto;
    int magic = AddMember(core, member.get());
    duk_push_lstring(ctx, member->name.data(), member->name.size());
    if (member->kind == Member::Kind::Method) {
      PushTrampoline(ctx, MethodTrampoline, magic);
      // Enumerable is not set for methods, so a for-in loop over an object lists its properties
      // but not its methods.
      duk_def_prop(ctx, target,
                   DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_SET_CONFIGURABLE);
    } else {
      PushTrampoline(ctx, GetterTrampoline, magic);
      PushTrampoline(ctx, SetterTrampoline, magic);
      duk_def_prop(ctx, target,
                   DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_SET_ENUMERABLE |
                       DUK_DEFPROP_SET_CONFIGURABLE);
    }
  }
}

// host.A.B for path "A.B.C": leaves the namespace object on the stack.
void PushNamespace(duk_context* ctx, duk_idx_t host, const std::string& path, std::string* last) {
  // Each step replaces the object on top by its child. For "A.B.C" this ends with B on the stack
  // and last set to "C"; a path without a dot leaves host itself.
  duk_dup(ctx, host);
  size_t start = 0;
  for (;;) {
    size_t dot = path.find('.', start);
    if (dot == std::string::npos) {
      *last = path.substr(start);
      return;
    }
    std::string part = path.substr(start, dot - start);
    // A constructor function counts as an object too, so a class nested in another lands on the
    // outer class's constructor.
    if (!duk_get_prop_lstring(ctx, -1, part.data(), part.size()) || !duk_is_object(ctx, -1)) {
      duk_pop(ctx);
      duk_push_object(ctx);
      duk_dup_top(ctx);
      duk_put_prop_lstring(ctx, -3, part.data(), part.size());
    }
    duk_remove(ctx, -2);
    start = dot + 1;
  }
}

// Ids count up from 0 and are shared by the whole process, so a single registry may hold only some
// of them.
std::atomic<int> g_nextTypeId{0};

}  // namespace

std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, so it has to be released with std::free. If it
  // fails, the mangled name is used.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                  std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

Core* CallingCore() {
  return g_calling;
}

int NextTypeId() {
  return g_nextTypeId.fetch_add(1);
}

// Finds or creates a member. A static and an instance member may share a name, but a method and a
// property of the same sort may not. Members are held by unique_ptr, so the returned reference
// survives later additions.
Member& ClassInfo::MemberNamed(const std::string& memberName, bool isStatic, Member::Kind kind) {
  for (auto& m : members) {
    if (m->name == memberName && m->isStatic == isStatic) {
      if (m->kind != kind)
        throw ArgumentError(path + "." + memberName + " is registered as another kind of member");
      return *m;
    }
  }
  auto m = std::make_unique<Member>();
  m->name = memberName;
  m->isStatic = isStatic;
  m->kind = kind;
  m->owner = this;
  members.push_back(std::move(m));
  return *members.back();
}

bool ClassInfo::DerivesFrom(const ClassInfo* other) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->base) {
    if (c == other) return true;
  }
  return false;
}

// Converts one base at a time, since each toBase step may move the address. Returns p unchanged
// when from and to are the same, and nullptr when to is not on the chain.
void* CastUp(void* p, const ClassInfo* from, const ClassInfo* to) {
  for (const ClassInfo* c = from; c != nullptr; c = c->base) {
    if (c == to) return p;
    if (c->toBase == nullptr) return nullptr;
    p = c->toBase(p);
  }
  return nullptr;
}

// Registers a cleanup for WithdrawOwned to run if watch is still alive by then. Requests made
// during destruction, or with an expired watch, are dropped.
void Core::Own(std::weak_ptr<const void> watch, std::function<void()> withdraw) {
  if (destroying || watch.expired() || !withdraw) return;
  owned.push_back({std::move(watch), std::move(withdraw)});
  if (owned.size() < pruneAt) return;
  std::erase_if(owned, [](const Owned& o) { return o.watch.expired(); });
  // The threshold is twice the surviving entries, but at least 64, so the scan stays rare: 200
  // survivors set it to 400, 10 set it to 64.
  pruneAt = std::max<size_t>(64, owned.size() * 2);
}

void Core::WithdrawOwned() {
  // A withdrawal may free state whose own withdrawal is still listed: the watch tells.
  std::vector<Owned> batch = std::move(owned);
  // A moved-from vector has an unspecified content; clearing it gives entries added during the
  // withdrawals an empty list.
  owned.clear();
  // Runs newest first, so later registrations are undone before those they may build on. A failing
  // one is logged and the rest still run.
  for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
    if (it->watch.expired()) continue;
    try {
      it->withdraw();
    } catch (const std::exception& e) {
      Log::Error(std::string("withdrawing what a disposed script engine left: ") + e.what());
    }
  }
}

// Stores the value in the refs object, which keeps it from being collected, and returns its slot.
// The index is made absolute first because the pushes below would shift a negative one.
int Core::Ref(duk_idx_t idx) {
  idx = duk_normalize_index(ctx, idx);
  int slot;
  if (!freeRefs.empty()) {
    slot = freeRefs.back();
    freeRefs.pop_back();
  } else {
    slot = nextRef++;
  }
  duk_push_heapptr(ctx, refs);
  duk_dup(ctx, idx);
  duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(slot));
  duk_pop(ctx);
  return slot;
}

void Core::PushRef(int slot) {
  duk_push_heapptr(ctx, refs);
  duk_get_prop_index(ctx, -1, static_cast<duk_uarridx_t>(slot));
  duk_remove(ctx, -2);
}

// Drops the value and offers its slot for reuse. Call it once per Ref: a slot released twice would
// later be given to two values.
void Core::Unref(int slot) {
  if (ctx == nullptr || destroying || slot < 0) return;
  duk_push_heapptr(ctx, refs);
  duk_push_undefined(ctx);
  duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(slot));
  duk_pop(ctx);
  freeRefs.push_back(slot);
}

bool Core::IsShapeDeclared(const std::type_info& sig) const {
  for (const auto& s : shapes) {
    if (s.first == std::type_index(sig)) return true;
  }
  return false;
}

const ClassInfo* Core::ClassOf(int typeId) const {
  return registry->Find(typeId);
}
const ClassInfo* Core::ClassOf(const std::type_info& type) const {
  return registry->Find(type);
}

// Finds the deepest registered class that accepts an object whose own type is not registered. The
// answer is cached per dynamic type, including nullptr when nothing fits.
const ClassInfo* Core::NearestClass(const std::type_info& dyn, const ClassInfo* cls, const void* p) {
  if (auto it = nearestClasses.find(dyn); it != nearestClasses.end()) return it->second;
  // The object as Engine::Object, up the chain from the class it was pushed as.
  void* object = const_cast<void*>(p);
  const ClassInfo* c = cls;
  while (c != nullptr && c->type != typeid(Engine::Object)) {
    object = c->base != nullptr && c->toBase != nullptr ? c->toBase(object) : nullptr;
    c = c->base;
  }
  const ClassInfo* best = nullptr;
  int bestDepth = -1;
  if (c != nullptr && object != nullptr) {
    for (const auto& k : registry->Classes()) {
      if (k->kind != ClassInfo::Kind::Class || k->fromObject == nullptr || k->fromObject(object) == nullptr)
        continue;
      // Depth is the number of registered bases: a class with two scores 2 and beats its direct
      // base, which scores 1.
      int depth = 0;
      for (const ClassInfo* b = k->base; b != nullptr; b = b->base) ++depth;
      if (depth > bestDepth) {
        best = k.get();
        bestDepth = depth;
      }
    }
  }
  nearestClasses.emplace(dyn, best);
  return best;
}

// Leaves the wrapper for key on the stack, reusing the existing one so that the same object
// compares equal in scripts. The maps hold plain heap pointers that do not keep a wrapper alive;
// WrapperFinalizer removes the entry.
void Core::PushWrapper(bool isHandle, uint64_t key, const ClassInfo* cls,
                       const std::function<ObjectBox*()>& makeBox) {
  auto& map = isHandle ? handleWrappers : pointerWrappers;
  auto it = map.find(key);
  if (it != map.end()) {
    duk_push_heapptr(ctx, it->second);
    ObjectBox* box = BoxOf(ctx, -1);
    // A pointer key whose address now holds an object of another class gets a new wrapper.
    if (box != nullptr && box->cls == cls) return;
    duk_pop(ctx);
  }
  ObjectBox* box = makeBox();
  box->cls = cls;
  box->key = key;
  box->isHandle = isHandle;
  boxes.insert(box);
  duk_push_object(ctx);
  duk_push_heapptr(ctx, prototypes[cls->typeId]);
  duk_set_prototype(ctx, -2);
  duk_push_pointer(ctx, box);
  duk_put_prop_literal(ctx, -2, ROADNEST_BOX_KEY);
  map[key] = duk_get_heapptr(ctx, -1);
}

// fieldKeys runs parallel to cls->fields, so entry i of both must be the same field.
void Core::WriteRecord(const ClassInfo* cls, duk_idx_t idx, const void* record) {
  idx = duk_normalize_index(ctx, idx);
  const auto& keys = fieldKeys[cls->typeId];
  for (size_t i = 0; i < cls->fields.size(); ++i) {
    cls->fields[i].push(ctx, record);
    duk_put_prop_heapptr(ctx, idx, keys[i]);
  }
}

void Core::PushRecord(const ClassInfo* cls, const void* record) {
  duk_push_object(ctx);
  duk_push_heapptr(ctx, prototypes[cls->typeId]);
  duk_set_prototype(ctx, -2);
  WriteRecord(cls, -1, record);
}

void Core::ReadRecord(const ClassInfo* cls, duk_idx_t idx, void* record) {
  idx = duk_normalize_index(ctx, idx);
  const auto& keys = fieldKeys[cls->typeId];
  for (size_t i = 0; i < cls->fields.size(); ++i) {
    // A missing field keeps the record's default (scripts may pass partial literals).
    if (duk_get_prop_heapptr(ctx, idx, keys[i]) && !duk_is_undefined(ctx, -1)) {
      try {
        cls->fields[i].read(ctx, -1, record);
      } catch (const std::exception& e) {
        // The field's value is popped before throwing, so the stack is balanced for whoever
        // catches the error.
        duk_pop(ctx);
        throw ArgumentError(cls->path + "." + cls->fields[i].name + ": " + e.what());
      }
    }
    duk_pop(ctx);
  }
}

// Returns nullptr for anything without a box, records included. The object check comes first
// because reading a property of undefined or null would itself throw.
ObjectBox* BoxOf(duk_context* ctx, duk_idx_t idx) {
  if (!duk_is_object(ctx, idx)) return nullptr;
  duk_get_prop_literal(ctx, idx, ROADNEST_BOX_KEY);
  auto* box = static_cast<ObjectBox*>(duk_get_pointer(ctx, -1));
  duk_pop(ctx);
  return box;
}

void ThrowScriptError(duk_context* ctx, const std::string& message) {
  std::string text = ScriptText::ToEngine(message);
  // No C source position: the stack starts at the script's call.
  duk_push_error_object_raw(ctx, DUK_ERR_ERROR, nullptr, 0, "%s", text.c_str());
  // The error object holds its own copy by now; the buffer is given back here because nothing
  // after duk_throw runs.
  text.clear();
  text.shrink_to_fit();
  duk_throw(ctx);
  std::abort();  // duk_throw does not return
}

std::string TypeNameAt(duk_context* ctx, duk_idx_t idx) {
  switch (duk_get_type(ctx, idx)) {
    case DUK_TYPE_NONE:
      return "nothing";
    case DUK_TYPE_UNDEFINED:
      return "undefined";
    case DUK_TYPE_NULL:
      return "null";
    case DUK_TYPE_BOOLEAN:
      return "boolean";
    case DUK_TYPE_NUMBER:
      return "number";
    case DUK_TYPE_STRING:
      return "string";
    case DUK_TYPE_OBJECT: {
      if (duk_is_function(ctx, idx)) return "function";
      if (duk_is_array(ctx, idx)) return "array";
      if (ObjectBox* box = BoxOf(ctx, idx)) return box->cls->path;
      return "object";
    }
    default:
      return "value";
  }
}

void ThrowExpected(duk_context* ctx, duk_idx_t idx, const std::string& expected) {
  throw ArgumentError("expected " + expected + ", got " + TypeNameAt(ctx, idx));
}

// jsIndex counts script arguments and paramIndex looks up the name, so they can differ: jsIndex 0
// and paramIndex 1 with names {hit, origin} give "argument 1 (origin)".
void ThrowBadArgument(int jsIndex, const std::vector<std::string>& names, size_t paramIndex,
                      const char* what) {
  std::string text = "argument " + std::to_string(jsIndex + 1);
  if (paramIndex < names.size()) text += " (" + names[paramIndex] + ")";
  throw ScriptArgumentError(text + ": " + what);
}

std::string RegistryName(const ScriptRegistry& registry, int typeId, const char* fallback) {
  const ClassInfo* cls = registry.Find(typeId);
  return cls ? "host." + cls->path : fallback;
}

bool RegistryNamesShape(const ScriptRegistry& registry, const std::type_info& sig) {
  return registry.NamesShape(sig);
}

std::string ErrorMessage(duk_context* ctx, duk_idx_t idx) {
  duk_dup(ctx, idx);  // ToString replaces the value in place
  std::string message = ScriptText::FromEngine(duk_safe_to_string(ctx, -1));
  duk_pop(ctx);
  return message;
}

// Keeps one line per script frame and cuts what follows the last parenthesis: "  at update
// (main.js:5) strict" becomes "at update (main.js:5)".
std::string CleanStack(std::string_view raw) {
  std::string out;
  size_t start = 0;
  while (start < raw.size()) {
    size_t end = raw.find('\n', start);
    if (end == std::string_view::npos) end = raw.size();
    std::string_view line = raw.substr(start, end - start);
    start = end + 1;
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    // Frames only: the first line repeats the message.
    if (line.rfind("at ", 0) != 0) continue;
    // The engine's own C frames say nothing about the script.
    size_t close = line.rfind(')');
    if (close == std::string_view::npos) continue;
    std::string_view flags = line.substr(close + 1);
    if (flags.find("native") != std::string_view::npos || flags.find("internal") != std::string_view::npos) {
      continue;
    }
    if (!out.empty()) out += '\n';
    out.append(line.substr(0, close + 1));
  }
  return out;
}

// Scripts can throw any value; one that is not an error has no stack and gives an empty string.
std::string StackOf(duk_context* ctx, duk_idx_t idx) {
  if (!duk_is_error(ctx, idx)) return {};
  std::string stack;
  duk_get_prop_literal(ctx, idx, "stack");
  if (duk_is_string(ctx, -1)) stack = CleanStack(ScriptText::Get(ctx, -1));
  duk_pop(ctx);
  return stack;
}

void LogScriptError(duk_context* ctx, duk_idx_t idx, const char* context, ScriptCallSite::Site site) {
  idx = duk_normalize_index(ctx, idx);
  std::string message = ErrorMessage(ctx, idx);
  if (context) message = std::string(context) + ": " + message;
  if (!site.empty()) message += " (" + site.Text() + ")";
  Log::Exception(message, StackOf(ctx, idx));
}

void LogCallbackError(const std::string& message, ScriptCallSite::Site site) {
  Log::Error(site.empty() ? message : message + " (" + site.Text() + ")");
}

void CheckShapeDeclared(Core* core, const std::type_info& sig, const std::string& name) {
  if (core->IsShapeDeclared(sig) || core->registry->NamesShape(sig)) return;
  throw InvalidOperationError("delegate shape " + name + " is not declared; declare it in RegisterClasses");
}

// Takes ownership of fn. Once it is in hostFunctions, HostFunctionFinalizer deletes it when the
// script function is collected.
void PushHostFunction(duk_context* ctx, std::unique_ptr<HostFunction> fn) {
  Core* core = CoreOf(ctx);
  duk_push_c_function(ctx, HostFunctionTrampoline, DUK_VARARGS);
  duk_push_pointer(ctx, fn.get());
  duk_put_prop_literal(ctx, -2, ROADNEST_FN_KEY);
  duk_push_c_function(ctx, HostFunctionFinalizer, 1);
  duk_set_finalizer(ctx, -2);
  core->hostFunctions.insert(fn.release());
}

// Picks the most derived registered class for p, falling back to cls. The fromBase steps in down
// start at the derived end, so the step next to cls comes last.
const ClassInfo* MostDerived(duk_context* ctx, const ClassInfo* cls, const void* p,
                             std::vector<void* (*)(void*)>* down) {
  if (cls->dynamicType == nullptr) return cls;
  const std::type_info& dyn = cls->dynamicType(p);
  if (dyn == cls->type) return cls;
  Core* core = CoreOf(ctx);
  const ClassInfo* d = core->ClassOf(dyn);
  if (d == nullptr) d = core->NearestClass(dyn, cls, p);
  // A class that is not below cls must be refused here, since the loop that follows climbs until
  // it meets cls.
  if (d == nullptr || d == cls || !d->DerivesFrom(cls)) return cls;
  for (const ClassInfo* c = d; c != cls; c = c->base) down->push_back(c->fromBase);
  return d;
}

// The counterpart of SelfOf for values other than this. ThrowExpected does not return, so box is
// not null after the check.
void* ObjectAt(duk_context* ctx, duk_idx_t idx, const ClassInfo* cls) {
  ObjectBox* box = BoxOf(ctx, idx);
  if (box == nullptr) ThrowExpected(ctx, idx, "a " + cls->path);
  void* p = box->Get();
  if (p == nullptr) throw InvalidOperationError("the " + box->cls->path + " has been destroyed");
  void* q = CastUp(p, box->cls, cls);
  if (q == nullptr) ThrowExpected(ctx, idx, "a " + cls->path);
  return q;
}

// Builds `host` from the registry: namespaces, class constructors with their prototypes and
// static members, enums. Called once by the engine with the global object's `host` at top.
void InstallRegistry(Core& core) {
  duk_context* ctx = core.ctx;
  const ScriptRegistry& registry = *core.registry;
  int maxId = 0;
  // Sized by the largest id, not by the number of classes, as ids can have gaps: 0, 3 and 7 need 8
  // entries.
  for (const auto& cls : registry.Classes()) maxId = std::max(maxId, cls->typeId + 1);
  core.prototypes.assign(maxId, nullptr);
  core.fieldKeys.assign(maxId, {});
  for (const auto& cls : registry.Classes()) {
    // Bases are linked before anything else because CastUp and DerivesFrom follow these pointers;
    // typeid(void) marks a class without a base.
    cls->base = cls->baseType == typeid(void) ? nullptr : registry.Find(cls->baseType);
  }
  duk_push_object(ctx);
  duk_idx_t host = duk_get_top_index(ctx);
  duk_push_c_function(ctx, WrapperFinalizer, 1);
  duk_idx_t finalizer = duk_get_top_index(ctx);
  // Outer names first, so that a nested name (GameLogic.SetQueueAction.QueueType) lands on
  // its class instead of on a namespace object that the class would then replace.
  std::vector<const ClassInfo*> order;
  for (const auto& cls : registry.Classes()) order.push_back(cls.get());
  std::stable_sort(order.begin(), order.end(), [](const ClassInfo* a, const ClassInfo* b) {
    return std::count(a->path.begin(), a->path.end(), '.') < std::count(b->path.begin(), b->path.end(), '.');
  });
  for (const ClassInfo* clsPtr : order) {
    const ClassInfo& cls = *clsPtr;
    std::string last;
    PushNamespace(ctx, host, cls.path, &last);
    duk_idx_t ns = duk_get_top_index(ctx);
    if (cls.kind == ClassInfo::Kind::Enum) {
      duk_push_object(ctx);
      // Maps both ways: an Idle of 0 can be read as Idle and gives 0, or as "0" and gives "Idle".
      // If two names share a value, the later one keeps the reverse entry.
      for (const auto& [name, value] : cls.values) {
        duk_push_number(ctx, static_cast<double>(value));
        duk_put_prop_lstring(ctx, -2, name.data(), name.size());
        duk_push_number(ctx, static_cast<double>(value));
        duk_to_string(ctx, -1);
        duk_push_lstring(ctx, name.data(), name.size());
        duk_put_prop(ctx, -3);
      }
      duk_freeze(ctx, -1);
      duk_put_prop_lstring(ctx, ns, last.data(), last.size());
      duk_pop(ctx);
      continue;
    }
    // The constructor member: magic index reaches the class through a member record.
    auto ctorMember = std::make_unique<Member>();
    ctorMember->name = "constructor";
    ctorMember->owner = &cls;
    int magic = AddMember(core, ctorMember.get());
    // core.members has only the raw pointer, so ownedMembers must keep this record alive.
    core.ownedMembers.push_back(std::move(ctorMember));
    PushTrampoline(ctx, ConstructorTrampoline, magic);
    duk_idx_t ctor = duk_get_top_index(ctx);
    duk_push_object(ctx);
    duk_idx_t proto = duk_get_top_index(ctx);
    // Only class wrappers carry a box. Records are plain copies and need no finalizer.
    if (cls.kind == ClassInfo::Kind::Class) {
      duk_dup(ctx, finalizer);
      duk_set_finalizer(ctx, proto);
    }
    duk_dup(ctx, ctor);
    duk_put_prop_literal(ctx, proto, "constructor");
    duk_dup(ctx, proto);
    duk_put_prop_literal(ctx, ctor, "prototype");
    duk_push_lstring(ctx, cls.path.data(), cls.path.size());
    duk_put_prop_literal(ctx, ctor, "__typeName");
    DefineMembers(core, cls, ctor, proto);
    core.prototypes[cls.typeId] = duk_get_heapptr(ctx, proto);
    core.Ref(proto);  // the prototype stays alive even if a script replaces the class
    for (const auto& field : cls.fields) {
      duk_push_lstring(ctx, field.name.data(), field.name.size());
      // The key is kept as a bare heap pointer, which does not protect the string from collection;
      // the Ref that follows does.
      core.fieldKeys[cls.typeId].push_back(duk_get_heapptr(ctx, -1));
      core.Ref(-1);
      duk_pop(ctx);
    }
    duk_pop(ctx);  // proto
    duk_put_prop_lstring(ctx, ns, last.data(), last.size());
    duk_pop(ctx);  // ns
  }
  // Prototype chains follow the registered bases.
  for (const auto& cls : registry.Classes()) {
    // A separate pass, because a base may be installed after its derived class. Enums have no
    // prototype and are skipped.
    if (cls->base == nullptr || core.prototypes[cls->typeId] == nullptr) continue;
    duk_push_heapptr(ctx, core.prototypes[cls->typeId]);
    duk_push_heapptr(ctx, core.prototypes[cls->base->typeId]);
    duk_set_prototype(ctx, -2);
    duk_pop(ctx);
  }
  duk_pop(ctx);  // finalizer
  // The finished tree becomes visible to scripts only here, in one step.
  duk_put_global_literal(ctx, "host");
}

}  // namespace Engine::ScriptDetail
