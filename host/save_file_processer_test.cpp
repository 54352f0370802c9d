/*
 * Exercises the preference flushing and the cloud save against a simulated world and a local HTTPS
 * server. The first fixture writes a numbered marker preference and looks for it in the store file
 * on disk, which shows whether a flush has happened after idle time, a focus loss or a scene load.
 * The second fixture adds a server that answers from a route table and records what it receives,
 * so a test can check both the callback that ran and the requests behind it. Handler and test
 * share the table and the record under one mutex.
 */
#include "host/save_file_processer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_test_fixture.h"
#include "host/register_content.h"
#include "host/web_request.h"
#include "platform/android/android_bridge.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/http/http_client.h"
#include "platform/http/http_test_server.h"
#include "platform/input/input.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogType;
using Engine::PlayerPrefs;

// Reads the file itself because the PlayerPrefs getters also give values that are not flushed yet.
// A store that was never written reads as empty text.
std::string StoreFile() {
  std::ifstream in(PlayerPrefs::FilePath(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SaveFileTest : public HostTesting::HostTest {
 protected:
  // The content types go into the registry here because one test builds the component from its
  // type name in a scene file. The Android bridge keeps its state outside the fixture, so it is
  // reset before and after each test.
  SaveFileTest() {
    RegisterContent(world.registry());
    Engine::Android::Bridge::Reset();
  }
  ~SaveFileTest() override { Engine::Android::Bridge::Reset(); }

  void SetPlatform(Engine::RuntimePlatform platform) {
    Engine::ApplicationFacts facts = Engine::Application::Facts();
    facts.SetPlatform(platform);
    Engine::Application::SetFacts(facts);
  }
  SaveFileProcesser* Create(bool isEditorOpen = true) {
    Engine::GameObject* object = Engine::GameObject::Create("SaveFile");
    // The object stays inactive until IsEditorOpen is set, because the component decides about its
    // idle check when it wakes. Adding it to an active object would let it wake with the default
    // of true.
    object->SetActive(false);
    auto* processer = object->AddComponent<SaveFileProcesser>();
    processer->IsEditorOpen = isEditorOpen;
    object->SetActive(true);
    return processer;
  }
  // Writes a marker entry and tells whether the store file holds it yet.
  void Mark() { PlayerPrefs::SetInt("marker", ++marks); }
  // Searches for the current count, so a flush of an earlier mark does not pass: after a second
  // Mark a file that still holds 1 gives false. The closing quote keeps 1 from matching 10.
  bool Flushed() {
    return StoreFile().find("\"marker\" value=\"" + std::to_string(marks) + "\"") != std::string::npos;
  }
  // Grows through the whole test, so the cases of a loop each write a value the file cannot hold
  // yet.
  int marks = 0;
};

// The threshold is maxTimeOffset, 6 seconds of game time. At scale 2 that passes in 3 real
// seconds, and at scale 0 game time stands still, so even 30 real seconds bring no flush.
TEST_F(SaveFileTest, TheIdleFlushFollowsGameTime) {
  struct Case {
    float timeScale;
    double realSecondsToFlush;  // 0: never
  };
  for (const Case& c : {Case{1.0f, 6.0}, Case{2.0f, 3.0}, Case{0.0f, 0.0}}) {
    Engine::Time::SetTimeScale(c.timeScale);
    Create();
    Mark();
    // Stops just short of the threshold and then steps just past it. At scale 2 this is 2.8 real
    // seconds or 5.6 of game time, then 3.2 real seconds or 6.4.
    world.StepSeconds(c.realSecondsToFlush == 0 ? 30 : c.realSecondsToFlush - 0.2);
    EXPECT_FALSE(Flushed()) << c.timeScale;
    if (c.realSecondsToFlush > 0) {
      world.StepSeconds(0.4);
      EXPECT_TRUE(Flushed()) << c.timeScale;
    }
    // Each case starts with a fresh component; a leftover one would run its own idle clock and
    // could flush the next mark early.
    Engine::DestroyImmediate(SaveFileProcesser::Instance()->gameObject());
  }
  // The loop ends with scale 0, and the scale is static, so it is put back for whatever runs next.
  Engine::Time::SetTimeScale(1.0f);
}

TEST_F(SaveFileTest, AHeldTouchKeepsTheStoreFromFlushing) {
  Create();
  Mark();
  Engine::Input::FingerDown(0, {10, 10});
  // More than three times the threshold, so a touch that counted only in its first frame would let
  // the flush through. After the release 7 seconds without a touch are enough.
  world.StepSeconds(20);
  EXPECT_FALSE(Flushed());
  Engine::Input::FingerUp(0);
  world.StepSeconds(7);
  EXPECT_TRUE(Flushed());
}

TEST_F(SaveFileTest, WhereTheIdleFlushRuns) {
  struct Case {
    Engine::RuntimePlatform platform;
    bool isEditorOpen;
    bool runs;
  };
  // On Android the idle check runs whatever the flag says; on the other two platforms IsEditorOpen
  // decides.
  const Case cases[] = {
      {Engine::RuntimePlatform::Android, false, true},
      {Engine::RuntimePlatform::Android, true, true},
      {Engine::RuntimePlatform::LinuxEditor, true, true},
      {Engine::RuntimePlatform::LinuxEditor, false, false},
      {Engine::RuntimePlatform::LinuxPlayer, true, true},
      {Engine::RuntimePlatform::LinuxPlayer, false, false},
  };
  for (const Case& c : cases) {
    SetPlatform(c.platform);
    auto* processer = Create(c.isEditorOpen);
    // Read right after creation, without a step, so the choice must be made while the object is
    // activated.
    EXPECT_EQ(processer->isOpenCheck, c.runs) << Engine::RuntimePlatformName(c.platform) << c.isEditorOpen;
    Mark();
    world.StepSeconds(7);
    EXPECT_EQ(Flushed(), c.runs) << Engine::RuntimePlatformName(c.platform) << c.isEditorOpen;
    Engine::DestroyImmediate(processer->gameObject());
  }
}

TEST_F(SaveFileTest, InTheEditorOnlyAPressThisFrameCountsAsATouch) {
  SetPlatform(Engine::RuntimePlatform::LinuxEditor);
  Create();
  Mark();
  // The four rounds add up to more than 16 seconds, but no gap between two presses reaches 6, so
  // the idle time never runs out.
  for (int i = 0; i < 4; ++i) {
    world.StepSeconds(4);
    Engine::Input::SetMouseButton(0, true);
    world.Step();
    // The release makes the next round's button a new press; a button left down would count once
    // only.
    Engine::Input::SetMouseButton(0, false);
  }
  EXPECT_FALSE(Flushed()) << "each press restamps the time";
  // A held button is no new press, and a finger is no touch in the editor.
  Engine::Input::SetMouseButton(0, true);
  Engine::Input::FingerDown(0, {1, 1});
  // The press counts in its first frame and restamps the time once. The remaining time still
  // exceeds 6 seconds, although button and finger both stay down.
  world.StepSeconds(7);
  EXPECT_TRUE(Flushed());
}

TEST_F(SaveFileTest, SceneLoadsAfterTheFirstAndFocusLossFlush) {
  // With this platform and the flag off in the scene file the idle check does not run, so a flush
  // can only come from a scene load or a focus loss.
  SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
  HostTesting::WriteFile(game / "Scenes/First.json",
                         R"({"objects": [{"name": "SaveFile", "components": [{"type": "SaveFileProcesser",
                             "fields": {"IsEditorOpen": false}}]}]})");
  HostTesting::WriteFile(game / "Scenes/Second.json", R"({"objects": []})");
  Engine::SceneManager::SetSceneList({game / "Scenes/First.json", game / "Scenes/Second.json"});
  Mark();
  Engine::SceneManager::LoadScene("First");
  world.Step();
  EXPECT_TRUE(
      world.log().Contains(LogType::Error, "OnSceneLoaded ..........................................First"));
  // The marker was set before the first load, so the missing entry shows that this load skipped
  // the flush and not that there was nothing to write.
  EXPECT_FALSE(Flushed()) << "the first load does not flush";
  Engine::SceneManager::LoadScene("Second");
  world.Step();
  EXPECT_TRUE(
      world.log().Contains(LogType::Error, "OnSceneLoaded ..........................................Second"));
  EXPECT_TRUE(Flushed());
  ASSERT_NE(SaveFileProcesser::Instance(), nullptr) << "it survives scene loads";
  Mark();
  world.world().SendApplicationFocus(true);
  EXPECT_FALSE(Flushed());
  world.world().SendApplicationFocus(false);
  EXPECT_TRUE(Flushed());
  // Gone with its component: later loads log nothing.
  Engine::DestroyImmediate(SaveFileProcesser::Instance()->gameObject());
  Engine::SceneManager::LoadScene("Second");
  world.Step();
  // The trace line of a scene load is logged as an error, so the count is one for First and one
  // for Second. The load after the destruction must add none, which needs the component to give up
  // its scene subscription.
  EXPECT_EQ(world.log().Count(LogType::Error), 2u);
}

