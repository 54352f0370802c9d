/*
 * Sends its GET on construction and gives the body only on Success, so an error page's text stays
 * hidden.
 */
#include "platform/http/web_fetch.h"

namespace Engine {

WebFetch::WebFetch(std::string url) : request_(HttpRequest::Get(std::move(url))) {
  request_.Send();
}

std::string WebFetch::text() const {
  if (!request_.isDone() || request_.result() != HttpRequest::Result::Success) return {};
  return request_.downloadHandler().text();
}

std::string WebFetch::error() const {
  return request_.error();
}

}  // namespace Engine
