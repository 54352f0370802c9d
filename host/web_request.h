// WebRequest: the host's small HTTP client component. GET with query parameters and headers,
// POST of form fields with headers and PUT of raw bytes, each a waiting routine on the one
// WebRequest of the scene; the caller gets the body as text, or none when the request failed
// (an HTTP error status or no answer). The hot update's configuration poll and the cloud save
// use it; scripts cannot reach it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/engine/routine.h"
#include "platform/http/http_request.h"

class WebRequest : public Singleton<WebRequest> {
 public:
  enum class RequestMethod { Get = 0, Post = 1, Put = 2 };
  // Text keys to text values, in the caller's order.
  using Dictionary = Engine::HttpPairs;
  using TextCallback = std::function<void(const std::optional<std::string>& text)>;
  using HandlerCallback = std::function<void(const std::optional<Engine::DownloadHandler>& handler)>;
  using RequestHandler = std::function<void(Engine::HttpRequest& request)>;

  // Without a WebRequest in the loaded scenes nothing is sent and no callback runs (the
  // singleton's error is logged). An absent callback still sends. Header values or names with
  // CR, LF or NUL raise ArgumentError before anything is sent.
  static void Get(const std::string& url, TextCallback callback);
  static void Get(const std::string& url, const std::optional<Dictionary>& parameters, TextCallback callback);
  static void Get(const std::string& url, const std::optional<Dictionary>& parameters,
                  const std::optional<Dictionary>& header, TextCallback callback);
  static void Post(const std::string& url, const std::optional<Dictionary>& parameters,
                   const std::optional<Dictionary>& header, TextCallback callback);
  // No headers: the body alone.
  static void Put(const std::string& url, std::vector<uint8_t> data, TextCallback callback);

  // The common path: the finished request's body, or none on failure.
  static void Request(RequestMethod method, const std::string& url,
                      const std::optional<Dictionary>& parameters, const std::optional<Dictionary>& header,
                      std::vector<uint8_t> data, HandlerCallback callback);
  // The same routine handing over the finished request itself, failures included.
  static void SendRequest(RequestMethod method, const std::string& url,
                          const std::optional<Dictionary>& parameters,
                          const std::optional<Dictionary>& header, std::vector<uint8_t> data,
                          RequestHandler requestHandler);

  // The engine request of a method; ArgumentError naming "method" for a value outside 0-2.
  static Engine::HttpRequest CreateRequest(RequestMethod method, const std::string& url,
                                           const std::optional<Dictionary>& parameters,
                                           const std::optional<Dictionary>& header,
                                           std::vector<uint8_t> data);
  // url + "?" + the pairs joined by "&", keys and values percent-encoded outside RFC 3986's
  // unreserved set; the URL unchanged without parameters.
  static std::string JointParametersWithUrl(const std::string& url,
                                            const std::optional<Dictionary>& parameters);

 private:
  Engine::Routine SendRoutine(Engine::HttpRequest request, RequestHandler handler);
};
