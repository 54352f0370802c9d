/*
 * Turns the exception being handled into a log entry that names the component, the handler kind
 * and the object.
 */
#include "platform/ui/event_handlers.h"

#include <exception>
#include <string>

#include "platform/engine/component_type.h"
#include "platform/engine/log.h"

namespace Engine {

void LogHandlerError(const Component* component, const char* kind) {
  std::string where = "at ";
  if (component) {
    where += component->type().name.empty() ? component->type().className : component->type().name;
    where += ".";
  }
  where += kind;
  if (component && component->gameObject()) where += " (object \"" + component->gameObject()->name() + "\")";
  try {
    // Call this only from inside a catch block: elsewhere current_exception() is null, which
    // rethrow_exception does not accept.
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Exception(e.what(), where);
  } catch (...) {
    Log::Exception("unknown exception", where);
  }
}

}  // namespace Engine
