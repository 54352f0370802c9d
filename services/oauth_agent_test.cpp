/*
 * Exercises the login agents, their control and the static operation against a scripted
 * social-network SDK and the preference store. A test queues an answer, starts a login and steps a
 * frame to have it delivered, then looks at the callbacks, the agent's data and the stored
 * entries. Dropping the static control stands for a process restart, since the next use rebuilds
 * it from the store. Stored entries have to be set up before an agent or control is built, because
 * that is when they are read.
 */
#include "services/oauth_agent.h"

#include <memory>
#include <string>
#include <vector>

#include "persistence/orvo_prefs.h"
#include "platform/engine/errors.h"
#include "platform/sdk/social_network_sdk.h"
#include "services/services_fixture.h"

namespace Orvo::Testing {
namespace {

using Engine::LoginAnswer;
using Engine::PlayerPrefs;
using Engine::SocialNetworkSdk;

LoginAnswer Success(std::string user, std::string token) {
  LoginAnswer answer;
  answer.outcome = LoginAnswer::Outcome::Success;
  answer.userId = std::move(user);
  answer.tokenString = std::move(token);
  return answer;
}

// Carries no user or token, for logins that end without success.
LoginAnswer Ending(LoginAnswer::Outcome outcome) {
  LoginAnswer answer;
  answer.outcome = outcome;
  return answer;
}

class OAuthTest : public ServicesTest {
 protected:
  // Runs a login through the operation and answers it in the next frame.
  void LogIn() {
    ThirdOAuthOperation::OAuth(
        "Facebook", [this](const std::shared_ptr<OAuthAgent>& agent) { completed.push_back(agent->name()); },
        [this] { failed++; });
    // The answer arrives in a later frame, so neither callback has run before this step.
    Step();
  }
  // A new process: the control is built again from the store.
  static void Restart() { ThirdOAuthOperation::Reset(); }

  std::vector<std::string> completed;
  int failed = 0;
};

// The login is written out here instead of using LogIn, so that the state between request and
// answer can be checked.
TEST_F(OAuthTest, ASuccessfulLoginKeepsTheTokenEncipheredAndSurvivesARestart) {
  SocialNetworkSdk::ScriptLoginAnswer(Success("u-42", "tok-A"));
  ThirdOAuthOperation::OAuth(
      "Facebook", [this](const std::shared_ptr<OAuthAgent>& agent) { completed.push_back(agent->name()); },
      [this] { failed++; });
  // Answered a frame later, with the agent's read permissions.
  EXPECT_TRUE(completed.empty());
  const auto requests = SocialNetworkSdk::Calls("LogInWithReadPermissions");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].args, (std::vector<std::string>{"public_profile", "email"}));
  Step();
  EXPECT_EQ(completed, std::vector<std::string>{"Facebook"});
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(PlayerPrefs::GetString("OAuth.Current", ""), "Facebook");
  EXPECT_FALSE(PlayerPrefs::HasKey("OAuth.Facebook"));  // never a plain entry
  EXPECT_TRUE(OrvoPrefs::HasKey("OAuth.Facebook", true));
  const std::string json = OrvoPrefs::GetString("OAuth.Facebook", "", true);
  // The stored text is exactly the SDK's token as JSON, with nothing added by the agent.
  EXPECT_EQ(json, SocialNetworkSdk::CurrentAccessToken()->ToJson());

  auto agent = ThirdOAuthOperation::LoggedAgent();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->GetUserId(), "u-42");
  EXPECT_EQ(agent->GetToken(), "tok-A");

  Restart();
  EXPECT_TRUE(ThirdOAuthOperation::HasLoggedIn());
  agent = ThirdOAuthOperation::LoggedAgent();
  ASSERT_NE(agent, nullptr);
  // This agent is a new object, so equal text means it was read back from the store.
  EXPECT_EQ(agent->jsonData(), json);
  EXPECT_EQ(agent->GetToken(), "tok-A");
}

TEST_F(OAuthTest, AFailedOrCancelledLoginChangesNothing) {
  SocialNetworkSdk::ScriptLoginAnswer(Success("u-1", "tok-1"));
  LogIn();
  for (auto outcome : {LoginAnswer::Outcome::Cancelled, LoginAnswer::Outcome::Error}) {
    // The agent judges by the SDK's state, so without this the user from the first login would
    // turn both endings into successes.
    SocialNetworkSdk::LogOut();  // the SDK reports no user afterwards
    SocialNetworkSdk::ScriptLoginAnswer(Ending(outcome));
    LogIn();
  }
  EXPECT_EQ(failed, 2);
  // The one completion is the first login's; its name and token stay in place through both
  // failures.
  EXPECT_EQ(completed.size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetString("OAuth.Current", ""), "Facebook");
  EXPECT_EQ(ThirdOAuthOperation::LoggedAgent()->GetToken(), "tok-1");
}

