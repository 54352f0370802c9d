/*
 * Runs HTTP transfers over a libcurl multi handle that is created on first use. Start files an
 * entry and either hands it to curl or fills it at once from a scripted transport. Poll, called by
 * a frame system, steps curl, marks the ended entries, takes them out of the table and only then
 * runs their callbacks. Settle drives curl too but leaves delivery to Poll. The shared client
 * state has no lock, so these calls belong on one thread.
 */
#include "platform/http/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Engine {

namespace {

// curl keeps raw pointers to this object as callback data, and into spec.body for uploads. It must
// therefore stay at one address until Release, which is why the table holds it by unique_ptr.
struct Active {
  std::shared_ptr<HttpTransfer> transfer;
  HttpClient::DoneCallback onDone;
  CURL* easy = nullptr;  // null for a scripted answer
  // curl does not copy this list, so it has to outlive the easy handle.
  curl_slist* headers = nullptr;
  HttpTransferSpec spec;
  HttpTransferResult result;
  std::string statusLine;
  bool finished = false;
};

struct Client {
  CURLM* multi = nullptr;
  uint64_t nextId = 1;
  // In start order, so deliveries of one poll keep it.
  std::map<uint64_t, std::unique_ptr<Active>> active;
  std::shared_ptr<ScriptedTransport> transport;
  // Alive while the frame system is registered in the current world: World::Reset drops the
  // system and with it this token.
  std::weak_ptr<int> systemToken;

  // The easy handles leave the multi handle before that one is cleaned up.
  ~Client() {
    for (auto& [id, a] : active) Release(*a);
    if (multi) curl_multi_cleanup(multi);
  }

  // Detaches from the multi handle first, then destroys the easy handle, then frees the header
  // list it pointed to. The pointers are nulled, so a second call does nothing.
  void Release(Active& a) {
    if (a.easy) {
      curl_multi_remove_handle(multi, a.easy);
      curl_easy_cleanup(a.easy);
      a.easy = nullptr;
    }
    if (a.headers) {
      curl_slist_free_all(a.headers);
      a.headers = nullptr;
    }
  }
};

Client& C() {
  static Client client;
  return client;
}

// After return, the closure held by the world is the token's only owner. While it lives, further
// calls add nothing; once the world drops it, the next Start registers Poll again.
void EnsureFrameSystem() {
  Client& c = C();
  if (!c.systemToken.expired()) return;
  auto token = std::make_shared<int>(0);
  c.systemToken = token;
  World::Current().AddFrameSystem(FramePhase::Early, [token] { HttpClient::Poll(); });
}

CURLM* Multi() {
  Client& c = C();
  if (!c.multi) {
    // The static makes the global initialisation run once. With scripted answers alone this
    // function is never reached, so Poll and Settle must cope with a null multi handle.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    c.multi = curl_multi_init();
  }
  return c.multi;
}

// curl delivers a body in several chunks, so each is appended. Returning less than the given size
// would make curl fail the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* a = static_cast<Active*>(user);
  a->result.body.insert(a->result.body.end(), data, data + size * count);
  return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* a = static_cast<Active*>(user);
  // The header data is not null-terminated; its length comes only from size * count.
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // Each response of a redirect chain starts again; its body replaces the earlier one.
    a->statusLine = std::string(line);
    a->result.body.clear();
  }
  return size * count;
}

// "HTTP/1.1 404 Not Found\r\n" -> "Not Found".
std::string ReasonOf(const std::string& statusLine) {
  size_t first = statusLine.find(' ');
  if (first == std::string::npos) return {};
  size_t second = statusLine.find(' ', first + 1);
  // HTTP/2 has no reason phrase: "HTTP/2 404" has one space and ends here, and "HTTP/2 404 \r\n"
  // is trimmed to nothing below. Finish then falls back to ReasonPhrase.
  if (second == std::string::npos) return {};
  std::string reason = statusLine.substr(second + 1);
  while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' ')) {
    reason.pop_back();
  }
  return reason;
}

