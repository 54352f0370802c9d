// Engine::HttpRequest: the engine's web request as components use it from a routine: a GET,
// a POST of a form or a PUT of bytes, request headers, Send, then wait for isDone. A status of
// 400 or more is a protocol error, no answer a connection error. Destroying the request (the
// routine that holds it ends) aborts its transfer.
//
//   auto request = Engine::HttpRequest::Get(url);
//   request.Send();
//   co_await Engine::WaitUntil([&] { return request.isDone(); });
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/http_client.h"

namespace Engine {

// The body of a finished request.
struct DownloadHandler {
  std::vector<uint8_t> data;
  // The body read as UTF-8; invalid sequences become U+FFFD.
  std::string text() const;
};

class HttpRequest {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError };

  static HttpRequest Get(std::string url);
  // The fields form-encoded ("a=1&b=x+y") as an application/x-www-form-urlencoded body.
  static HttpRequest Post(std::string url, const HttpPairs& form);
  static HttpRequest Put(std::string url, std::vector<uint8_t> data);

  HttpRequest(HttpRequest&&) noexcept;
  HttpRequest& operator=(HttpRequest&&) noexcept;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest();

  // Raises ArgumentError for a name or value holding CR, LF or NUL (or an empty name, or a
  // name with ":"), and for a request already sent.
  void SetRequestHeader(std::string_view name, std::string_view value);
  // The whole transfer; 0 (default) sets none.
  void SetTimeout(double seconds);
  // Starts the transfer once; later calls do nothing.
  void Send();
  // Ends the transfer: a connection error "Request aborted", done at once.
  void Abort();

  const std::string& method() const;
  const std::string& url() const;
  const HttpPairs& headers() const;
  bool isDone() const;
  Result result() const;
  // The status of the answer; 0 without one.
  int responseCode() const;
  // The network error, or "HTTP/1.1 404 Not Found" for a protocol error; empty on success.
  const std::string& error() const;
  const DownloadHandler& downloadHandler() const;

 private:
  struct State;
  explicit HttpRequest(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

}  // namespace Engine