TEST_F(OAuthTest, TheOutcomeIsWhatTheSdkReportsAfterTheAnswer) {
  // An answer that says "cancelled" while the SDK still holds a user counts as a login.
  SocialNetworkSdk::SetCurrentAccessToken(Engine::AccessToken{"u-7", "tok-7", {"public_profile"}});
  SocialNetworkSdk::ScriptLoginAnswer(Ending(LoginAnswer::Outcome::Cancelled));
  LogIn();
  EXPECT_EQ(completed.size(), 1u);
  EXPECT_EQ(ThirdOAuthOperation::LoggedAgent()->GetUserId(), "u-7");
}

// The first GetToken fills the parsed map, so reading tok-2 from the same agent shows that a new
// login drops the old map.
TEST_F(OAuthTest, ASecondTokenIsReadAtOnce) {
  SocialNetworkSdk::ScriptLoginAnswer(Success("u-1", "tok-1"));
  LogIn();
  auto agent = ThirdOAuthOperation::LoggedAgent();
  EXPECT_EQ(agent->GetToken(), "tok-1");
  SocialNetworkSdk::ScriptLoginAnswer(Success("u-1", "tok-2"));
  LogIn();
  EXPECT_EQ(agent->GetToken(), "tok-2");
  EXPECT_EQ(completed.size(), 2u);
}

TEST_F(OAuthTest, LogoutForgetsTheAgentButKeepsItsData) {
  SocialNetworkSdk::ScriptLoginAnswer(Success("u-1", "tok-1"));
  LogIn();
  ThirdOAuthOperation::LoginOut("Facebook");
  EXPECT_FALSE(ThirdOAuthOperation::HasLoggedIn());
  EXPECT_EQ(ThirdOAuthOperation::LoggedAgent(), nullptr);
  EXPECT_FALSE(SocialNetworkSdk::IsLoggedIn());
  EXPECT_EQ(SocialNetworkSdk::Calls("LogOut").size(), 1u);
  // The default "unset" tells a stored empty name from an entry that is missing; sign-out writes
  // the empty name.
  EXPECT_EQ(PlayerPrefs::GetString("OAuth.Current", "unset"), "");
  EXPECT_TRUE(OrvoPrefs::HasKey("OAuth.Facebook", true));
  Restart();
  EXPECT_FALSE(ThirdOAuthOperation::HasLoggedIn());
  ThirdOAuthOperation::LoginOut("Nobody");  // nothing
  // Still 1, so an unknown name did not reach the SDK.
  EXPECT_EQ(SocialNetworkSdk::Calls("LogOut").size(), 1u);
}

TEST_F(OAuthTest, AnUnknownNameCallsNeitherCallback) {
  // Set before the first use of the operation, as the control reads the name when it is built.
  PlayerPrefs::SetString("OAuth.Current", "Facebook");
  ThirdOAuthOperation::OAuth(
      "Twitter", [this](const std::shared_ptr<OAuthAgent>&) { completed.push_back("?"); },
      [this] { failed++; });
  // Steps past the frame in which an answer would come, so a late callback would be caught too.
  Step(2);
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(SocialNetworkSdk::Calls("LogInWithReadPermissions").empty());
  EXPECT_EQ(PlayerPrefs::GetString("OAuth.Current", ""), "Facebook");
}

TEST_F(OAuthTest, APlainEntryFromBeforeIsMovedToTheEncipheredOne) {
  const std::string json = R"({"user_id":"old","token_string":"tok-old"})";
  // Has to be in place before the agent is made, because the move happens in its constructor.
  PlayerPrefs::SetString("OAuth.Facebook", json);
  auto agent = std::make_shared<FacebookOAuthAgent>();
  EXPECT_EQ(agent->jsonData(), json);
  EXPECT_EQ(agent->GetUserId(), "old");
  EXPECT_FALSE(PlayerPrefs::HasKey("OAuth.Facebook"));
  EXPECT_EQ(OrvoPrefs::GetString("OAuth.Facebook", "", true), json);
  // The plain entry is gone by now, so this second read comes from the enciphered one.
  EXPECT_EQ(agent->GetData(), json);
}

TEST_F(OAuthTest, DataAndItsStorageOperations) {
  auto agent = std::make_shared<FacebookOAuthAgent>();
  EXPECT_EQ(agent->GetDataKey(), "OAuth.Facebook");
  EXPECT_EQ(agent->jsonData(), "");
  EXPECT_EQ(agent->Data(), nullptr);
  EXPECT_EQ(agent->GetUserId(), "");
  EXPECT_EQ(agent->GetToken(), "");

  agent->SetJsonData(R"({"user_id":"u","n":5})");
  ASSERT_NE(agent->Data(), nullptr);
  EXPECT_EQ(agent->Data()->at("n"), "5");
  EXPECT_EQ(agent->GetToken(), "");  // a missing entry is empty

  // SaveData stores without touching the agent's copy; GetData reads the store.
  agent->SaveData(R"({"user_id":"stored"})");
  // The agent's copy still says "u" while the store already says "stored"; the two differ until
  // SetJsonData is called or a new agent is built.
  EXPECT_EQ(agent->GetUserId(), "u");
  EXPECT_EQ(agent->GetData(), R"({"user_id":"stored"})");

  // SetJsonData does not check the text; it is the later read through Data that finds it unusable
  // and logs it.
  agent->SetJsonData("not json");
  EXPECT_EQ(agent->Data(), nullptr);
  EXPECT_TRUE(world_.log().Contains(Engine::LogType::Error, "is not a JSON object"));
}