bool Setup(Active& a) {
  CURL* easy = curl_easy_init();
  if (!easy) return false;
  // Stored before anything else can fail, so the caller's Release finds the handle when Setup
  // returns false.
  a.easy = easy;
  const HttpTransferSpec& spec = a.spec;
  curl_easy_setopt(easy, CURLOPT_URL, spec.url.c_str());
  // The same list limits the first URL and the redirects, so with httpsOnly a redirect to http
  // ends the transfer with an error.
  const char* protocols = spec.httpsOnly ? "https" : "http,https";
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  // Keeps curl from using signals, which are process-wide, for its time-outs.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &a);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &a);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  const std::string caFile = Application::Setting("HTTP_CA_FILE");
  if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
  // 2.5 seconds become 2500 ms; zero or less leaves the option unset, so curl puts no limit on the
  // whole transfer.
  if (spec.timeoutSeconds > 0.0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(spec.timeoutSeconds * 1000.0));
  }
  if (spec.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The body may hold zero bytes, so its size is given explicitly instead of being measured as a
    // C string. curl reads it in place, without a copy.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(spec.body.data()));
  } else if (spec.method == "PUT") {
    // POSTFIELDS makes curl build a POST; the custom request only replaces the method word with
    // PUT.
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(spec.body.data()));
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  for (const auto& [name, value] : spec.headers) {
    // curl takes "Name:" as an order to drop that header, while "Name;" sends it with an empty
    // value. So X-Tag with no value becomes "X-Tag;".
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    a.headers = curl_slist_append(a.headers, line.c_str());
  }
  // Without this, curl would label the POSTFIELDS body as a URL-encoded form.
  if (spec.method == "PUT")
    a.headers = curl_slist_append(a.headers, "Content-Type: application/octet-stream");
  // curl would add "Expect: 100-continue" to larger bodies; a plain request suits every peer.
  if (spec.method != "GET") a.headers = curl_slist_append(a.headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, a.headers);
  return curl_multi_add_handle(Multi(), easy) == CURLM_OK;
}

// Reads from the easy handle, so it must run before Release. It only records the result; Poll
// delivers it.
void Finish(Active& a, CURLcode code) {
  HttpTransferResult& r = a.result;
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &status);
    r.outcome = HttpOutcome::Completed;
    r.status = static_cast<int>(status);
    r.reason = ReasonOf(a.statusLine);
    if (r.reason.empty()) r.reason = HttpClient::ReasonPhrase(r.status);
  } else {
    // A body cut off midway is dropped, so a failed transfer reports no partial data.
    r.body.clear();
    r.error = curl_easy_strerror(code);
    r.outcome = HttpOutcome::NetworkError;
    if (code == CURLE_OPERATION_TIMEDOUT) {
      // The connect time is in microseconds and stays 0 if no connection was made: 30000 gives
      // TimedOut, 0 gives ConnectionTimedOut.
      curl_off_t connected = 0;
      curl_easy_getinfo(a.easy, CURLINFO_CONNECT_TIME_T, &connected);
      r.outcome = connected > 0 ? HttpOutcome::TimedOut : HttpOutcome::ConnectionTimedOut;
    }
  }
  a.finished = true;
}

}  // namespace

void ScriptedTransport::Answer(std::string url, HttpTransferResult result) {
  std::lock_guard lock(mutex_);
  answers_[std::move(url)] = std::move(result);
}

std::vector<ScriptedTransport::Request> ScriptedTransport::Requests() const {
  std::lock_guard lock(mutex_);
  return std::vector<Request>(requests_.begin(), requests_.end());
}

// Records the request before the lookup, so unanswered ones show up too. The match is on the exact
// URL, whatever the method, and an answer stays in place for repeated requests.
HttpTransferResult ScriptedTransport::Take(const HttpTransferSpec& spec) {
  std::lock_guard lock(mutex_);
  requests_.push_back(Request{spec.method, spec.url, spec.headers, spec.body, spec.timeoutSeconds});
  if (auto it = answers_.find(spec.url); it != answers_.end()) return it->second;
  HttpTransferResult none;
  none.error = "no scripted answer for " + spec.url;
  return none;
}

std::shared_ptr<HttpTransfer> HttpClient::Start(HttpTransferSpec spec, DoneCallback onDone) {
  Client& c = C();
  auto active = std::make_unique<Active>();
  // Ids only grow, which gives the table its start order.
  active->transfer = std::make_shared<HttpTransfer>(c.nextId++);
  active->onDone = std::move(onDone);
  active->spec = std::move(spec);
  if (c.transport) {
    active->result = c.transport->Take(active->spec);
    active->finished = true;
  } else if (!Setup(*active)) {
    // A failed setup is also reported through the callback, with the default NetworkError outcome.
    c.Release(*active);
    active->result.error = "the transfer could not be set up";
    active->finished = true;
  }
  // Copied out first, because active is empty after the move into the table.
  auto transfer = active->transfer;
  c.active.emplace(transfer->id(), std::move(active));
  EnsureFrameSystem();
  return transfer;
}

