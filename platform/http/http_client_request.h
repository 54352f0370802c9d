// Engine::HttpClientRequest: the HTTP client's request with a whole-request time-out, a
// completion callback and final states (finished with a response, error, aborted, connection
// timed out, timed out). The callback runs once, on the main thread, at a later poll.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_client.h"

namespace Engine {

enum class HttpRequestState { Initial, Processing, Finished, Error, Aborted, ConnectionTimedOut, TimedOut };

struct HttpClientResponse {
  int StatusCode = 0;
  std::string Message;
  std::vector<uint8_t> Data;

  // 2xx.
  bool IsSuccess() const { return StatusCode >= 200 && StatusCode < 300; }
  // The body read as UTF-8; invalid sequences become U+FFFD.
  std::string DataAsText() const;
};

// What went wrong in the Error state.
struct HttpClientError {
  std::string Message;
  std::string StackTrace;
};

class HttpClientRequest : public std::enable_shared_from_this<HttpClientRequest> {
 public:
  using Callback = std::function<void(HttpClientRequest& request, const HttpClientResponse* response)>;

  // A GET of url.
  static std::shared_ptr<HttpClientRequest> Create(std::string url, Callback onFinished);

  // The whole request, in seconds.
  double Timeout = 60.0;
  // Refuses plain http, redirects included.
  bool HttpsOnly = false;

  // Starts the request once; it stays alive until its callback ran.
  void Send();
  // Ends a running request: the state becomes Aborted and the callback runs at the next poll.
  void Abort();

  const std::string& Url() const { return url_; }
  HttpRequestState State() const { return state_; }
  // Set in the Finished state.
  const HttpClientResponse* Response() const { return response_ ? &*response_ : nullptr; }
  // Set in the Error state.
  const std::optional<HttpClientError>& Exception() const { return error_; }

  HttpClientRequest(std::string url, Callback onFinished);

 private:
  void Complete(HttpRequestState state);

  std::string url_;
  Callback onFinished_;
  HttpRequestState state_ = HttpRequestState::Initial;
  std::shared_ptr<HttpTransfer> transfer_;
  std::optional<HttpClientResponse> response_;
  std::optional<HttpClientError> error_;
};

}  // namespace Engine
