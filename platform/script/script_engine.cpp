/*
 * Runs CommonJS modules, timers, promise jobs and a debugger connection on a Duktape heap. The
 * constructor makes the heap and Setup installs the host bindings, then require, then the globals
 * module, whose returned function later runs the promise jobs. Script code enters through Eval,
 * Require and Tick; module loading goes through Impl::Load, which works on the Duktape stack and
 * reports failures as script errors. The shared Core holds the heap pointer, and a null pointer
 * there is what marks the engine as disposed. Host callbacks may dispose the engine in the middle
 * of a tick, so Tick checks again after each of them.
 */
#include "platform/script/script_engine.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "platform/engine/log.h"
#include "platform/script/script_builtins.h"
#include "platform/script/script_debugger.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_text.h"

#if defined(ROADNEST_SCRIPT_BUDGET)
namespace {
// Bytecode instructions between two of Duktape's interrupts, each of which asks the check below.
constexpr uint64_t kInstructionsPerCheck = 256 * 1024;
}  // namespace

// Duktape's execution-timeout check (fuzz builds). Once spent, it must keep answering true
// until the error has left every catch point; the engine stays spent.
int roadnest_script_budget_spent(void* udata) {
  auto* core = static_cast<Engine::ScriptDetail::Core*>(udata);
  // A negative count means no limit. Otherwise the count drops by one per check and stays at 0
  // once it gets there.
  if (core == nullptr || core->budgetChecksLeft < 0) return 0;
  if (core->budgetChecksLeft == 0) return 1;
  --core->budgetChecksLeft;
  return 0;
}
#endif

namespace Engine {
namespace {

// A hidden symbol cannot be spelled as an ordinary property key, so scripts cannot read or change
// the parent id on their require function.
#define ROADNEST_PARENT_KEY DUK_HIDDEN_SYMBOL("parent")

// Duktape requires that a fatal handler never returns, hence the abort. It is reached by errors
// raised outside any protected call.
void FatalHandler(void*, const char* msg) {
  Log::Error(std::string("script engine fatal error: ") + (msg ? msg : "unknown"));
  std::abort();
}

// Module ids: "a/b.js" relative to the root; "./x" and "../x" against the requiring module.
std::string ResolveModuleId(const std::string& parentId, const std::string& request) {
  if (request.empty()) throw ArgumentError("require needs a module id");
  std::string id = request;
  // Backslashes are turned before the checks below, so an id starting with one is refused as
  // absolute too.
  std::replace(id.begin(), id.end(), '\\', '/');
  // The drive test comes before the general ':' test, so "C:/x" gets the message about absolute
  // ids.
  if (id.front() == '/' || (id.size() > 1 && id[1] == ':')) {
    throw ArgumentError("module id '" + request + "' is absolute; ids are relative to the script root");
  }
  // ':' is kept for the engine's own modules ("roadnest:/promise.js"), so that no path a
  // script writes reaches them or is mistaken for one.
  if (id.find(':') != std::string::npos) {
    throw ArgumentError("module id '" + request + "' has a ':'; ids are paths relative to the script root");
  }
  std::vector<std::string> parts;
  // Only "./" and "../" ids start from the parent's folder. With parent "ui/panel.js" the parts
  // begin as ["ui"], so "./deep/leaf" gives "ui/deep/leaf.js" and "../util" gives "util.js". A
  // plain "util" starts from the root whoever asks.
  if (id.rfind("./", 0) == 0 || id.rfind("../", 0) == 0) {
    size_t slash = parentId.rfind('/');
    std::string dir = slash == std::string::npos ? "" : parentId.substr(0, slash);
    size_t start = 0;
    while (start < dir.size()) {
      size_t next = dir.find('/', start);
      if (next == std::string::npos) next = dir.size();
      if (next > start) parts.push_back(dir.substr(start, next - start));
      start = next + 1;
    }
  }
  size_t start = 0;
  while (start <= id.size()) {
    size_t next = id.find('/', start);
    if (next == std::string::npos) next = id.size();
    std::string part = id.substr(start, next - start);
    // Each ".." takes back one part, and having none left means leaving the root.
    // "a/../../outside" pushes "a", pops it, then fails on the second "..". Empty parts and "."
    // are dropped, so "a//./b" becomes "a/b".
    if (part == "..") {
      if (parts.empty()) throw ArgumentError("module id '" + request + "' leaves the script root");
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = next + 1;
  }
  if (parts.empty()) throw ArgumentError("module id '" + request + "' names no module");
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  // The suffix makes "util" and "./util.js" from the root the same id, and so one cache entry.
  if (out.size() < 3 || out.compare(out.size() - 3, 3, ".js") != 0) out += ".js";
  return out;
}

}  // namespace

struct ScriptEngine::Impl {
  // Times are in seconds on the realtime clock, while scripts pass milliseconds.
  struct Timer {
    double due = 0;
    double interval = 0;
    bool repeat = false;
    ScriptValue callback;
  };