void HttpClient::Abort(const std::shared_ptr<HttpTransfer>& transfer) {
  if (!transfer) return;
  Client& c = C();
  auto it = c.active.find(transfer->id());
  if (it == c.active.end()) return;
  c.Release(*it->second);
  c.active.erase(it);
}

void HttpClient::Poll() {
  Client& c = C();
  if (c.active.empty()) return;
  if (c.multi) {
    int running = 0;
    curl_multi_perform(c.multi, &running);
    int left = 0;
    // A message is valid only until its handle is removed, so Finish just marks the entry and the
    // release waits for the loop below.
    while (CURLMsg* message = curl_multi_info_read(c.multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      for (auto& [id, a] : c.active) {
        if (a->easy == message->easy_handle) {
          Finish(*a, message->data.result);
          break;
        }
      }
    }
  }
  // Finished entries leave the table before any callback runs, so a callback may call Start, Abort
  // or Reset without disturbing an iteration.
  std::vector<std::unique_ptr<Active>> done;
  for (auto it = c.active.begin(); it != c.active.end();) {
    if (it->second->finished) {
      c.Release(*it->second);
      done.push_back(std::move(it->second));
      it = c.active.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& a : done) {
    if (!a->onDone) continue;
    // One throwing callback must not keep the remaining completions from being delivered.
    try {
      a->onDone(a->result);
    } catch (const std::exception& e) {
      Log::Exception(std::string("An HTTP completion failed: ") + e.what());
    }
  }
}

void HttpClient::Settle(double limitSeconds) {
  Client& c = C();
  if (!c.multi) return;
  using Steady = std::chrono::steady_clock;
  // A negative limit counts as 0: curl is stepped once, then the loop ends.
  const auto deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                            std::chrono::duration<double>(std::max(0.0, limitSeconds)));
  for (;;) {
    int running = 0;
    curl_multi_perform(c.multi, &running);
    if (running == 0) return;
    const auto now = Steady::now();
    if (now >= deadline) return;
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // Waits for socket activity in slices of 1 to 100 ms. With 250 ms left it waits at most 100; a
    // remainder under 1 ms truncates to 0 and is raised to 1, which avoids spinning.
    curl_multi_poll(c.multi, nullptr, 0, static_cast<int>(std::clamp<long long>(wait, 1, 100)), nullptr);
  }
}

size_t HttpClient::InFlight() {
  return C().active.size();
}

// Only later starts are affected; running transfers stay with curl.
void HttpClient::SetTransport(std::shared_ptr<ScriptedTransport> transport) {
  C().transport = std::move(transport);
}

// Drops the callbacks unrun. The id counter is kept, so a handle from before the reset cannot
// match a newer transfer.
void HttpClient::Reset() {
  Client& c = C();
  for (auto& [id, a] : c.active) c.Release(*a);
  c.active.clear();
  c.transport.reset();
}

std::optional<std::string> HttpClient::UrlScheme(const std::string& url) {
  CURLU* handle = curl_url();
  if (!handle) return std::nullopt;
  std::optional<std::string> scheme;
  // The flag admits schemes curl itself cannot transfer, so the caller gets to see them as well.
  if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    char* part = nullptr;
    if (curl_url_get(handle, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) {
      // curl allocated the text, so it is copied and then given back with curl_free.
      scheme = part;
      curl_free(part);
    }
  }
  curl_url_cleanup(handle);
  return scheme;
}

std::string HttpClient::ReasonPhrase(int status) {
  static const std::map<int, const char*> phrases = {
      {200, "OK"},
      {201, "Created"},
      {202, "Accepted"},
      {204, "No Content"},
      {206, "Partial Content"},
      {301, "Moved Permanently"},
      {302, "Found"},
      {303, "See Other"},
      {304, "Not Modified"},
      {307, "Temporary Redirect"},
      {308, "Permanent Redirect"},
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {408, "Request Timeout"},
      {409, "Conflict"},
      {410, "Gone"},
      {413, "Payload Too Large"},
      {429, "Too Many Requests"},
      {500, "Internal Server Error"},
      {501, "Not Implemented"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
      {504, "Gateway Timeout"},
  };
  auto it = phrases.find(status);
  return it == phrases.end() ? std::string() : it->second;
}

}  // namespace Engine
