// Login agents: sign the player in with an outside account and keep the result across
// restarts. An agent keeps its login data, a JSON object, in the preference store under
// "OAuth." + its name, always enciphered (it is an access credential); ThirdOAuthControl holds
// agents by name and keeps the signed-in one's name in the plain entry "OAuth.Current";
// ThirdOAuthOperation is the static entry over one control with the social-network agent.
// Agents are owned by shared pointers (a login answer finds its agent through one). Main
// thread only; nothing here is visible to scripts.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class OAuthAgent : public std::enable_shared_from_this<OAuthAgent> {
 public:
  using Callback = std::function<void()>;
  using DataMap = std::map<std::string, std::string>;

  virtual ~OAuthAgent() = default;
  OAuthAgent(const OAuthAgent&) = delete;
  OAuthAgent& operator=(const OAuthAgent&) = delete;

  const std::string& name() const { return name_; }

  // Exactly one of the callbacks (when set) is called when the login ends.
  virtual void OAuth(Callback complete, Callback failure) = 0;
  virtual void LoginOut() = 0;
  virtual std::string GetUserId() = 0;
  virtual std::string GetToken() = 0;

  // The kept JSON text, or an empty text. Writing stores it (enciphered) at once and drops the
  // parsed map.
  const std::string& jsonData() const { return _JsonData; }
  void SetJsonData(const std::string& json);
  // The flat map of the kept JSON object, parsed at the first read after a change; null while
  // the text is empty (or is not a JSON object, which is logged). Non-text values keep their
  // JSON text.
  const DataMap* Data();

  // Stores the text under the storage key, leaving the agent's own copy as it is.
  void SaveData(const std::string& data);
  // The text stored under the storage key. A plain entry left from before enciphering is read,
  // written back enciphered and removed.
  std::string GetData();
  std::string GetDataKey() const { return "OAuth." + name_; }

 protected:
  // Sets the name, then reads the kept data.
  explicit OAuthAgent(std::string name);

  // The value under key in Data(), or an empty text.
  std::string DataEntry(const std::string& key);

 private:
  std::string name_;
  std::string _JsonData;
  std::optional<DataMap> _Data;
};

// Signs in through the social-network SDK with the read permissions below.
class FacebookOAuthAgent : public OAuthAgent {
 public:
  FacebookOAuthAgent();

  void OAuth(Callback complete, Callback failure) override;
  // Signs out of the SDK; the kept data stays.
  void LoginOut() override;
  std::string GetUserId() override;
  std::string GetToken() override;

  const std::vector<std::string> _Permissions{"public_profile", "email"};
};

// Stands in for the social-network agent without an SDK; shares its name, so its storage key.
class FakeOAuthAgent : public OAuthAgent {
 public:
  FakeOAuthAgent();

  void OAuth(Callback complete, Callback failure) override;
  void LoginOut() override {}
  std::string GetUserId() override { return "me"; }
  // The application setting FAKE_OAUTH_TOKEN (logged and empty when it is missing).
  std::string GetToken() override;
};

class ThirdOAuthControl {
 public:
  using AgentCallback = std::function<void(const std::shared_ptr<OAuthAgent>&)>;

  static constexpr const char* kLoggedInAgentKey = "OAuth.Current";

  // Reads the current name, then registers each agent under its name; a null agent or a name
  // given twice raises Engine::ArgumentError.
  explicit ThirdOAuthControl(std::vector<std::shared_ptr<OAuthAgent>> agents);
  ThirdOAuthControl(const ThirdOAuthControl&) = delete;
  ThirdOAuthControl& operator=(const ThirdOAuthControl&) = delete;

  const std::string& CurrentLoggedInAgent() const { return _CurrentLoggedInAgent; }
  // Stored under "OAuth.Current" at once.
  void SetCurrentLoggedInAgent(const std::string& name);
  bool HasLoggedIn() const { return !_CurrentLoggedInAgent.empty(); }
  std::shared_ptr<OAuthAgent> LoggedAgent() const { return GetAgent(_CurrentLoggedInAgent); }
  std::shared_ptr<OAuthAgent> GetAgent(const std::string& name) const;

  // An unknown name does nothing (neither callback is called). On success the agent becomes
  // the current one before complete receives it.
  void OAuth(const std::string& name, AgentCallback complete, OAuthAgent::Callback failure);
  // The agent's LoginOut, then no current agent; nothing for an unknown name.
  void LoginOut(const std::string& name);

  void Save(const std::string& agentName);
  std::string Load();
  static std::string GetLoggedInAgentKey() { return kLoggedInAgentKey; }

 private:
  std::map<std::string, std::shared_ptr<OAuthAgent>> _Agents;
  std::string _CurrentLoggedInAgent;
  // A login answered after the control is gone changes nothing.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class ThirdOAuthOperation {
 public:
  static bool HasLoggedIn();
  static void OAuth(const std::string& name, ThirdOAuthControl::AgentCallback complete,
                    OAuthAgent::Callback failure);
  static void LoginOut(const std::string& name);
  // The control's LoggedAgent while signed in, else null.
  static std::shared_ptr<OAuthAgent> LoggedAgent();

  // Drops the control, so the next use builds it again from the store; for tests.
  static void Reset();

 private:
  static ThirdOAuthControl& Control();
  static inline std::unique_ptr<ThirdOAuthControl> _Control;
};
