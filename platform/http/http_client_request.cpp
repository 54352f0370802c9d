/*
 * Wraps one GET on HttpClient in a request that can be sent once. Send moves it from Initial to
 * Processing, and the transfer's callback maps the outcome to a final state through Complete.
 * Abort drops the transfer, so it posts its own Complete to the world.
 */
#include "platform/http/http_client_request.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/text/utf.h"

namespace Engine {

std::string HttpClientResponse::DataAsText() const {
  return Text::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(Data.data()), Data.size()));
}

HttpClientRequest::HttpClientRequest(std::string url, Callback onFinished)
    : url_(std::move(url)), onFinished_(std::move(onFinished)) {}

std::shared_ptr<HttpClientRequest> HttpClientRequest::Create(std::string url, Callback onFinished) {
  return std::make_shared<HttpClientRequest>(std::move(url), std::move(onFinished));
}

void HttpClientRequest::Send() {
  if (state_ != HttpRequestState::Initial) return;
  state_ = HttpRequestState::Processing;
  HttpTransferSpec spec;
  spec.url = url_;
  spec.timeoutSeconds = Timeout;
  spec.httpsOnly = HttpsOnly;
  // The closure keeps the request alive even if the caller lets go of it. This needs an object
  // owned by a shared_ptr, as Create makes it.
  auto self = shared_from_this();
  transfer_ = HttpClient::Start(std::move(spec), [self](const HttpTransferResult& r) {
    switch (r.outcome) {
      case HttpOutcome::Completed:
        self->response_ = HttpClientResponse{r.status, r.reason, r.body};
        self->Complete(HttpRequestState::Finished);
        break;
      case HttpOutcome::NetworkError:
        self->error_ = HttpClientError{r.error, std::string()};
        self->Complete(HttpRequestState::Error);
        break;
      case HttpOutcome::ConnectionTimedOut:
        self->Complete(HttpRequestState::ConnectionTimedOut);
        break;
      case HttpOutcome::TimedOut:
        self->Complete(HttpRequestState::TimedOut);
        break;
      case HttpOutcome::Aborted:
        self->Complete(HttpRequestState::Aborted);
        break;
    }
  });
}

void HttpClientRequest::Abort() {
  if (state_ != HttpRequestState::Processing) return;
  HttpClient::Abort(transfer_);
  // Set at once, so a second Abort returns early and posts no further completion.
  state_ = HttpRequestState::Aborted;
  auto self = shared_from_this();
  // The callback runs later, as every completion does, never inside the caller's code.
  World::Current().Post([self] { self->Complete(HttpRequestState::Aborted); });
}

void HttpClientRequest::Complete(HttpRequestState state) {
  state_ = state;
  // Moving the callback out first makes it run at most once and breaks the ownership cycle when it
  // captures the request itself. The response is null unless the transfer completed.
  Callback callback = std::move(onFinished_);
  onFinished_ = nullptr;
  transfer_.reset();
  if (callback) callback(*this, Response());
}

}  // namespace Engine
