// Stand-in of the social-network SDK: initialisation, its ready flag, app events and login. The
// boot initialises it; the analytics facade sends app events while it reports itself
// initialised; the login agent logs in with read permissions. A login is answered in the next
// frame, the way the test or the runner scripted it (cancelled when nothing was scripted).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/sdk_call_log.h"

namespace Engine {

// The signed-in user's access token.
struct AccessToken {
  std::string userId;
  std::string tokenString;
  std::vector<std::string> permissions;

  // A flat JSON object of texts: the user id and the token under the SDK's entry names, the
  // permissions joined with ",".
  std::string ToJson() const;
};

// What the login callback receives; a caller may ignore it and ask IsLoggedIn.
struct LoginResult {
  bool cancelled = false;
  std::string error;  // empty unless the login failed
};

// How the next login request ends (scripted by tests and the runner).
struct LoginAnswer {
  enum class Outcome { Success, Cancelled, Error };
  Outcome outcome = Outcome::Cancelled;
  std::string userId;       // on success
  std::string tokenString;  // on success
  std::string error = "login failed";
};

class SocialNetworkSdk {
 public:
  using Parameters = std::map<std::string, SdkValue>;
  using LoginCallback = std::function<void(const LoginResult&)>;

  // The entry names of the user id and the token in AccessToken::ToJson.
  static constexpr std::string_view AccessTokenUserIdKey = "user_id";
  static constexpr std::string_view AccessTokenTokenKey = "token_string";

  // Recorded as "Init"; becomes initialised at once unless told otherwise.
  static void Init();
  static bool IsInitialized();
  // Recorded as "LogAppEvent" with args: name, "sum:none" or "sum:<value>", then each
  // parameter's "key=..." text in key order, or "params:none" when no map is passed.
  static void LogAppEvent(std::string_view name, std::optional<float> valueToSum = std::nullopt,
                          const std::optional<Parameters>& parameters = std::nullopt);

  // Recorded as "LogInWithReadPermissions" with the permissions. The callback runs once, in
  // the early phase of the next frame, with the next scripted answer: a success signs the user
  // in with that token (granting the permissions asked for); a cancel or an error leaves the
  // signed-in state as it was.
  static void LogInWithReadPermissions(std::vector<std::string> permissions, LoginCallback callback);
  static bool IsLoggedIn();
  static std::optional<AccessToken> CurrentAccessToken();
  // Recorded as "LogOut"; the user is signed out.
  static void LogOut();

  // For tests and the runner.
  static void ScriptLoginAnswer(LoginAnswer answer);
  static void SetCurrentAccessToken(std::optional<AccessToken> token);
  static size_t PendingLogins();
  static void SetInitialized(bool initialized);
  static void SetInitializesOnInit(bool value);  // default true
  static std::vector<SdkCall> Calls();
  static std::vector<SdkCall> Calls(std::string_view name);
  static void Reset();
};

}  // namespace Engine