// ValueType selects the field that is restored: 1 the int, 2 the float, 3 the text. The entry with
// type 0 is logged and skipped, so its key keeps the earlier value, and keys missing from the dump
// are left alone.
TEST_F(SaveFileTest, ARestoreWritesKnownTypesAndKeepsOtherKeys) {
  auto* processer = Create();
  PlayerPrefs::SetInt("kept", 7);
  PlayerPrefs::SetString("unknown", "before");
  const std::string dump =
      R"({"pairs":[{"Key":"coins","ValueInt":5,"ValueFloat":0.0,"ValueString":"","ValueType":1},)"
      R"({"Key":"speed","ValueInt":0,"ValueFloat":1.5,"ValueString":"","ValueType":2},)"
      R"({"Key":"name","ValueInt":0,"ValueFloat":0.0,"ValueString":"Van","ValueType":3},)"
      R"({"Key":"unknown","ValueInt":9,"ValueFloat":0.0,"ValueString":"after","ValueType":0}]})";
  processer->ProcessSaveFile(std::vector<uint8_t>(dump.begin(), dump.end()));
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
  EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Van");
  EXPECT_EQ(PlayerPrefs::GetString("unknown"), "before");
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 7);
  EXPECT_TRUE(world.log().Contains(LogType::Log, "不恢复未知类型变量: unknown"));
  EXPECT_TRUE(
      world.log().Contains(LogType::Error, "ProcessSaveFile ............................................"));
  EXPECT_NE(StoreFile().find("\"coins\" value=\"5\""), std::string::npos) << "flushed";

  // The text in ValueInt makes the dump unreadable. The error has to come before the first write,
  // so coins keeps its 5.
  const std::string damaged = R"({"pairs":[{"Key":"coins","ValueInt":"six"}]})";
  EXPECT_THROW(processer->ProcessSaveFile(std::vector<uint8_t>(damaged.begin(), damaged.end())),
               Engine::FormatError);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
}

