/*
 * Simulates a social network's initialisation, app events and login, with login answers scripted
 * in advance. A login request takes the next scripted answer at once and waits in the pending
 * list. A frame system, added to the current world when a login is first asked there, delivers it
 * in a later frame: it sets the token on success and then calls the callback. The initialisation
 * flags are atomic and the log locks for itself, but the login state has no lock.
 */
#include "platform/sdk/social_network_sdk.h"

#include <atomic>
#include <charconv>
#include <deque>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

SdkCallLog& Log() {
  static SdkCallLog log;
  return log;
}
std::atomic<bool> initialized{false};
std::atomic<bool> initializesOnInit{true};

// Login state: main thread only.
struct PendingLogin {
  int requestFrame = 0;
  std::vector<std::string> permissions;
  SocialNetworkSdk::LoginCallback callback;
  LoginAnswer answer;
};
struct LoginState {
  std::deque<LoginAnswer> scripted;
  std::vector<PendingLogin> pending;
  std::optional<AccessToken> token;
  // Epoch of the world that was given DeliverLogins; another epoch means a world that still needs
  // it.
  uint64_t installedEpoch = 0;
  bool installed = false;
};
LoginState& Login() {
  static LoginState state;
  return state;
}

// Answers the requests of earlier frames, in request order; a callback may log in again,
// which is answered a frame later still.
void DeliverLogins() {
  LoginState& state = Login();
  const int frame = Time::frameCount();
  // Due requests leave pending before the first callback runs, because a callback may push a new
  // request and so reallocate the vector being walked.
  std::vector<PendingLogin> due;
  std::erase_if(state.pending, [&](PendingLogin& p) {
    // A request made in frame 10 stays in the list during frame 10 and is due from frame 11 on.
    if (p.requestFrame >= frame) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (PendingLogin& p : due) {
    LoginResult result;
    switch (p.answer.outcome) {
      case LoginAnswer::Outcome::Success:
        // The token is set before the callback runs, so the callback already sees the user as
        // logged in. The other outcomes leave an earlier token in place.
        state.token = AccessToken{p.answer.userId, p.answer.tokenString, p.permissions};
        break;
      case LoginAnswer::Outcome::Cancelled:
        result.cancelled = true;
        break;
      case LoginAnswer::Outcome::Error:
        // A callback that tells failure by a non-empty error would take an empty text for success,
        // so a general one is put in.
        result.error = p.answer.error.empty() ? "login failed" : p.answer.error;
        break;
    }
    if (p.callback) p.callback(result);
  }
}

void InstallDelivery() {
  LoginState& state = Login();
  World& world = World::Current();
  if (state.installed && state.installedEpoch == world.epoch()) return;
  world.AddFrameSystem(FramePhase::Early, DeliverLogins);
  state.installed = true;
  state.installedEpoch = world.epoch();
}

std::string FloatText(float value) {
  // The float overload keeps the text short: 0.1f gives 0.1, whereas converting it to double first
  // would give 0.10000000149011612.
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

void SocialNetworkSdk::Init() {
  Log().Record("Init");
  if (initializesOnInit) initialized = true;
}

bool SocialNetworkSdk::IsInitialized() {
  return initialized;
}

void SocialNetworkSdk::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                   const std::optional<Parameters>& parameters) {
  std::vector<std::string> args{std::string(name), valueToSum ? "sum:" + FloatText(*valueToSum) : "sum:none"};
  // Absent parameters add params:none, while an empty set adds nothing, so the record tells the
  // two apart.
  if (!parameters) {
    args.push_back("params:none");
  } else {
    for (const auto& [key, value] : *parameters) args.push_back(key + "=" + SdkValueText(value));
  }
  Log().Record("LogAppEvent", std::move(args));
}

std::string AccessToken::ToJson() const {
  std::string joined;
  for (const auto& p : permissions) joined += (joined.empty() ? "" : ",") + p;
  // ordered_json writes the keys in the order they are inserted here instead of sorting them.
  nlohmann::ordered_json json;
  json[std::string(SocialNetworkSdk::AccessTokenUserIdKey)] = userId;
  json[std::string(SocialNetworkSdk::AccessTokenTokenKey)] = tokenString;
  json["permissions"] = joined;
  return json.dump();
}

void SocialNetworkSdk::LogInWithReadPermissions(std::vector<std::string> permissions,
                                                LoginCallback callback) {
  // The record gets its own copy, since permissions is moved into the pending request below.
  Log().Record("LogInWithReadPermissions", permissions);
  LoginState& state = Login();
  LoginAnswer answer;
  if (!state.scripted.empty()) {
    // The answer is fixed at the time of the request, so one scripted later does not change a
    // login that is already waiting.
    answer = std::move(state.scripted.front());
    state.scripted.pop_front();
  }
  InstallDelivery();
  state.pending.push_back(
      PendingLogin{Time::frameCount(), std::move(permissions), std::move(callback), answer});
}

bool SocialNetworkSdk::IsLoggedIn() {
  return Login().token.has_value();
}

std::optional<AccessToken> SocialNetworkSdk::CurrentAccessToken() {
  return Login().token;
}

void SocialNetworkSdk::LogOut() {
  Log().Record("LogOut");
  Login().token.reset();
}

void SocialNetworkSdk::ScriptLoginAnswer(LoginAnswer answer) {
  Login().scripted.push_back(std::move(answer));
}

void SocialNetworkSdk::SetCurrentAccessToken(std::optional<AccessToken> token) {
  Login().token = std::move(token);
}

size_t SocialNetworkSdk::PendingLogins() {
  return Login().pending.size();
}

void SocialNetworkSdk::SetInitialized(bool value) {
  initialized = value;
}
void SocialNetworkSdk::SetInitializesOnInit(bool value) {
  initializesOnInit = value;
}
std::vector<SdkCall> SocialNetworkSdk::Calls() {
  return Log().Calls();
}
std::vector<SdkCall> SocialNetworkSdk::Calls(std::string_view name) {
  return Log().Calls(name);
}

void SocialNetworkSdk::Reset() {
  Log().Clear();
  initialized = false;
  initializesOnInit = true;
  LoginState& state = Login();
  // installed and installedEpoch are left alone: the world still holds the frame system, and
  // clearing them would add it a second time at the next login.
  state.scripted.clear();
  state.pending.clear();
  state.token.reset();
}

}  // namespace Engine
