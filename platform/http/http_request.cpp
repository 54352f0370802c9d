/*
 * Collects method, URL, headers and body in a transfer spec, hands it to HttpClient::Start and
 * translates the transfer's result into a result, status, error and body. The request owns its
 * State; the completion callback only holds it weakly, so a destroyed request gets no late result.
 * A request is settled once, by the callback or by Abort, whichever comes first, and done marks
 * that.
 */
#include "platform/http/http_request.h"

#include "platform/engine/errors.h"
#include "platform/text/url_escape.h"
#include "platform/text/utf.h"

namespace Engine {

// Lives on the heap so that the callback's pointer stays valid when the HttpRequest itself is
// moved. The transfer is null until Send.
struct HttpRequest::State {
  HttpTransferSpec spec;
  std::shared_ptr<HttpTransfer> transfer;
  bool sent = false;
  bool done = false;
  Result result = Result::InProgress;
  int status = 0;
  std::string error;
  DownloadHandler handler;
};

namespace {

// A line break would end the header line early and let the rest pass as a further header. The name
// serves only the message and is sanitized there, since it may hold the bad bytes itself.
void CheckHeaderText(std::string_view text, std::string_view what, std::string_view name) {
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == '\0') {
      throw ArgumentError("The request header " + std::string(what) + " of \"" + Text::SanitizeUtf8(name) +
                          "\" holds a line break or NUL");
    }
  }
}

}  // namespace

std::string DownloadHandler::text() const {
  return Text::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

HttpRequest::HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
HttpRequest::HttpRequest(HttpRequest&&) noexcept = default;
// The transfer being replaced is aborted first, as no handle to it is left afterwards. Moving a
// request onto itself changes nothing.
HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
  if (this != &other) {
    if (state_) HttpClient::Abort(state_->transfer);
    state_ = std::move(other.state_);
  }
  return *this;
}

HttpRequest::~HttpRequest() {
  // A moved-from request has no state, and a settled one has nothing left to abort.
  if (state_ && !state_->done) HttpClient::Abort(state_->transfer);
}

HttpRequest HttpRequest::Get(std::string url) {
  auto state = std::make_shared<State>();
  state->spec.method = "GET";
  state->spec.url = std::move(url);
  return HttpRequest(std::move(state));
}

HttpRequest HttpRequest::Post(std::string url, const HttpPairs& form) {
  auto state = std::make_shared<State>();
  state->spec.method = "POST";
  state->spec.url = std::move(url);
  std::string body;
  for (const auto& [name, value] : form) {
    // Testing for an empty body is enough to place the separators: even a pair of empty strings
    // has added "=" by then.
    if (!body.empty()) body.push_back('&');
    body += Text::UrlEscape(name);
    body.push_back('=');
    body += Text::UrlEscape(value);
  }
  state->spec.body.assign(body.begin(), body.end());
  return HttpRequest(std::move(state));
}

HttpRequest HttpRequest::Put(std::string url, std::vector<uint8_t> data) {
  auto state = std::make_shared<State>();
  state->spec.method = "PUT";
  state->spec.url = std::move(url);
  state->spec.body = std::move(data);
  return HttpRequest(std::move(state));
}

// Everything is checked before the header is stored, so a throw leaves the list as it was. A
// repeated name is appended, not replaced.
void HttpRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  if (state_->sent) throw ArgumentError("The request was already sent: " + state_->spec.url);
  if (name.empty() || name.find(':') != std::string_view::npos) {
    throw ArgumentError("Bad request header name \"" + Text::SanitizeUtf8(name) + "\"");
  }
  CheckHeaderText(name, "name", name);
  CheckHeaderText(value, "value", name);
  state_->spec.headers.emplace_back(std::string(name), std::string(value));
}

void HttpRequest::SetTimeout(double seconds) {
  state_->spec.timeoutSeconds = seconds;
}

void HttpRequest::Send() {
  if (state_->sent) return;
  state_->sent = true;
  std::weak_ptr<State> weak = state_;
  state_->transfer = HttpClient::Start(state_->spec, [weak](const HttpTransferResult& r) {
    auto state = weak.lock();
    // After Abort the request is already done, and a late result must not overwrite "Request
    // aborted".
    if (!state || state->done) return;
    state->done = true;
    state->status = r.status;
    // Here the body is dropped, while an answer of 400 or more keeps its body for the caller. 399
    // still counts as Success.
    if (r.outcome != HttpOutcome::Completed) {
      state->result = Result::ConnectionError;
      state->error = r.error.empty() ? "Cannot connect to destination host" : r.error;
    } else if (r.status >= 400) {
      state->result = Result::ProtocolError;
      state->error = "HTTP/1.1 " + std::to_string(r.status) + " " + r.reason;
      state->handler.data = r.body;
    } else {
      state->result = Result::Success;
      state->handler.data = r.body;
    }
  });
}

void HttpRequest::Abort() {
  if (state_->done) return;
  HttpClient::Abort(state_->transfer);
  // Marks an unsent request as sent too, so a later Send cannot start it.
  state_->sent = true;
  state_->done = true;
  state_->result = Result::ConnectionError;
  state_->error = "Request aborted";
}

// The accessors read state_ unchecked; a moved-from request may only be destroyed or assigned to.
const std::string& HttpRequest::method() const {
  return state_->spec.method;
}
const std::string& HttpRequest::url() const {
  return state_->spec.url;
}
const HttpPairs& HttpRequest::headers() const {
  return state_->spec.headers;
}
bool HttpRequest::isDone() const {
  return state_->done;
}
HttpRequest::Result HttpRequest::result() const {
  return state_->result;
}
int HttpRequest::responseCode() const {
  return state_->status;
}
const std::string& HttpRequest::error() const {
  return state_->error;
}
const DownloadHandler& HttpRequest::downloadHandler() const {
  return state_->handler;
}

}  // namespace Engine