// The time is cut toward zero to whole seconds and then multiplied by 1000: 12.9 gives 12000 and
// -12.9 gives -12000. A res that is absent, null or without utime gives "0", while a malformed
// reply gives "-1". The product must fit 64 signed bits: 9.2e15 seconds become 9.2e18 and fit,
// 9.3e15 do not.
TEST(SaveFileRecordTest, RecordsAreWholeSecondsInMilliseconds) {
  struct Case {
    const char* reply;
    const char* record;
  };
  const Case cases[] = {
      {R"({"code":0,"msg":null,"res":{"utime":12.9}})", "12000"},
      {R"({"code":0,"msg":"ok","res":{"utime":-12.9}})", "-12000"},
      {R"({"code":1,"msg":null,"res":{}})", "0"},
      {R"({"code":0,"msg":null,"res":null})", "0"},
      {R"({"code":0,"msg":null})", "0"},
      {R"({"code":0,"msg":null,"res":{"utime":"x"}})", "-1"},
      {R"({"code":0,"msg":null,"res":{"utime":1e300}})", "-1"},
      {R"({"code":0,"msg":null,"res":{"utime":9.3e15}})", "-1"},
      {R"({"code":0,"msg":null,"res":{"utime":9.2e15}})", "9200000000000000000"},
      {R"({"msg":null,"res":{"utime":1}})", "-1"},
      {R"({"code":1.5,"msg":null,"res":{"utime":1}})", "-1"},
      {R"({"code":0,"msg":3,"res":{"utime":1}})", "-1"},
      {R"([1])", "-1"},
      {"not json", "-1"},
      {"", "-1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SaveFileProcesser::RecordOf(std::string(c.reply)), c.record) << c.reply;
  // No text at all stands for a request that failed.
  EXPECT_EQ(SaveFileProcesser::RecordOf(std::nullopt), "-1");
}

struct Seen {
  std::string method;
  std::string path;
  // Rebuilt from the parsed parameters, which httplib keeps sorted by name, so package_name
  // precedes uid in whatever order they were sent.
  std::string query;
  std::string debug;  // "-" when the header is absent
  std::string body;
};

// Holds a complete working service by default; a test overrides single routes to change or break
// one step.
class CloudSaveTest : public SaveFileTest {
 protected:
  CloudSaveTest() : server(world.dataFolder() / "cert") {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      // The handler runs on the server's threads while the test body edits replies and reads seen.
      std::lock_guard lock(mutex);
      std::string query;
      for (const auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
      seen.push_back({req.method, req.path, query,
                      req.has_header("debug") ? req.get_header_value("debug") : "-", req.body});
      auto it = replies.find(req.method + " " + req.path);
      // An unknown route and one marked with status 0 both answer 500. The request is recorded
      // before this, so refused requests count too.
      if (it == replies.end() || it->second.first == 0) {
        res.status = 500;
        return;
      }
      res.status = it->second.first;
      res.set_content(it->second.second, "application/json");
    };
    server.server().Get(".*", handle);
    server.server().Post(".*", handle);
    server.server().Put(".*", handle);
    server.Start();
    // The service addresses are built from CLOUD_SAVE_HOST in the component's member initialisers,
    // so the facts must be in place before Create. The server's own certificate serves as the CA
    // file so that the client accepts it.
    Engine::ApplicationFacts facts = Engine::Application::Facts();
    facts.identifier = "com.example.cloud";
    facts.settings["CLOUD_SAVE_HOST"] = server.host();
    facts.settings["HTTP_CA_FILE"] = server.certificateFile().string();
    Engine::Application::SetFacts(facts);
    Engine::GameObject::Create("WebRequest")->AddComponent<WebRequest>();
    // The address handed out leads back to this server, so the PUT lands in the same record as the
    // service calls.
    Reply("GET /v1/upload", R"({"code":0,"msg":null,"res":")" + server.url("/store/put") + R"("})");
    Reply("PUT /store/put", "");
    Reply("POST /v1/upload/complete", R"({"code":0})");
    Reply("GET /v1/download", R"({"code":0,"msg":"ok","res":")" + server.url("/store/get") + R"("})");
    Reply("GET /v1/get_info", R"({"code":0,"msg":null,"res":{"utime":3.5}})");
  }
  // The handler uses the mutex, the record and the table, which are declared after the server and
  // so destroyed before it. Stopping first keeps a late request from touching them.
  ~CloudSaveTest() override { server.Stop(); }

  void Reply(const std::string& route, std::string body, int status = 200) {
    std::lock_guard lock(mutex);
    replies[route] = {status, std::move(body)};
  }
  void Refuse(const std::string& route) {
    std::lock_guard lock(mutex);
    // Status 0 is a marker for the handler and is never sent.
    replies[route] = {0, ""};
  }
  std::vector<Seen> Requests() {
    std::lock_guard lock(mutex);
    return seen;
  }
  void Settle() {
    // Each request of a chain starts only once the one before it has been answered. An upload has
    // three in a row, so six rounds of waiting and stepping leave room to spare.
    for (int i = 0; i < 6; ++i) {
      Engine::HttpClient::Settle(10.0);
      world.Step();
    }
  }
  // "complete", "failure" or "none" for an upload or download.
  template <class Operation>
  std::string Outcome(Operation operation) {
    // The callbacks hold a reference to this local, so Settle has to run before the return. If
    // both were called, the later one would show.
    std::string result = "none";
    operation([&] { result = "complete"; }, [&] { result = "failure"; });
    Settle();
    return result;
  }

  Engine::HttpTesting::TestServer server;
  std::mutex mutex;
  std::vector<Seen> seen;
  std::map<std::string, std::pair<int, std::string>> replies;
};

TEST_F(CloudSaveTest, AnUploadPutsTheDumpAndReportsIt) {
  auto* processer = Create();
  PlayerPrefs::SetInt("coins", 3);
  EXPECT_EQ(Outcome([&](auto ok, auto fail) { processer->Upload("u-1", ok, fail); }), "complete");
  auto wire = Requests();
  ASSERT_EQ(wire.size(), 3u);
  EXPECT_EQ(wire[0].method + " " + wire[0].path, "GET /v1/upload");
  EXPECT_EQ(wire[0].query, "package_name=com.example.cloud&uid=u-1");
  EXPECT_EQ(wire[0].debug, "true");
  EXPECT_EQ(wire[1].method + " " + wire[1].path, "PUT /store/put");
  // The debug header belongs to the calls to the service; the storage address gets none even while
  // isDebug is on.
  EXPECT_EQ(wire[1].debug, "-");
  EXPECT_NE(wire[1].body.find(R"({"Key":"coins","ValueInt":3,)"), std::string::npos) << wire[1].body;
  EXPECT_EQ(wire[2].method + " " + wire[2].path, "POST /v1/upload/complete");
  EXPECT_EQ(wire[2].body, "package_name=com.example.cloud&uid=u-1");
  EXPECT_EQ(wire[2].debug, "true");

  seen.clear();
  processer->isDebug = false;
  EXPECT_EQ(Outcome([&](auto ok, auto fail) { processer->Upload("u-1", ok, fail); }), "complete");
  for (const Seen& s : Requests()) EXPECT_EQ(s.debug, "-") << s.path;
}

// Each case starts from working replies and then breaks one step. The request count shows where
// the chain stopped: 1 at the address, 2 at the PUT, 3 at the report.
TEST_F(CloudSaveTest, EveryFailingStepOfTheUploadCallsFailure) {
  auto* processer = Create();
  const std::string put = server.url("/store/put");
  struct Case {
    const char* name;
    std::function<void()> setUp;
    size_t requests;
  };
  const std::vector<Case> cases = {
      {"address refused", [&] { Refuse("GET /v1/upload"); }, 1},
      {"address empty", [&] { Reply("GET /v1/upload", ""); }, 1},
      {"address not JSON", [&] { Reply("GET /v1/upload", "<html>"); }, 1},
      {"no code", [&] { Reply("GET /v1/upload", R"({"msg":null,"res":")" + put + R"("})"); }, 1},
      {"res null", [&] { Reply("GET /v1/upload", R"({"code":0,"msg":null,"res":null})"); }, 1},
      {"res a number", [&] { Reply("GET /v1/upload", R"({"code":0,"msg":null,"res":5})"); }, 1},
      {"put refused", [&] { Refuse("PUT /store/put"); }, 2},
      {"report refused", [&] { Refuse("POST /v1/upload/complete"); }, 3},
  };
  for (const Case& c : cases) {
    {
      // The inner block releases the mutex before Reply, which locks it again; a std::mutex must
      // not be locked twice by one thread.
      std::lock_guard lock(mutex);
      seen.clear();
    }
    Reply("GET /v1/upload", R"({"code":0,"msg":null,"res":")" + put + R"("})");
    Reply("PUT /store/put", "");
    Reply("POST /v1/upload/complete", R"({"code":0})");
    c.setUp();
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { processer->Upload("u", ok, fail); }), "failure") << c.name;
    EXPECT_EQ(Requests().size(), c.requests) << c.name;
  }
}

