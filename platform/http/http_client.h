// Engine::HttpClient: the one libcurl multi handle behind the engine's HTTP faces (the web
// request, the simple fetch and the client request). Transfers are polled on the main thread
// by an early frame system, so completions run before routines resume. Only http and https
// are spoken, redirects included. Tests may answer every transfer from a ScriptedTransport.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/call_history.h"

namespace Engine {

// Header pairs and form fields in the order the caller gave them.
using HttpPairs = std::vector<std::pair<std::string, std::string>>;

struct HttpTransferSpec {
  std::string method = "GET";
  std::string url;
  HttpPairs headers;
  std::vector<uint8_t> body;
  // The whole transfer, connecting included; 0 leaves it to the transport.
  double timeoutSeconds = 0.0;
  // Refuses plain http, also on redirects.
  bool httpsOnly = false;
};

enum class HttpOutcome {
  // An answer arrived (any status).
  Completed,
  // No answer: refused, unresolvable, malformed or refused URL, broken transfer.
  NetworkError,
  // The time-out passed before the connection stood.
  ConnectionTimedOut,
  // The time-out passed after the connection stood.
  TimedOut,
  // Ended by the client before an answer (only a scripted transport reports it).
  Aborted,
};

struct HttpTransferResult {
  HttpOutcome outcome = HttpOutcome::NetworkError;
  int status = 0;
  // The reason phrase of the status line (a standard phrase when the server sent none).
  std::string reason;
  std::vector<uint8_t> body;
  std::string error;
};

// A transfer in flight as its starter holds it; Abort forgets it without a callback.
class HttpTransfer {
 public:
  uint64_t id() const { return id_; }
  explicit HttpTransfer(uint64_t id) : id_(id) {}

 private:
  uint64_t id_;
};

// Answers transfers in place of the network: a result per URL, the latest kRequestLimit
// transfers recorded.
class ScriptedTransport {
 public:
  static constexpr size_t kRequestLimit = 1024;
  struct Request {
    std::string method;
    std::string url;
    HttpPairs headers;
    std::vector<uint8_t> body;
    double timeoutSeconds = 0.0;
  };
  // A URL without an answer gets a network error.
  void Answer(std::string url, HttpTransferResult result);
  std::vector<Request> Requests() const;

  // Used by the client.
  HttpTransferResult Take(const HttpTransferSpec& spec);

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, HttpTransferResult> answers_;
  CallHistory<Request> requests_{kRequestLimit};
};

class HttpClient {
 public:
  using DoneCallback = std::function<void(const HttpTransferResult&)>;

  // Starts the transfer; onDone runs on the main thread at a later poll (never inside Start).
  static std::shared_ptr<HttpTransfer> Start(HttpTransferSpec spec, DoneCallback onDone);
  // Ends the transfer now; its callback never runs. Nothing for a finished transfer.
  static void Abort(const std::shared_ptr<HttpTransfer>& transfer);

  // Moves the transfers on and delivers the finished ones; the frame system calls it.
  static void Poll();
  // Drives the transfers until none is running or limitSeconds of wall time passed. The
  // completions arrive at the next poll.
  static void Settle(double limitSeconds);
  // Transfers started and not yet delivered.
  static size_t InFlight();

  // Answers every later transfer from the transport (nullptr: the network again).
  static void SetTransport(std::shared_ptr<ScriptedTransport> transport);
  // Aborts every transfer and forgets the transport; for tests and the runner.
  static void Reset();

  // The lower-case scheme of an absolute URL ("https"); none for a text that is no URL.
  static std::optional<std::string> UrlScheme(const std::string& url);

  // The standard reason phrase of a status ("Not Found"); empty for an unknown one.
  static std::string ReasonPhrase(int status);
};

}  // namespace Engine