  std::function<double()> realtime;
  std::map<int, Timer> timers;
  // Ids start at 1, so 0 never names a timer and RemoveTimer can use it as its default.
  int nextTimerId = 1;
  // Returned by the globals module at the end of Setup; empty before that and after Dispose.
  ScriptValue runJobs;
  void* moduleCache = nullptr;  // stash object: resolved id → module
  std::unique_ptr<ScriptDebuggerWait> debuggerWait;
  // -1 while no client is attached; the transport functions answer 0 then.
  int debuggerSocket = -1;
  // Set while Tick runs, so that a callback which calls Tick again returns at once.
  bool inTick = false;

  static ScriptEngine& EngineOf(duk_context* ctx) { return *ScriptDetail::CoreOf(ctx)->engine; }

  // native.addTimer(fn, delayMs, repeat) → id
  static duk_ret_t AddTimer(duk_context* ctx) {
    Impl& impl = *EngineOf(ctx).impl_;
    // 250 becomes 0.25. The order of the arguments matters: std::max(0.0, x) yields 0.0 for NaN as
    // well as for negative delays.
    double delay = std::max(0.0, duk_get_number_default(ctx, 1, 0)) / 1000.0;
    Timer t;
    t.due = impl.realtime() + delay;
    t.interval = delay;
    t.repeat = duk_get_boolean_default(ctx, 2, false) != 0;
    t.callback = ScriptValue::FromStack(ctx, 0);
    int id = impl.nextTimerId++;
    impl.timers.emplace(id, std::move(t));
    duk_push_int(ctx, id);
    return 1;
  }

  static duk_ret_t RemoveTimer(duk_context* ctx) {
    // Erasing an unknown id does nothing. A callback may remove its own timer, because Tick calls
    // a copy of the callback.
    EngineOf(ctx).impl_->timers.erase(duk_get_int_default(ctx, 0, 0));
    return 0;
  }

  // native.log(level, text[, stack])
  static duk_ret_t LogLine(duk_context* ctx) {
    int level = duk_get_int_default(ctx, 0, 3);
    std::string text = ScriptText::Get(ctx, 1);
    std::string stack = duk_is_string(ctx, 2) ? ScriptDetail::CleanStack(ScriptText::Get(ctx, 2)) : "";
    Log::Write(static_cast<LogType>(level), text, stack);
    return 0;
  }

  // require(id) of the module whose id the function carries.
  static duk_ret_t Require(duk_context* ctx) {
    // A value that is not a string becomes an empty id, which ResolveModuleId refuses with a
    // message.
    std::string request = duk_is_string(ctx, 0) ? ScriptText::Get(ctx, 0) : std::string();
    duk_push_current_function(ctx);
    duk_get_prop_literal(ctx, -1, ROADNEST_PARENT_KEY);
    std::string parent = duk_is_string(ctx, -1) ? duk_get_string(ctx, -1) : "";
    duk_pop_2(ctx);
    EngineOf(ctx).impl_->Load(ctx, parent, request);
    return 1;
  }