// The code inside the address reply is not judged as long as res holds an address, and the body of
// the report's answer need not be JSON.
TEST_F(CloudSaveTest, AnErrorCodeStillUploadsAndAnyReportAnswerCompletes) {
  auto* processer = Create();
  Reply("GET /v1/upload", R"({"code":500,"msg":"busy","res":")" + server.url("/store/put") + R"("})");
  Reply("POST /v1/upload/complete", "whatever");
  EXPECT_EQ(Outcome([&](auto ok, auto fail) { processer->Upload("u", ok, fail); }), "complete");
  EXPECT_EQ(Requests().size(), 3u);
}

TEST_F(CloudSaveTest, NoDumpOfTheStoreMeansNothingIsPut) {
  auto* processer = Create();
  PlayerPrefs::SetInt("coins", 3);
  Engine::Android::Bridge::Fail(Engine::Android::Call::GetAll);
  EXPECT_EQ(Outcome([&](auto ok, auto fail) { processer->Upload("u", ok, fail); }), "failure");
  Engine::Android::Bridge::Fail(Engine::Android::Call::GetAll, false);
  SetPlatform(Engine::RuntimePlatform::LinuxPlayer);  // no source of the entries
  EXPECT_EQ(Outcome([&](auto ok, auto fail) { processer->Upload("u", ok, fail); }), "failure");
  for (const Seen& s : Requests()) EXPECT_EQ(s.method, "GET") << "nothing was put";
  // Both attempts asked for an address, and the dump failed only afterwards, so there is one GET
  // for each and no PUT or report.
  EXPECT_EQ(Requests().size(), 2u);
}

