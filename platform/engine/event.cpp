#include "platform/engine/event.h"

#include "platform/engine/log.h"

namespace Engine {

void LogListenerError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Exception(e.what(), "at an event listener");
  } catch (...) {
    Log::Exception("unknown exception", "at an event listener");
  }
}

}  // namespace Engine
