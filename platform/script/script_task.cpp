// The script side of host tasks: a pending promise of the script's own Promise whose settlers
// the host keeps until the task completes.
#include <exception>

#include "platform/script/script_text.h"
#include "platform/script/script_traits.h"

namespace Engine::ScriptDetail {
namespace {

// The executor handed to `new Promise(...)`: it only keeps the two settlers.
struct CaptureSettlers : HostFunction {
  std::shared_ptr<PromiseSettlers> out;
  duk_ret_t Call(duk_context* ctx) override {
    if (out) {
      out->resolve = ScriptValue::FromStack(ctx, 0);
      out->reject = ScriptValue::FromStack(ctx, 1);
      out.reset();  // a second call (there is none from Promise) changes nothing
    }
    return 0;
  }
};

}  // namespace

PromiseSettlers PushPendingPromise(duk_context* ctx) {
  duk_get_global_literal(ctx, "Promise");
  if (!duk_is_function(ctx, -1)) {
    duk_pop(ctx);
    throw InvalidOperationError("scripts have no Promise to receive a host task");
  }
  auto settlers = std::make_shared<PromiseSettlers>();
  auto executor = std::make_unique<CaptureSettlers>();
  executor->out = settlers;
  PushHostFunction(ctx, std::move(executor));
  duk_new(ctx, 1);
  if (!settlers->resolve.IsFunction() || !settlers->reject.IsFunction()) {
    duk_pop(ctx);
    throw InvalidOperationError("the script's Promise did not hand out its resolve and reject functions");
  }
  return *settlers;
}

void RejectWithError(const ScriptValue& reject, const std::string& message) {
  duk_context* ctx = reject.Context();
  if (ctx == nullptr || !reject.IsValid()) return;
  std::string text = ScriptText::ToEngine(message);
  duk_push_error_object(ctx, DUK_ERR_ERROR, "%s", text.c_str());
  ScriptValue error = ScriptValue::FromStack(ctx, -1);
  duk_pop(ctx);
  reject.Call<void>(error);
}

std::string FaultMessage(const std::function<void()>& rethrow) {
  try {
    rethrow();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "the host task failed";
  }
  return "the host task failed";
}

}  // namespace Engine::ScriptDetail
