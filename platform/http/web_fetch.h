// Engine::WebFetch: the engine's simple web fetch: a GET that starts when it is made, done,
// text or error. A status of 400 or more counts as an error. Destroying it releases the
// transfer.
#pragma once

#include <string>

#include "platform/http/http_request.h"

namespace Engine {

class WebFetch {
 public:
  explicit WebFetch(std::string url);

  bool isDone() const { return request_.isDone(); }
  // The body as UTF-8 text; empty until done or after an error.
  std::string text() const;
  // Empty on success.
  std::string error() const;

 private:
  HttpRequest request_;
};

}  // namespace Engine