TEST_F(CloudSaveTest, ADownloadRestoresTheSave) {
  auto* processer = Create();
  PlayerPrefs::SetInt("kept", 1);
  Reply("GET /store/get",
        R"({"pairs":[{"Key":"coins","ValueInt":8,"ValueFloat":0.0,"ValueString":"","ValueType":1}]})");
  EXPECT_EQ(Outcome([&](auto ok, auto fail) { processer->Download("u-2", ok, fail); }), "complete");
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 8);
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
  auto wire = Requests();
  ASSERT_EQ(wire.size(), 2u);
  EXPECT_EQ(wire[0].query, "package_name=com.example.cloud&uid=u-2");
  EXPECT_EQ(wire[0].debug, "true");
  // The save is fetched from the address in res as it stands, without the user id or the debug
  // header.
  EXPECT_EQ(wire[1].query, "");
  EXPECT_EQ(wire[1].debug, "-");

  // Fails in three places, from last to first: a dump that cannot be read, a refused fetch and a
  // reply without an address. None of them may change the restored 8.
  Reply("GET /store/get", R"({"pairs":"broken"})");
  EXPECT_EQ(Outcome([&](auto ok, auto fail) { processer->Download("u-2", ok, fail); }), "failure");
  Refuse("GET /store/get");
  EXPECT_EQ(Outcome([&](auto ok, auto fail) { processer->Download("u-2", ok, fail); }), "failure");
  Reply("GET /v1/download", R"({"code":0,"msg":null,"res":null})");
  EXPECT_EQ(Outcome([&](auto ok, auto fail) { processer->Download("u-2", ok, fail); }), "failure");
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 8);
}

TEST_F(CloudSaveTest, TheRecordQueryGivesMillisecondsOrMinusOne) {
  auto* processer = Create();
  std::vector<std::string> records;
  processer->GetUploadRecord("u-3", [&](const std::string& r) { records.push_back(r); });
  Settle();
  Refuse("GET /v1/get_info");
  processer->GetUploadRecord("u-3", [&](const std::string& r) { records.push_back(r); });
  // An empty callback has to be tolerated when the query fails; the two records below come from
  // the other calls.
  processer->GetUploadRecord("u-3", nullptr);
  Settle();
  EXPECT_EQ(records, (std::vector<std::string>{"3000", "-1"}));
  EXPECT_EQ(Requests().at(0).query, "package_name=com.example.cloud&uid=u-3");
  EXPECT_EQ(Requests().at(0).debug, "true");
}

}  // namespace
