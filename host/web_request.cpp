/*
 * Sends HTTP requests from static calls and hands the outcome to a callback once a coroutine on
 * the scene's WebRequest sees the transfer done. The verbs wrap their text callback with AsText
 * and go through Request, which turns a failed result into an empty optional, and then
 * SendRequest, which builds the engine request and starts SendRoutine on the instance. The query
 * builder string is shared by all calls and has to be empty between them.
 */
#include "host/web_request.h"

#include "platform/engine/errors.h"
#include "platform/text/url_escape.h"

namespace {

// The shared builder of query URLs; used and cleared within one call on the main thread.
std::string& SB() {
  static std::string builder = [] {
    std::string text;
    text.reserve(1024);
    return text;
  }();
  return builder;
}

}  // namespace

std::string WebRequest::JointParametersWithUrl(const std::string& url,
                                               const std::optional<Dictionary>& parameters) {
  // Absent and empty differ: without a dictionary "/q" stays "/q", while an empty one skips the
  // loop below and gives "/q?".
  if (!parameters) return url;
  std::string& sb = SB();
  sb += url;
  sb += '?';
  bool first = true;
  for (const auto& [key, value] : *parameters) {
    if (!first) sb += '&';
    first = false;
    // Escaped so that a "&" or "=" in a value cannot split the query.
    sb += Engine::Text::UriEscape(key);
    sb += '=';
    sb += Engine::Text::UriEscape(value);
  }
  // The copy has to come before clear(), because sb refers to the shared string; left uncleared,
  // it would put this URL in front of the next one.
  std::string joined = sb;
  sb.clear();
  return joined;
}

Engine::HttpRequest WebRequest::CreateRequest(RequestMethod method, const std::string& url,
                                              const std::optional<Dictionary>& parameters,
                                              const std::optional<Dictionary>& header,
                                              std::vector<uint8_t> data) {
  std::optional<Engine::HttpRequest> request;
  // Each method reads its own input and drops the rest: Put takes data, Post sends the pairs as
  // fields, Get puts them in the URL.
  switch (method) {
    case RequestMethod::Put:
      request.emplace(Engine::HttpRequest::Put(url, std::move(data)));
      break;
    case RequestMethod::Post:
      request.emplace(Engine::HttpRequest::Post(url, parameters.value_or(Dictionary())));
      break;
    case RequestMethod::Get:
      request.emplace(Engine::HttpRequest::Get(JointParametersWithUrl(url, parameters)));
      break;
    default:
      throw Engine::ArgumentError(
          "Specified argument was out of the range of valid values. (Parameter 'method'"
          ") Actual value was " +
          std::to_string(static_cast<int>(method)) + ".");
  }
  if (header) {
    for (const auto& [name, value] : *header) request->SetRequestHeader(name, value);
  }
  // *request is an lvalue, so without the move this would ask for a copy. The optional is filled
  // here, since the default branch throws.
  return std::move(*request);
}

// Both parameters are taken by value so that they live in the coroutine frame: the caller's
// objects are gone after the first suspension, and the wait below refers to request.
Engine::Routine WebRequest::SendRoutine(Engine::HttpRequest request, RequestHandler handler) {
  request.Send();
  // No time-out: the request lasts as long as the transport lets it. Ending the routine (the
  // component is destroyed) aborts the transfer with the request.
  co_await Engine::WaitUntil([&request] { return request.isDone(); });
  if (handler) handler(request);
}

void WebRequest::SendRequest(RequestMethod method, const std::string& url,
                             const std::optional<Dictionary>& parameters,
                             const std::optional<Dictionary>& header, std::vector<uint8_t> data,
                             RequestHandler requestHandler) {
  // Built before the instance is looked up, so a bad method or header raises even when no
  // WebRequest exists; in that case the built request is dropped unsent.
  Engine::HttpRequest request = CreateRequest(method, url, parameters, header, std::move(data));
  WebRequest* self = instance();
  if (self == nullptr) return;
  self->StartCoroutine(self->SendRoutine(std::move(request), std::move(requestHandler)));
}

void WebRequest::Request(RequestMethod method, const std::string& url,
                         const std::optional<Dictionary>& parameters, const std::optional<Dictionary>& header,
                         std::vector<uint8_t> data, HandlerCallback callback) {
  SendRequest(method, url, parameters, header, std::move(data),
              [callback = std::move(callback)](Engine::HttpRequest& request) {
                // Tested inside the wrapper, so an absent callback does not stop the request from
                // being sent.
                if (!callback) return;
                if (request.result() != Engine::HttpRequest::Result::Success) {
                  callback(std::nullopt);
                } else {
                  callback(request.downloadHandler());
                }
              });
}

namespace {

WebRequest::HandlerCallback AsText(WebRequest::TextCallback callback) {
  // An empty callback stays empty, so that Request's own test catches it; wrapped, it would look
  // present and calling it would throw std::bad_function_call.
  if (!callback) return {};
  return [callback = std::move(callback)](const std::optional<Engine::DownloadHandler>& handler) {
    if (handler) {
      callback(handler->text());
    } else {
      callback(std::nullopt);
    }
  };
}

}  // namespace

void WebRequest::Get(const std::string& url, TextCallback callback) {
  Request(RequestMethod::Get, url, std::nullopt, std::nullopt, {}, AsText(std::move(callback)));
}

void WebRequest::Get(const std::string& url, const std::optional<Dictionary>& parameters,
                     TextCallback callback) {
  Request(RequestMethod::Get, url, parameters, std::nullopt, {}, AsText(std::move(callback)));
}

void WebRequest::Get(const std::string& url, const std::optional<Dictionary>& parameters,
                     const std::optional<Dictionary>& header, TextCallback callback) {
  Request(RequestMethod::Get, url, parameters, header, {}, AsText(std::move(callback)));
}

void WebRequest::Post(const std::string& url, const std::optional<Dictionary>& parameters,
                      const std::optional<Dictionary>& header, TextCallback callback) {
  Request(RequestMethod::Post, url, parameters, header, {}, AsText(std::move(callback)));
}

void WebRequest::Put(const std::string& url, std::vector<uint8_t> data, TextCallback callback) {
  Request(RequestMethod::Put, url, std::nullopt, std::nullopt, std::move(data), AsText(std::move(callback)));
}
