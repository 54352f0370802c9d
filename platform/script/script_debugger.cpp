/*
 * Opens a loopback TCP listener and takes a single debugger connection from it. Poll and Wait both
 * go through Accept, which on success swaps the listener for the client socket. TakeClient then
 * hands that socket on, and Complete runs the callback; accepting a client does not run it.
 */
#include "platform/script/script_debugger.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/engine/errors.h"

namespace Engine {

ScriptDebuggerWait::ScriptDebuggerWait(int port) {
  if (port < 0 || port > 65535) throw ArgumentError("bad script debugger port " + std::to_string(port));
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw IOError(std::string("cannot create the debugger socket: ") + std::strerror(errno));
  int one = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from other machines
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::listen(listener_, 1) != 0) {
    // The text is taken before close, which may overwrite errno. The close is needed here because
    // a constructor that throws never gets its destructor run.
    std::string why = std::strerror(errno);
    ::close(listener_);
    listener_ = -1;
    throw IOError("cannot listen for a script debugger on 127.0.0.1:" + std::to_string(port) + ": " + why);
  }
  // For port 0 the system picks the number at bind, so it is read back from the socket.
  socklen_t len = sizeof(addr);
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
}

ScriptDebuggerWait::~ScriptDebuggerWait() {
  if (listener_ >= 0) ::close(listener_);
  if (client_ >= 0) ::close(client_);
}

bool ScriptDebuggerWait::Accept(bool block) {
  if (connected_) return true;
  if (listener_ < 0) return false;
  pollfd p{listener_, POLLIN, 0};
  int ready;
  do {
    // A timeout of -1 waits without limit, 0 returns at once.
    ready = ::poll(&p, 1, block ? -1 : 0);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return false;
  client_ = fd;
  connected_ = true;
  ::close(listener_);  // one debugger per engine
  listener_ = -1;
  return true;
}

bool ScriptDebuggerWait::Poll() {
  return Accept(false);
}

void ScriptDebuggerWait::Wait() {
  while (!Accept(true)) {
    if (listener_ < 0) throw IOError("the script debugger wait has no socket");
  }
}

void ScriptDebuggerWait::OnConnected(std::function<void()> callback) {
  callback_ = std::move(callback);
}

int ScriptDebuggerWait::TakeClient() {
  int fd = client_;
  // Keeps the destructor from closing a socket the caller now owns; a second call gets -1.
  client_ = -1;
  return fd;
}

void ScriptDebuggerWait::Complete() {
  if (completed_) return;
  // Set before the callback runs, so a nested Complete returns at once.
  completed_ = true;
  if (callback_) {
    auto callback = std::move(callback_);
    callback();
  }
}

}  // namespace Engine