TEST_F(OAuthTest, ADamagedEntryIsLoggedAndKept) {
  // Written directly under the enciphered entry's own name, so the agent finds an entry there but
  // reading it fails.
  PlayerPrefs::SetString(OrvoPrefs::EncryptedKey("OAuth.Facebook"), ":string:%%%");
  auto agent = std::make_shared<FacebookOAuthAgent>();
  EXPECT_EQ(agent->jsonData(), "");
  EXPECT_TRUE(world_.log().Contains(Engine::LogType::Error, "cannot read OAuth.Facebook"));
  EXPECT_EQ(PlayerPrefs::GetString(OrvoPrefs::EncryptedKey("OAuth.Facebook"), ""), ":string:%%%");
}

TEST_F(OAuthTest, TheFakeAgentSharesTheStoredDataButAnswersForItself) {
  auto real = std::make_shared<FacebookOAuthAgent>();
  real->SetJsonData(R"({"user_id":"u-real","token_string":"tok-real"})");
  // Created after the real agent stored its data, since an agent reads the store only when
  // constructed.
  auto fake = std::make_shared<FakeOAuthAgent>();
  EXPECT_EQ(fake->name(), "Facebook");
  ASSERT_NE(fake->Data(), nullptr);
  EXPECT_EQ(fake->Data()->at("user_id"), "u-real");
  EXPECT_EQ(fake->GetUserId(), "me");
  EXPECT_EQ(fake->GetToken(), kFakeToken);

  ThirdOAuthControl control({fake});
  int done = 0;
  control.OAuth(
      "Facebook", [&](const std::shared_ptr<OAuthAgent>& a) { done += a == fake; }, [] { FAIL(); });
  EXPECT_EQ(done, 1);  // at once, without the SDK
  EXPECT_TRUE(control.HasLoggedIn());
  EXPECT_TRUE(SocialNetworkSdk::Calls().empty());
  control.LoginOut("Facebook");
  EXPECT_FALSE(control.HasLoggedIn());
}

// The real and the fake agent are both named "Facebook", so they cannot be registered in one
// control.
TEST_F(OAuthTest, TwoAgentsWithOneNameOrANullAgentFailTheControl) {
  EXPECT_THROW(
      ThirdOAuthControl({std::make_shared<FacebookOAuthAgent>(), std::make_shared<FakeOAuthAgent>()}),
      Engine::ArgumentError);
  EXPECT_THROW(ThirdOAuthControl({nullptr}), Engine::ArgumentError);
}

TEST_F(OAuthTest, ControlPropertiesAndKeys) {
  auto agent = std::make_shared<FakeOAuthAgent>();
  ThirdOAuthControl control({agent});
  EXPECT_EQ(ThirdOAuthControl::GetLoggedInAgentKey(), "OAuth.Current");
  EXPECT_EQ(control.CurrentLoggedInAgent(), "");
  EXPECT_EQ(control.LoggedAgent(), nullptr);
  EXPECT_EQ(control.GetAgent("Facebook"), agent);
  EXPECT_EQ(control.GetAgent("Other"), nullptr);
  control.SetCurrentLoggedInAgent("Facebook");
  EXPECT_EQ(PlayerPrefs::GetString("OAuth.Current", ""), "Facebook");
  EXPECT_EQ(control.LoggedAgent(), agent);
  // Save writes only the store: this control still has "Facebook" as its current name, while Load
  // and any control built later see "Other".
  control.Save("Other");
  EXPECT_EQ(control.Load(), "Other");
  // A current name without an agent reads as signed in with no agent to give.
  ThirdOAuthControl other({std::make_shared<FakeOAuthAgent>()});
  EXPECT_TRUE(other.HasLoggedIn());
  EXPECT_EQ(other.LoggedAgent(), nullptr);
}

// Restart drops the control and with it the only owner of its agent, so the waiting answer finds
// no agent and stores no name.
TEST_F(OAuthTest, AnAnswerAfterTheControlIsGoneChangesNothing) {
  SocialNetworkSdk::ScriptLoginAnswer(Success("u-1", "tok-1"));
  ThirdOAuthOperation::OAuth(
      "Facebook", [this](const std::shared_ptr<OAuthAgent>&) { completed.push_back("late"); }, nullptr);
  Restart();
  Step();
  EXPECT_TRUE(completed.empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("OAuth.Current"));
}

}  // namespace
}  // namespace Orvo::Testing