  // Each module gets its own require function carrying its resolved id, which is how "./x" finds
  // the right folder. An empty id stands for the root.
  static void PushRequire(duk_context* ctx, const std::string& moduleId) {
    duk_push_c_function(ctx, Require, 1);
    duk_push_lstring(ctx, moduleId.data(), moduleId.size());
    duk_put_prop_literal(ctx, -2, ROADNEST_PARENT_KEY);
  }

  // Pushes module.exports of the module, loading and running it first when needed. Runs
  // inside a script call: failures become script errors.
  void Load(duk_context* ctx, const std::string& parent, const std::string& request) {
    ScriptEngine& engine = EngineOf(ctx);
    std::string error, id, text, debugPath;
    bool cached = false;
    try {
      // Built-in ids are taken as written; resolving never yields one.
      const bool builtin = IsBuiltinScriptPath(request);
      id = builtin ? request : ResolveModuleId(parent, request);
      duk_push_heapptr(ctx, moduleCache);
      // The lookup leaves the cache object and the value on the stack, with undefined as the value
      // on a miss. A miss pops both; a hit keeps them for the cached branch below.
      cached = duk_get_prop_lstring(ctx, -1, id.data(), id.size()) != 0;
      if (!cached) {
        duk_pop_2(ctx);
        if (builtin) {
          const std::string* found = FindBuiltinScript(id);
          if (found == nullptr) throw IOError("Cannot find module '" + request + "'");
          text = *found;
          debugPath = id;
        } else {
          if (!engine.loader_->FileExists(id)) throw IOError("Cannot find module '" + request + "'");
          text = engine.loader_->ReadFile(id, debugPath);
          // The loader may leave debugPath empty; the id then serves as the file name in stacks
          // and errors.
          if (debugPath.empty()) debugPath = id;
        }
      }
    } catch (const std::exception& e) {
      error = "require('" + request + "') failed: " + e.what();
    }
    // Raised after the catch block has ended, so the C++ exception is finished with before Duktape
    // unwinds.
    if (!error.empty()) ScriptDetail::ThrowScriptError(ctx, error);
    if (cached) {
      // The stack holds cache, module, exports. The two removals take out the module and then the
      // cache, leaving the exports as the result.
      duk_get_prop_literal(ctx, -1, "exports");
      duk_remove(ctx, -2);
      duk_remove(ctx, -2);
      return;
    }
    // The module is cached before it runs, so a cycle sees its partial exports.
    duk_idx_t module = duk_push_object(ctx);
    duk_push_lstring(ctx, id.data(), id.size());
    duk_put_prop_literal(ctx, module, "id");
    duk_push_object(ctx);
    duk_put_prop_literal(ctx, module, "exports");
    duk_push_false(ctx);
    duk_put_prop_literal(ctx, module, "loaded");
    duk_push_heapptr(ctx, moduleCache);
    duk_dup(ctx, module);
    duk_put_prop_lstring(ctx, -2, id.data(), id.size());
    duk_pop(ctx);

    // The opening stays on the module's first line, so line numbers in errors match the file. The
    // newline before the closing brace keeps a trailing "//" comment from swallowing it.
    std::string source =
        "function (exports, require, module, __filename, __dirname) {" + ScriptText::ToEngine(text) + "\n}";
    text.clear();
    ScriptText::Push(ctx, debugPath);
    // The compile takes the file name off the stack and leaves either the function or the error in
    // its place.
    if (duk_pcompile_lstring_filename(ctx, DUK_COMPILE_FUNCTION, source.data(), source.size()) != 0) {
      // Forget leaves the stack as it found it, so the error is still on top for NameTheFile and
      // duk_throw.
      Forget(ctx, id);
      NameTheFile(ctx, debugPath);
      duk_throw(ctx);
    }
    duk_get_prop_literal(ctx, module, "exports");  // this
    duk_get_prop_literal(ctx, module, "exports");
    PushRequire(ctx, id);
    duk_dup(ctx, module);
    ScriptText::Push(ctx, debugPath);
    // "/scripts/ui/panel.js" gives "/scripts/ui" as __dirname; a path without a slash gives an
    // empty string.
    size_t slash = debugPath.rfind('/');
    ScriptText::Push(ctx, slash == std::string::npos ? std::string() : debugPath.substr(0, slash));
    // The call is protected so that the half-built module can leave the cache before the error
    // goes on to the requiring script.
    if (duk_pcall_method(ctx, 5) != DUK_EXEC_SUCCESS) {
      Forget(ctx, id);
      duk_throw(ctx);
    }
    duk_pop(ctx);
    duk_push_true(ctx);
    duk_put_prop_literal(ctx, module, "loaded");
    // Read again after the run, because the module may have assigned a new object to
    // module.exports.
    duk_get_prop_literal(ctx, module, "exports");
    duk_remove(ctx, module);
  }

