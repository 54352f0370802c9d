/*
 * Runs outside-account logins and keeps their result in the preference store. A login goes from
 * the static operation to the control, which finds the agent by name; the agent asks the SDK,
 * stores the token as JSON, and then the control records the agent as current before the caller
 * hears of it. Login answers can arrive late, so the callbacks hold weak references and do nothing
 * once their agent or control is gone. What is read at construction comes from the store, which is
 * how a login outlives the process.
 */
#include "services/oauth_agent.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "persistence/orvo_prefs.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/sdk/social_network_sdk.h"

using Orvo::OrvoPrefs;

// The name must be set first, because GetData builds its storage key from it. Construction can
// also write to the store, when a plain entry is moved.
OAuthAgent::OAuthAgent(std::string name) : name_(std::move(name)) {
  _JsonData = GetData();
}

// The store is written before the copy, so if storing throws, the agent keeps its old text and
// map.
void OAuthAgent::SetJsonData(const std::string& json) {
  SaveData(json);
  _JsonData = json;
  _Data.reset();
}

// The pointer refers to the agent's own map and is no longer valid after SetJsonData. Text that
// fails to parse is not remembered, so each call parses and logs it again.
const OAuthAgent::DataMap* OAuthAgent::Data() {
  if (_JsonData.empty()) return nullptr;
  if (!_Data) {
    // With exceptions turned off, broken text yields a discarded value, which is not an object and
    // so falls into the check below.
    auto json = nlohmann::json::parse(_JsonData, nullptr, false);
    if (!json.is_object()) {
      Engine::Log::Error("OAuthAgent: the login data of " + name_ + " is not a JSON object");
      return nullptr;
    }
    DataMap map;
    for (const auto& [key, value] : json.items()) {
      // Text is stored without its quotes; other values keep their JSON form, so 5 becomes "5" and
      // a nested object its whole text.
      map.emplace(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    _Data = std::move(map);
  }
  return &*_Data;
}

void OAuthAgent::SaveData(const std::string& data) {
  OrvoPrefs::SetString(GetDataKey(), data, true);
}

std::string OAuthAgent::GetData() {
  const std::string key = GetDataKey();
  // An enciphered entry wins: once there is one, a plain entry under the same key is not looked
  // at.
  if (!OrvoPrefs::HasKey(key, true) && Engine::PlayerPrefs::HasKey(key)) {
    // Written before the data was enciphered: move it to the enciphered entry. A plain entry
    // of another kind is not login data and is left alone.
    std::string plain = Engine::PlayerPrefs::GetString(key, {});
    if (!plain.empty()) {
      // Written before the plain entry is deleted, so an interruption between the two leaves both
      // rather than neither.
      OrvoPrefs::SetString(key, plain, true);
      Engine::PlayerPrefs::DeleteKey(key);
      return plain;
    }
  }
  try {
    return OrvoPrefs::GetString(key, {}, true);
  } catch (const std::exception& e) {
    // Kept as it is, so nothing stored is lost; the agent starts without data.
    Engine::Log::Error("OAuthAgent: cannot read " + key + ": " + e.what());
    return {};
  }
}

// Returns a copy, so the result outlives a later change of the data. A missing key and an empty
// value look the same to the caller.
std::string OAuthAgent::DataEntry(const std::string& key) {
  const DataMap* data = Data();
  if (data == nullptr) return {};
  auto it = data->find(key);
  return it == data->end() ? std::string() : it->second;
}

FacebookOAuthAgent::FacebookOAuthAgent() : OAuthAgent("Facebook") {}

void FacebookOAuthAgent::OAuth(Callback complete, Callback failure) {
  // Weak, so a login still waiting for its answer does not keep the agent alive.
  std::weak_ptr<OAuthAgent> self = weak_from_this();
  // Checked before the SDK is asked: without a shared owner the answer could not find the agent,
  // and neither callback would run.
  if (self.expired()) throw std::logic_error("a login agent must be owned by a shared pointer");
  Engine::SocialNetworkSdk::LogInWithReadPermissions(
      _Permissions,
      [self, complete = std::move(complete), failure = std::move(failure)](const Engine::LoginResult&) {
        auto agent = self.lock();
        if (!agent) return;
        // The outcome is what the SDK reports afterwards, not what the answer says.
        auto token = Engine::SocialNetworkSdk::CurrentAccessToken();
        if (Engine::SocialNetworkSdk::IsLoggedIn() && token) {
          // Stored before complete runs, so complete can already read the new user and token.
          agent->SetJsonData(token->ToJson());
          if (complete) complete();
        } else if (failure) {
          failure();
        }
      });
}

void FacebookOAuthAgent::LoginOut() {
  Engine::SocialNetworkSdk::LogOut();
}

// Answers from the kept data rather than the SDK, so it still works after a restart or a sign-out.
std::string FacebookOAuthAgent::GetUserId() {
  return DataEntry(std::string(Engine::SocialNetworkSdk::AccessTokenUserIdKey));
}

std::string FacebookOAuthAgent::GetToken() {
  return DataEntry(std::string(Engine::SocialNetworkSdk::AccessTokenTokenKey));
}

FakeOAuthAgent::FakeOAuthAgent() : OAuthAgent("Facebook") {}

// Completes before returning and stores nothing; the failure callback is ignored.
void FakeOAuthAgent::OAuth(Callback complete, Callback) {
  if (complete) complete();
}

std::string FakeOAuthAgent::GetToken() {
  if (auto token = Engine::Application::Key("FAKE_OAUTH_TOKEN")) return *token;
  Engine::Log::Warning("FakeOAuthAgent: no setting FAKE_OAUTH_TOKEN");
  return {};
}

ThirdOAuthControl::ThirdOAuthControl(std::vector<std::shared_ptr<OAuthAgent>> agents) {
  // The stored name is taken unchecked, so it may name an agent that is not registered below.
  _CurrentLoggedInAgent = Load();
  for (auto& agent : agents) {
    if (!agent) throw Engine::ArgumentError("ThirdOAuthControl: an agent is null");
    // Copied first because the agent is moved from in the next statement, while the error text
    // still needs the name.
    const std::string name = agent->name();
    if (!_Agents.emplace(name, std::move(agent)).second) {
      throw Engine::ArgumentError("ThirdOAuthControl: an agent named " + name + " is already registered");
    }
  }
}

void ThirdOAuthControl::SetCurrentLoggedInAgent(const std::string& name) {
  _CurrentLoggedInAgent = name;
  Save(name);
}

std::shared_ptr<OAuthAgent> ThirdOAuthControl::GetAgent(const std::string& name) const {
  auto it = _Agents.find(name);
  return it == _Agents.end() ? nullptr : it->second;
}

void ThirdOAuthControl::OAuth(const std::string& name, AgentCallback complete, OAuthAgent::Callback failure) {
  std::shared_ptr<OAuthAgent> agent = GetAgent(name);
  if (!agent) return;
  std::weak_ptr<OAuthAgent> weak = agent;
  agent->OAuth(
      [this, life = std::weak_ptr<int>(life_), weak, complete = std::move(complete)] {
        auto signedIn = weak.lock();
        // life_ expires with the control, so this test must come before anything that uses the
        // captured this.
        if (!signedIn || life.expired()) return;
        SetCurrentLoggedInAgent(signedIn->name());
        if (complete) complete(signedIn);
      },
      std::move(failure));
}

void ThirdOAuthControl::LoginOut(const std::string& name) {
  std::shared_ptr<OAuthAgent> agent = GetAgent(name);
  if (!agent) return;
  agent->LoginOut();
  SetCurrentLoggedInAgent({});
}

void ThirdOAuthControl::Save(const std::string& agentName) {
  OrvoPrefs::SetString(kLoggedInAgentKey, agentName);
}

std::string ThirdOAuthControl::Load() {
  return OrvoPrefs::GetString(kLoggedInAgentKey);
}

// Built on first use and kept until Reset, so the stored name is read then and not at program
// start.
ThirdOAuthControl& ThirdOAuthOperation::Control() {
  if (!_Control) {
    _Control = std::make_unique<ThirdOAuthControl>(
        std::vector<std::shared_ptr<OAuthAgent>>{std::make_shared<FacebookOAuthAgent>()});
  }
  return *_Control;
}

bool ThirdOAuthOperation::HasLoggedIn() {
  return Control().HasLoggedIn();
}

void ThirdOAuthOperation::OAuth(const std::string& name, ThirdOAuthControl::AgentCallback complete,
                                OAuthAgent::Callback failure) {
  Control().OAuth(name, std::move(complete), std::move(failure));
}

void ThirdOAuthOperation::LoginOut(const std::string& name) {
  Control().LoginOut(name);
}

// Null also when the stored name has no registered agent, even though HasLoggedIn is true.
std::shared_ptr<OAuthAgent> ThirdOAuthOperation::LoggedAgent() {
  return HasLoggedIn() ? Control().LoggedAgent() : nullptr;
}

void ThirdOAuthOperation::Reset() {
  _Control.reset();
}
