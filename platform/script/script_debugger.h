// Waiting for a script debugger: a listening socket on 127.0.0.1 that completes when a client
// connects. The boot polls it each frame (through the engine's tick); the launcher blocks.
// The connected socket then carries the engine's debug protocol.
#pragma once

#include <functional>

namespace Engine {

class ScriptDebuggerWait {
 public:
  // Listens on 127.0.0.1:port; port 0 picks a free one (read it back with Port()). Raises
  // IOError when the port cannot be bound.
  explicit ScriptDebuggerWait(int port);
  ~ScriptDebuggerWait();
  ScriptDebuggerWait(const ScriptDebuggerWait&) = delete;
  ScriptDebuggerWait& operator=(const ScriptDebuggerWait&) = delete;

  int Port() const { return port_; }
  // Accepts a waiting client without blocking; true once one has connected.
  bool Poll();
  // Blocks until a client connects.
  void Wait();
  bool IsConnected() const { return connected_; }
  // Called once when the client has connected (and, for an engine's wait, attached).
  void OnConnected(std::function<void()> callback);

  // The connected socket, handed over to the caller (who closes it); -1 before a connection.
  int TakeClient();
  // Runs the completion callback (the engine calls this after attaching).
  void Complete();

 private:
  bool Accept(bool block);
  int listener_ = -1;
  int client_ = -1;
  int port_ = 0;
  bool connected_ = false;
  bool completed_ = false;
  std::function<void()> callback_;
};

}  // namespace Engine