  // A compile error carries only its line ("parse error (line 21)"); add the file.
  static void NameTheFile(duk_context* ctx, const std::string& file) {
    // Any other thrown value has no message to extend and is left as it is.
    if (!duk_is_error(ctx, -1)) return;
    duk_get_prop_literal(ctx, -1, "message");
    std::string message = duk_is_string(ctx, -1) ? ScriptText::Get(ctx, -1) : std::string();
    duk_pop(ctx);
    ScriptText::Push(ctx, message + " in " + file);
    duk_put_prop_literal(ctx, -2, "message");
  }

  // A module that failed to load is dropped so a later require tries again.
  void Forget(duk_context* ctx, const std::string& id) {
    duk_push_heapptr(ctx, moduleCache);
    duk_del_prop_lstring(ctx, -1, id.data(), id.size());
    duk_pop(ctx);
  }

  // Promise callbacks run only from here. The call site adds "(in a promise job)" to a logged
  // error.
  void RunJobs() {
    if (!runJobs) return;
    ScriptCallSite site("in a promise job");
    runJobs.Call<void>();
  }

  // ---- debugger transport over the connected socket ----
  static duk_size_t DebugRead(void* udata, char* buffer, duk_size_t length) {
    int fd = static_cast<Impl*>(udata)->debuggerSocket;
    if (fd < 0) return 0;
    ssize_t n;
    do {
      n = ::recv(fd, buffer, length, 0);
    } while (n < 0 && errno == EINTR);
    // End of stream and errors both give 0. A successful read may be shorter than length, which
    // Duktape accepts.
    return n > 0 ? static_cast<duk_size_t>(n) : 0;  // 0 detaches
  }
  static duk_size_t DebugWrite(void* udata, const char* buffer, duk_size_t length) {
    int fd = static_cast<Impl*>(udata)->debuggerSocket;
    if (fd < 0) return 0;
    ssize_t n;
    do {
      // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
      // could end the process.
      n = ::send(fd, buffer, length, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n > 0 ? static_cast<duk_size_t>(n) : 0;
  }
  static duk_size_t DebugPeek(void* udata) {
    int fd = static_cast<Impl*>(udata)->debuggerSocket;
    if (fd < 0) return 0;
    pollfd p{fd, POLLIN, 0};
    // The zero timeout makes this a pure look that never blocks the running script.
    if (::poll(&p, 1, 0) <= 0) return 0;
    int available = 0;
    // A closed connection is readable with no bytes waiting. Answering 1 makes Duktape read, get 0
    // and detach.
    if (::ioctl(fd, FIONREAD, &available) != 0 || available <= 0) return 1;  // readable: EOF or data
    return static_cast<duk_size_t>(available);
  }
  // Duktape calls this on every detach, whether the client left or Dispose asked. Resetting the
  // socket to -1 keeps Dispose from closing it twice.
  static void DebugDetached(duk_context*, void* udata) {
    auto* impl = static_cast<Impl*>(udata);
    if (impl->debuggerSocket >= 0) ::close(impl->debuggerSocket);
    impl->debuggerSocket = -1;
    Log::Info("script debugger detached");
  }

  // TakeClient hands over the socket, which this object then owns and closes. Complete comes last,
  // so whoever waits goes on with the debugger already attached.
  void Attach(duk_context* ctx) {
    debuggerSocket = debuggerWait->TakeClient();
    if (debuggerSocket >= 0) {
      duk_debugger_attach(ctx, DebugRead, DebugWrite, DebugPeek, nullptr, nullptr, nullptr, DebugDetached,
                          this);
      Log::Info("script debugger attached");
    }
    debuggerWait->Complete();
  }
};

ScriptEngine::ScriptEngine(std::shared_ptr<ScriptLoader> loader, ScriptEngineOptions options)
    : loader_(std::move(loader)), debuggerPort_(options.debuggerPort), impl_(std::make_unique<Impl>()) {
  // Checked before the heap exists, so this throw has nothing to free.
  if (!loader_) throw ArgumentError("a script engine needs a loader");
  impl_->realtime = options.realtime;
  if (!impl_->realtime) {
    auto start = std::chrono::steady_clock::now();
    impl_->realtime = [start] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
  }
  core_ = std::make_shared<ScriptDetail::Core>();
  core_->self = core_;
  core_->engine = this;
  registry_ = options.registry ? options.registry : &ScriptRegistry::Global();
  core_->registry = registry_;
#if defined(ROADNEST_SCRIPT_BUDGET)
  if (options.instructionBudget > 0) {
    // The division rounds down and the 1 gives even a tiny budget one passing check. For 500,000:
    // 500,000 / 262,144 is 1, plus 1 is 2, so two checks pass and the third raises the error, near
    // 786,000 instructions. Setup draws on the same budget.
    core_->budgetChecksLeft = static_cast<int64_t>(options.instructionBudget / kInstructionsPerCheck) + 1;
  }
#endif
  // The core is the heap's user data, which is how the budget check gets at its counter.
  duk_context* ctx = duk_create_heap(nullptr, nullptr, nullptr, core_.get(), FatalHandler);
  if (ctx == nullptr) throw InvalidOperationError("cannot create a script heap");
  core_->ctx = ctx;
  try {
    // A constructor that throws never gets its destructor run, so the heap must be freed here.
    Setup();
  } catch (...) {
    Dispose();
    throw;
  }
}

void ScriptEngine::Setup() {
  duk_context* ctx = core_->ctx;
  duk_push_array(ctx);
  // Only a raw pointer is kept. Putting the array into the stash keeps the collector from freeing
  // it, and Duktape does not move objects; the module cache below relies on the same.
  core_->refs = duk_get_heapptr(ctx, -1);
  duk_push_global_stash(ctx);
  duk_dup(ctx, -2);
  duk_put_prop_literal(ctx, -2, "refs");
  duk_push_bare_object(ctx);
  impl_->moduleCache = duk_get_heapptr(ctx, -1);
  duk_put_prop_literal(ctx, -2, "modules");
  duk_pop_2(ctx);

  // Globals first: the registry's bindings, then the built-in module installing the rest.
  ScriptDetail::InstallRegistry(*core_);
  Impl::PushRequire(ctx, "");
  duk_put_global_literal(ctx, "require");

  // The globals module exports an installer. It is called with the global object and the native
  // functions, and returns the function that runs promise jobs.
  ScriptValue install = Require(ScriptBuiltins::kGlobalsModule);
  duk_push_global_object(ctx);
  ScriptValue global = ScriptValue::FromStack(ctx, -1);
  duk_pop(ctx);
  duk_push_object(ctx);
  duk_push_c_function(ctx, Impl::AddTimer, 3);
  duk_put_prop_literal(ctx, -2, "addTimer");
  duk_push_c_function(ctx, Impl::RemoveTimer, 1);
  duk_put_prop_literal(ctx, -2, "removeTimer");
  duk_push_c_function(ctx, Impl::LogLine, 3);
  duk_put_prop_literal(ctx, -2, "log");
  ScriptValue native = ScriptValue::FromStack(ctx, -1);
  duk_pop(ctx);
  impl_->runJobs = install.Call<ScriptValue>(global, native);
  if (!impl_->runJobs.IsFunction()) throw InvalidOperationError("the script globals did not install");
}

ScriptEngine::~ScriptEngine() {
  Dispose();
}

// The stack is put back to its old height on both paths, so a failed Eval leaves nothing behind on
// it.
ScriptValue ScriptEngine::Eval(std::string_view code, std::string_view chunkName) {
  if (IsDisposed()) throw InvalidOperationError("the script engine is disposed");
  duk_context* ctx = core_->ctx;
  duk_idx_t top = duk_get_top(ctx);
  std::string source = ScriptText::ToEngine(code);
  ScriptText::Push(ctx, chunkName);
  bool ok = true;
  if (duk_pcompile_lstring_filename(ctx, DUK_COMPILE_EVAL, source.data(), source.size()) != 0) {
    // Compile errors need the chunk name added to the message; errors thrown at run time carry it
    // in their stack.
    Impl::NameTheFile(ctx, std::string(chunkName));
    ok = false;
  } else {
    ok = duk_pcall(ctx, 0) == DUK_EXEC_SUCCESS;
  }
  if (!ok) {
    // Message and stack are copied out before the stack is cut, since that drops the error value.
    std::string message = ScriptDetail::ErrorMessage(ctx, -1);
    std::string stack = ScriptDetail::StackOf(ctx, -1);
    duk_set_top(ctx, top);
    throw ScriptError(message, stack);
  }
  ScriptValue result = ScriptValue::FromStack(ctx, -1);
  duk_set_top(ctx, top);
  return result;
}

ScriptValue ScriptEngine::Require(std::string_view id) {
  duk_context* ctx = Context();
  if (ctx == nullptr) throw InvalidOperationError("the script engine is disposed");
  // Through a script call so the loader runs inside the same protected path as scripts'.
  duk_push_c_function(ctx, Impl::Require, 1);
  // The empty parent makes "./x" and "x" mean the same module.
  duk_push_lstring(ctx, "", 0);
  duk_put_prop_literal(ctx, -2, ROADNEST_PARENT_KEY);
  ScriptText::Push(ctx, id);
  if (duk_pcall(ctx, 1) != DUK_EXEC_SUCCESS) {
    std::string message = ScriptDetail::ErrorMessage(ctx, -1);
    std::string stack = ScriptDetail::StackOf(ctx, -1);
    duk_pop(ctx);
    throw ScriptError(message, stack);
  }
  ScriptValue v = ScriptValue::FromStack(ctx, -1);
  duk_pop(ctx);
  return v;
}

void ScriptEngine::Tick() {
  if (IsDisposed() || impl_->inTick) return;
  impl_->inTick = true;
  // The destructor clears the flag on every way out, exceptions included; otherwise one failure
  // would stop all later ticks.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{impl_->inTick};
  if (impl_->debuggerWait && !impl_->debuggerWait->IsConnected() && impl_->debuggerWait->Poll()) {
    impl_->Attach(core_->ctx);
    // Completing the wait can run host code that disposes the engine.
    if (IsDisposed()) return;
  }
  impl_->RunJobs();
  // Read once, so all timers of this tick are judged against the same moment. It comes after the
  // first jobs, so a zero-delay timer set by a job can still run in this tick.
  double now = impl_->realtime();
  // The due timers are listed before any callback runs. A timer set by a callback waits for the
  // next tick even with no delay, so a chain of them cannot hold up the frame.
  std::vector<std::pair<double, int>> due;
  for (const auto& [id, t] : impl_->timers) {
    if (t.due <= now) due.emplace_back(t.due, id);
  }
  // Sorts by due time and then by id, so timers due at the same moment run in the order they were
  // made.
  std::sort(due.begin(), due.end());
  for (const auto& [when, id] : due) {
    if (IsDisposed()) return;
    auto it = impl_->timers.find(id);
    if (it == impl_->timers.end()) continue;  // cleared by an earlier callback
    // The copy keeps the function alive when the callback clears its own timer.
    ScriptValue callback = it->second.callback;
    const bool repeat = it->second.repeat;
    if (repeat) {
      // A late interval runs once instead of catching up. With interval 0.1, due 0.1 and now 10,
      // the next due time is max(0.2, 10) = 10, so it runs once now and again in the next tick.
      it->second.due = std::max(it->second.due + it->second.interval, now);
    } else {
      // Removed before the call, so a one-shot timer no longer counts as pending inside its own
      // callback.
      impl_->timers.erase(it);
    }
    {
      ScriptCallSite site(repeat ? "in a setInterval callback" : "in a setTimeout callback");
      callback.Call<void>();
    }
    if (IsDisposed()) return;
    impl_->RunJobs();
  }
}

void ScriptEngine::Dispose() {
  if (!core_ || core_->ctx == nullptr) return;
  // Timers and runJobs hold script values, so they must go while the heap still exists.
  impl_->timers.clear();
  impl_->runJobs = ScriptValue();
  duk_context* ctx = core_->ctx;
  if (impl_->debuggerSocket >= 0) duk_debugger_detach(ctx);
  // Set before the withdrawals, so that Calling stops naming this engine while it is being taken
  // down.
  core_->destroying = true;
  core_->WithdrawOwned();
  // Destroying the heap runs the remaining finalizers, so boxes and host functions are deleted
  // only afterwards.
  duk_destroy_heap(ctx);
  for (ScriptDetail::ObjectBox* box : core_->boxes) delete box;
  for (ScriptDetail::HostFunction* fn : core_->hostFunctions) delete fn;
  core_->boxes.clear();
  core_->hostFunctions.clear();
  // Whoever still shares the core sees a null heap pointer and knows that the engine is gone.
  core_->ctx = nullptr;
  core_.reset();  // held script values now see a disposed engine
  if (impl_->debuggerSocket >= 0) ::close(impl_->debuggerSocket);
  impl_->debuggerSocket = -1;
  impl_->debuggerWait.reset();
}

// On a disposed engine the withdrawal is dropped without being run.
void ScriptEngine::Own(std::weak_ptr<const void> watch, std::function<void()> withdraw) {
  if (!IsDisposed()) core_->Own(std::move(watch), std::move(withdraw));
}

size_t ScriptEngine::OwnedCount() const {
  return core_ ? core_->owned.size() : 0;
}

ScriptEngine* ScriptEngine::Calling() {
  ScriptDetail::Core* core = ScriptDetail::CallingCore();
  return core != nullptr && core->ctx != nullptr && !core->destroying ? core->engine : nullptr;
}

bool ScriptEngine::IsDisposed() const {
  return !core_ || core_->ctx == nullptr;
}

void ScriptEngine::DeclareShape(const std::type_info& sig, std::string name) {
  if (IsDisposed()) throw InvalidOperationError("the script engine is disposed");
  // Declaring a shape again changes nothing: the first name and its place in the order stay.
  if (core_->IsShapeDeclared(sig)) return;
  core_->shapes.emplace_back(std::type_index(sig), std::move(name));
}

bool ScriptEngine::IsShapeDeclared(const std::type_info& sig) const {
  return core_ && core_->IsShapeDeclared(sig);
}

std::vector<std::string> ScriptEngine::DeclaredShapes() const {
  std::vector<std::string> out;
  if (core_) {
    for (const auto& s : core_->shapes) out.push_back(s.second);
  }
  return out;
}

ScriptDebuggerWait& ScriptEngine::StartDebuggerWait() {
  if (IsDisposed()) throw InvalidOperationError("the script engine is disposed");
  if (debuggerPort_ < 0) throw InvalidOperationError("the script engine has no debugger port");
  // Repeated calls share one wait. The reference is good until Dispose, which destroys it.
  if (!impl_->debuggerWait) impl_->debuggerWait = std::make_unique<ScriptDebuggerWait>(debuggerPort_);
  return *impl_->debuggerWait;
}

// Blocks the calling thread and attaches directly, without needing a Tick. Returns at once if a
// client has already connected.
void ScriptEngine::WaitForDebugger() {
  ScriptDebuggerWait& wait = StartDebuggerWait();
  if (wait.IsConnected()) return;
  wait.Wait();
  impl_->Attach(core_->ctx);
}

const ScriptRegistry& ScriptEngine::Registry() const {
  return *core_->registry;
}
duk_context* ScriptEngine::Context() const {
  return core_ ? core_->ctx : nullptr;
}
size_t ScriptEngine::PendingTimers() const {
  return impl_->timers.size();
}

}  // namespace Engine
