/*
 * Tests the hot update from the configuration poll down to the unpacked bundle on disk. The first
 * fixture replaces the network with a scripted transport and hands configuration replies straight
 * to the component; the second feeds archives to the unpacker without any download; the third uses
 * real local servers to check the https rule. Table tests give each case its own transport and
 * destroy the component afterwards, so that polls and counts do not run over into the next case.
 * Build numbers must be stored before the first step, because the component creates its stored
 * property in Start.
 */
#include "host/hot_update_check.h"

#include <gtest/gtest.h>

#include "host/host_test_fixture.h"
#include "host/runtime_file_processer.h"
#include "persistence/orvo_crypto.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/http/http_client.h"
#include "platform/http/http_test_server.h"
#include "platform/sdk/game_analytics_sdk.h"
#include "platform/zip/zip_test_archive.h"

namespace HostTesting {
namespace {

using Engine::ZipTesting::MakeZip;
using Engine::ZipTesting::TestEntry;

// What HotUpdateCheck builds from the default ScriptUrl of AddCheck and the application version
// 1.0.0.
constexpr const char* kArchive = "https://cdn.test/scripts/1.0.0/typescriptzip.bytes";

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A completed transfer, whatever the status: a 404 is also an answer that arrived, and the reason
// text follows from the status.
Engine::HttpTransferResult Ok(std::string body, int status = 200) {
  Engine::HttpTransferResult r;
  r.outcome = Engine::HttpOutcome::Completed;
  r.status = status;
  r.reason = Engine::HttpClient::ReasonPhrase(status);
  r.body.assign(body.begin(), body.end());
  return r;
}

Engine::HttpTransferResult Ok(const std::vector<uint8_t>& body) {
  Engine::HttpTransferResult r = Ok(std::string());
  r.body = body;
  return r;
}

class HotUpdateTest : public HostTest {
 protected:
  // SetFacts takes the whole set of facts, so the base fixture's facts are read back and one
  // setting is added; starting from empty facts would lose the folders.
  HotUpdateTest() {
    Engine::ApplicationFacts facts = Engine::Application::Facts();
    facts.settings["HOT_UPDATE_CONFIG_HOST"] = "cfg.test";
    Engine::Application::SetFacts(facts);
    Engine::HttpClient::SetTransport(transport);
    Template::RuntimeFileProcesser::ResetStatics();
    // The scene needs a WebRequest component for the configuration poll to be sent.
    Engine::GameObject::Create("WebRequest")->AddComponent<WebRequest>();
  }
  ~HotUpdateTest() override { Template::RuntimeFileProcesser::ResetStatics(); }

  // Unlike the boot, this component does its work in Start on the first frame, so its fields can
  // still be set after AddComponent on an active object.
  HotUpdateCheck* AddCheck(bool on = true, std::string scriptUrl = "https://cdn.test/scripts") {
    Engine::GameObject* object = Engine::GameObject::Create("HotUpdateCheck");
    auto* check = object->AddComponent<HotUpdateCheck>();
    check->HotUpdate = on;
    check->ScriptUrl = std::move(scriptUrl);
    return check;
  }

  void StoreBuild(int build) { Engine::PlayerPrefs::SetInt("hotUpdateBuildNum", build); }

  // The value is pasted in as raw JSON, so the caller decides between a number, 7, and a text,
  // "\"7\"".
  static std::string ConfigReply(const std::string& value) {
    return R"({"res":{"other_data":{"hotupdate":)" + value + "}}}";
  }

  int Count(const std::string& urlPrefix) {
    int n = 0;
    for (const auto& r : transport->Requests()) n += r.url.starts_with(urlPrefix) ? 1 : 0;
    return n;
  }

  // The three parts of an analytics event arrive joined by colons, as "HotUpdate:Script:Ask".
  // Events of other origins are left out so that whole lists can be compared.
  std::vector<std::string> Events() {
    std::vector<std::string> events;
    for (const auto& call : Engine::GameAnalyticsSdk::Calls("DesignEvent")) {
      if (call.args[0].starts_with("HotUpdate")) events.push_back(call.args[0]);
    }
    return events;
  }

  // The bundle requires a second module, so the archive has two files and the marker shows later
  // which archive was unpacked.
  std::vector<uint8_t> BundleArchive(const std::string& marker) {
    return MakeZip({{"bundle.js", "require('visits'); console.log('" + marker + "');"},
                    {"visits.js", "module.exports = 1;"}});
  }

  std::shared_ptr<Engine::ScriptedTransport> transport = std::make_shared<Engine::ScriptedTransport>();
};

TEST_F(HotUpdateTest, PollAsksTheConfigurationWithTheQueryInOrder) {
  AddCheck();
  world.Step();
  auto requests = transport->Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string prefix =
      "https://cfg.test/v1/config?packagename=com.mellowfen.roadnest&os=android&appver=1.0.0&channel=";
  ASSERT_TRUE(requests[0].url.starts_with(prefix)) << requests[0].url;
  // The channel is the last pair, so the rest of the address is its value: digits followed by one
  // letter, hence at least two characters.
  std::string channel = requests[0].url.substr(prefix.size());
  ASSERT_GE(channel.size(), 2u);
  EXPECT_GE(channel.back(), 'A');
  EXPECT_LE(channel.back(), 'Z');
  int number = std::stoi(channel.substr(0, channel.size() - 1));
  EXPECT_GE(number, 1);
  // stoi stops at the first character that is no digit, so turning the number back into text
  // proves that nothing but the number stood before the letter and that it has no leading zeros.
  EXPECT_EQ(std::to_string(number), channel.substr(0, channel.size() - 1));
}

TEST_F(HotUpdateTest, OffOrWithoutHostSendsNothingUseful) {
  AddCheck(false);
  world.Step(3);
  EXPECT_TRUE(transport->Requests().empty());
}

TEST_F(HotUpdateTest, PollsWaitInGameTime) {
  struct Case {
    float timeScale;
    double seconds;
    int polls;
  };
  // Polls fall at 0, 300 and 600 seconds of game time. At scale 2, 151 real seconds are 302 game
  // seconds and give two polls, and 301 are 602 and give three; at scale 0 game time stands still
  // and only the first poll happens.
  const Case cases[] = {
      {1.0f, 299.0, 1}, {1.0f, 301.0, 2}, {0.0f, 700.0, 1}, {2.0f, 151.0, 2}, {2.0f, 301.0, 3}};
  for (const Case& c : cases) {
    auto local = std::make_shared<Engine::ScriptedTransport>();
    Engine::HttpClient::SetTransport(local);
    Engine::Time::SetTimeScale(c.timeScale);
    HotUpdateCheck* check = AddCheck();
    world.Step();
    world.StepSeconds(c.seconds, 1.0);
    int polls = 0;
    for (const auto& r : local->Requests()) polls += r.url.starts_with("https://cfg.test/v1/config") ? 1 : 0;
    EXPECT_EQ(polls, c.polls) << c.timeScale << " " << c.seconds;
    // A component left alive would go on polling and add its requests to the next case's count.
    Engine::DestroyImmediate(check->gameObject());
  }
  // The time scale is static and would carry over into later tests.
  Engine::Time::SetTimeScale(1.0f);
}

TEST_F(HotUpdateTest, ConfigRepliesDecideTheDownload) {
  struct Case {
    std::optional<std::string> reply;
    std::optional<std::string> line;  // the version line, none when nothing is logged
    bool downloads;
  };
  // Build 5 is stored in every case. The first five replies end before the version line; an
  // unreadable number is logged as 0 and downloads nothing; 7 and 3 both differ from 5 and
  // download, while 5 itself does not.
  const Case cases[] = {
      {std::nullopt, std::nullopt, false},
      {"", std::nullopt, false},
      {"not json", std::nullopt, false},
      {R"({"res":{"other":1}})", std::nullopt, false},
      {"[1,2]", std::nullopt, false},
      {ConfigReply("\"7\""), "LocalVersion:5 RemoteVersion:7", true},
      {ConfigReply("7"), "LocalVersion:5 RemoteVersion:7", true},
      {ConfigReply("\"x\""), "LocalVersion:5 RemoteVersion:0", false},
      {ConfigReply("7.5"), "LocalVersion:5 RemoteVersion:0", false},
      {ConfigReply("2147483648"), "LocalVersion:5 RemoteVersion:0", false},
      {ConfigReply("5"), "LocalVersion:5 RemoteVersion:5", false},
      {ConfigReply("3"), "LocalVersion:5 RemoteVersion:3", true},
  };
  for (const Case& c : cases) {
    StoreBuild(5);
    auto local = std::make_shared<Engine::ScriptedTransport>();
    Engine::HttpClient::SetTransport(local);
    HotUpdateCheck* check = AddCheck();
    // Start must run first to create the stored property. The log is cleared after it, so that
    // only lines of HandleReply are looked at.
    world.Step();
    world.log().Clear();
    check->HandleReply(c.reply);
    bool logged = world.log().Contains(Engine::LogType::Error, "LocalVersion:");
    EXPECT_EQ(logged, c.line.has_value()) << c.reply.value_or("(none)");
    if (c.line) {
      EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, *c.line)) << *c.reply;
    }
    int archives = 0;
    for (const auto& r : local->Requests()) archives += r.url == kArchive ? 1 : 0;
    EXPECT_EQ(archives, c.downloads ? 1 : 0) << c.reply.value_or("(none)");
    // The transport has no answer prepared and no frame follows, so a download that was started is
    // still in flight and keeps the flag down.
    EXPECT_EQ(check->nextHotUpdateCheck, !c.downloads);
    Engine::DestroyImmediate(check->gameObject());
  }
}

TEST_F(HotUpdateTest, LowerBuildDownloadsAndIsStoredOnSuccess) {
  StoreBuild(9);
  // The answer is prepared before the request is made; build 4 is lower than the stored 9 and must
  // still be fetched.
  transport->Answer(kArchive, Ok(BundleArchive("low")));
  HotUpdateCheck* check = AddCheck();
  world.Step();
  check->HandleReply(ConfigReply("4"));
  check->HandleReply(ConfigReply("4"));  // a second poll while the archive is on its way
  world.Step(2);
  EXPECT_EQ(Count(kArchive), 1);
  EXPECT_EQ(check->hotUpdateBuildNum->Value(), 4);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("hotUpdateBuildNum"), 4);
  EXPECT_TRUE(Engine::PlayerPrefs::GetInt("isRemoteScript") != 0 ||
              Engine::PlayerPrefs::HasKey("isRemoteScript"));
  EXPECT_TRUE(check->nextHotUpdateCheck);
  EXPECT_EQ(Events(), (std::vector<std::string>{"HotUpdate:Script:Ask", "HotUpdate:Script:Success"}));
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "download message : success    --version : 4"));
  // A successful download is only staged. The boot moves it into the folder in use at its next
  // start, so the running bundle is not changed under the engine.
  EXPECT_TRUE(fs::is_regular_file(data / "typescript.staged/bundle.js"));
  EXPECT_FALSE(fs::exists(data / "typescript.unpack"));
  // The stored digest is that of the staged bundle.js; the boot later compares it with the
  // installed file before running it.
  EXPECT_EQ(Engine::PlayerPrefs::GetString("jsMd5"),
            Orvo::OrvoCrypto::MD5FromFilePath((data / "typescript.staged/bundle.js").string()));
}

TEST_F(HotUpdateTest, EveryFinalStateHasItsLineResultAndEvent) {
  Engine::HttpTransferResult refused;
  // Only the error text is set, the outcome keeps its default value; the text must then show up in
  // the logged line.
  refused.error = "Couldn't connect to server";
  Engine::HttpTransferResult aborted;
  aborted.outcome = Engine::HttpOutcome::Aborted;
  Engine::HttpTransferResult connect;
  connect.outcome = Engine::HttpOutcome::ConnectionTimedOut;
  Engine::HttpTransferResult slow;
  slow.outcome = Engine::HttpOutcome::TimedOut;
  struct Case {
    Engine::HttpTransferResult answer;
    std::vector<std::string> lines;
    std::string event;
  };
  const std::string path = "Path   -> " + data.string() + "/typescript";
  const std::vector<Case> cases = {
      {Ok(BundleArchive("m")),
       {"下载热更脚本成功:" + std::to_string(BundleArchive("m").size()), path},
       "Success"},
      {Ok("gone away", 404),
       {"请求下载热更脚本成功.但服务器返回失败 Status Code: 404-Not Found Message: gone away"},
       "Fail"},
      {refused, {"下载热更脚本错误: Couldn't connect to server\n"}, "Fail"},
      {aborted, {"请求下载热更脚本失败"}, "Fail"},
      {connect, {"请求下载热更脚本连接超时"}, "Fail"},
      {slow, {"下载热更脚本超时"}, "Fail"},
  };
  for (const Case& c : cases) {
    auto local = std::make_shared<Engine::ScriptedTransport>();
    local->Answer(kArchive, c.answer);
    Engine::HttpClient::SetTransport(local);
    // Events are recorded process-wide, so they are reset for each case; otherwise the list would
    // also hold the earlier cases' events.
    Engine::GameAnalyticsSdk::Reset();
    StoreBuild(1);
    HotUpdateCheck* check = AddCheck();
    world.Step();
    world.log().Clear();
    check->HandleReply(ConfigReply("2"));
    world.Step(2);
    for (const auto& line : c.lines) {
      EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, line)) << line;
    }
    EXPECT_EQ(Events(), (std::vector<std::string>{"HotUpdate:Script:Ask", "HotUpdate:Script:" + c.event}))
        << c.lines[0];
    // On failure the number stays at 1, so the next poll sees 2 again and retries; the raised flag
    // below is the other condition for that.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("hotUpdateBuildNum"), c.event == "Success" ? 2 : 1);
    EXPECT_TRUE(check->nextHotUpdateCheck);
    for (const auto& r : local->Requests()) {
      if (r.url == kArchive) {
        EXPECT_EQ(r.timeoutSeconds, 300.0);
      }
    }
    Engine::DestroyImmediate(check->gameObject());
  }
}

// With no usable address the processer never calls back: Ask stays the only event and the flag
// stays down. The second reply therefore starts nothing, although its build still differs.
TEST_F(HotUpdateTest, AddressThatIsNoUriEndsDownloadsWithoutResult) {
  StoreBuild(1);
  HotUpdateCheck* check = AddCheck(true, "");  // no ScriptUrl: "/1.0.0/typescriptzip.bytes"
  world.Step();
  check->HandleReply(ConfigReply("2"));
  world.Step(3);
  EXPECT_EQ(Events(), (std::vector<std::string>{"HotUpdate:Script:Ask"}));
  EXPECT_FALSE(check->nextHotUpdateCheck);
  check->HandleReply(ConfigReply("2"));
  EXPECT_EQ(Events().size(), 1u);
}

// Calls the unpacker directly with archives made in memory, so no component, transport or frame is
// involved.
class ArchiveTest : public HostTest {
 protected:
  std::string Unpack(const std::vector<TestEntry>& entries) {
    return Template::RuntimeFileProcesser::UnpackArchive(MakeZip(entries), "typescript");
  }
  fs::path staged() const { return data / "typescript.staged"; }
};

TEST_F(ArchiveTest, SlashAndBackslashNamesUnpackAlike) {
  // Both separators must give the same folders on disk, the same recorded top folder "lib" and the
  // same count of three files.
  for (const char* separator : {"/", "\\"}) {
    std::string s = separator;
    ASSERT_EQ(Unpack({{"bundle.js", "b"}, {"lib" + s + "a.js", "a"}, {"lib" + s + "deep" + s + "c.js", "c"}}),
              "success")
        << s;
    EXPECT_EQ(ReadText(staged() / "lib/a.js"), "a");
    EXPECT_EQ(ReadText(staged() / "lib/deep/c.js"), "c");
    EXPECT_EQ(Engine::PlayerPrefs::GetString("RuntimeFileFolderName"), "lib");
    EXPECT_EQ(Template::RuntimeFileProcesser::GetNumberOfFiles(), 3);
    // The log line joins the top folder and the word "name"; with no top folder, as in the next
    // test, it is just "name".
    EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "libname"));
  }
}

TEST_F(ArchiveTest, TopLevelFilesRecordNoTopFolder) {
  Engine::PlayerPrefs::SetString("RuntimeFileFolderName", "old");
  // No amount is recorded before the first unpack, which reads as -1.
  EXPECT_EQ(Template::RuntimeFileProcesser::GetNumberOfFiles(), -1);
  ASSERT_EQ(Unpack({{"bundle.js", "b"}, {"visits.js", "v"}, {"folder/", "", true}}), "success");
  // The default "unset" tells a stored empty text from a missing key: the old folder name must be
  // overwritten, not just removed. The directory entry is not counted, hence the amount of 2.
  EXPECT_EQ(Engine::PlayerPrefs::GetString("RuntimeFileFolderName", "unset"), "");
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("RuntimeFileAmount"), 2);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "name"));
  std::vector<std::string> files;
  Template::RuntimeFileProcesser::SearchFiles(files, staged().string());
  EXPECT_EQ(files,
            (std::vector<std::string>{(staged() / "bundle.js").string(), (staged() / "visits.js").string()}));
  EXPECT_EQ(Template::RuntimeFileProcesser::GetFileName((staged() / "folder").string()).size(), 0u);
}

TEST_F(ArchiveTest, EntryNamedTwiceFailsTheUnpack) {
  // libzip refuses to write two entries of one name; the second name is patched in. The
  // reader refuses such an archive as inconsistent, so which bytes win never arises.
  WriteRemoteBundle("in use");
  auto bytes = MakeZip({{"bundle.js", "a much longer first text"}, {"bundlE.js", "short"}});
  Engine::ZipTesting::PatchBytes(bytes, "bundlE.js", "bundle.js");
  EXPECT_EQ(Template::RuntimeFileProcesser::UnpackArchive(bytes, "typescript"), "");
  EXPECT_FALSE(fs::exists(staged()));
  EXPECT_EQ(ReadText(data / "typescript/bundle.js"), "in use");
}

TEST_F(ArchiveTest, SymbolicLinkEntryBecomesAPlainFile) {
  // A zip keeps a link's target as the entry's content. Written out as a plain file it holds that
  // text and points nowhere.
  ASSERT_EQ(Unpack({{"bundle.js", "b"}, {"link.js", "/etc/passwd", false, true}}), "success");
  EXPECT_FALSE(fs::is_symlink(staged() / "link.js"));
  EXPECT_EQ(ReadText(staged() / "link.js"), "/etc/passwd");
}

TEST_F(ArchiveTest, BadArchivesFailAndLeaveTheBundleInUseWhole) {
  WriteRemoteBundle("the bundle in use");
  WriteFile(data / "typescript/visits.js", "module in use");
  auto nul = MakeZip({{"bundle.js", "b"}, {"aX../x.js", "x"}});
  // The length 4 is given because the text holds a NUL, at which a plain literal would end. It
  // replaces four bytes by four, so the archive's offsets still fit.
  Engine::ZipTesting::PatchBytes(nul, "aX..", std::string("a\0..", 4));
  auto whole = MakeZip({{"bundle.js", std::string(3000, 'b')}});
  // Cutting 30 bytes removes the zip's end record, which takes 22 bytes when there is no comment,
  // and part of the directory before it.
  std::vector<uint8_t> truncated(whole.begin(),
                                 whole.begin() + static_cast<std::ptrdiff_t>(whole.size() - 30));
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
      {"../x", MakeZip({{"bundle.js", "b"}, {"../x.js", "x"}})},
      {"a/../../x", MakeZip({{"bundle.js", "b"}, {"a/../../x.js", "x"}})},
      {"/x", MakeZip({{"bundle.js", "b"}, {"/x.js", "x"}})},
      {"C:x", MakeZip({{"bundle.js", "b"}, {"C:x.js", "x"}})},
      {"..\\x", MakeZip({{"bundle.js", "b"}, {"..\\x.js", "x"}})},
      {"NUL", nul},
      {"no bundle.js", MakeZip({{"visits.js", "v"}, {"typescript/bundle.js", "b"}})},
      {"truncated", truncated},
      {"empty", {}},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_EQ(Template::RuntimeFileProcesser::UnpackArchive(bytes, "typescript"), "") << name;
    EXPECT_FALSE(fs::exists(staged())) << name;
    EXPECT_FALSE(fs::exists(data / "typescript.unpack")) << name;
    // The places where escaping names would land: "../x.js" and "a/../../x.js" leave the unpack
    // folder for its parent, the data folder, and one level more leads to the world's folder.
    EXPECT_FALSE(fs::exists(data / "x.js")) << name;
    EXPECT_FALSE(fs::exists(world.dataFolder() / "x.js")) << name;
    EXPECT_EQ(ReadText(data / "typescript/bundle.js"), "the bundle in use") << name;
    EXPECT_EQ(ReadText(data / "typescript/visits.js"), "module in use") << name;
  }
  // A failed unpack must not store a digest either, or the bundle in use would no longer match it.
  EXPECT_EQ(Engine::PlayerPrefs::GetString("jsMd5"), "");
}

// Downloads over the wire: only https, redirects included.
class ArchiveSchemeTest : public HotUpdateTest {
 protected:
  ArchiveSchemeTest() {
    // Without a scripted transport the client sends real requests, which reach the two servers
    // below.
    Engine::HttpClient::SetTransport(nullptr);
    tls.server().Get(R"(/https/1.0.0/typescriptzip.bytes)",
                     [this](const httplib::Request&, httplib::Response& res) {
                       auto bytes = BundleArchive("wire");
                       res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
                     });
    tls.server().Get(R"(/redirect/1.0.0/typescriptzip.bytes)",
                     [this](const httplib::Request&, httplib::Response& res) {
                       // Leads from the https server to the plain one, so the download starts on
                       // an allowed scheme and leaves it on the way.
                       res.set_redirect(plain.url("/https/1.0.0/typescriptzip.bytes"));
                     });
    plain.server().Get(R"(/https/1.0.0/typescriptzip.bytes)",
                       [](const httplib::Request&, httplib::Response& res) {
                         res.set_content("not even a zip", "application/octet-stream");
                       });
    tls.Start();
    plain.Start();
    Engine::ApplicationFacts facts = Engine::Application::Facts();
    // The test server uses a certificate of its own, which the client accepts only when told its
    // file.
    facts.settings["HTTP_CA_FILE"] = tls.certificateFile().string();
    Engine::Application::SetFacts(facts);
  }

  std::string Download(const std::string& scriptUrl) {
    StoreBuild(1);
    HotUpdateCheck* check = AddCheck(true, scriptUrl);
    // The configuration poll fails (no such host); the reply is handed in.
    world.Step();
    check->HandleReply(ConfigReply("2"));
    // Settle waits for network transfers and the step lets their callbacks run. The raised flag
    // marks the end of the download; five rounds bound the wait.
    for (int i = 0; i < 5 && !check->nextHotUpdateCheck; ++i) {
      Engine::HttpClient::Settle(10.0);
      world.Step();
    }
    // Events pile up over the calls in one test, so the last one is the result of this download.
    std::string result = Events().empty() ? "" : Events().back();
    Engine::DestroyImmediate(check->gameObject());
    return result;
  }

  Engine::HttpTesting::TestServer tls{world.dataFolder() / "tls"};
  Engine::HttpTesting::TestServer plain;
};

TEST_F(ArchiveSchemeTest, OnlyHttpsArchivesAreUnpacked) {
  WriteRemoteBundle("in use");
  EXPECT_EQ(Download(plain.url("/https")), "HotUpdate:Script:Fail");
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "must come over https"));
  EXPECT_EQ(Download(tls.url("/redirect")), "HotUpdate:Script:Fail");
  // The redirect ends as a transfer error. The plain server's body would fail the unpack as well,
  // so this line is what shows that the body was not the reason.
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "下载热更脚本错误: "));
  EXPECT_FALSE(fs::exists(data / "typescript.staged"));
  EXPECT_EQ(ReadText(data / "typescript/bundle.js"), "in use");
  EXPECT_EQ(Download(tls.url("/https")), "HotUpdate:Script:Success");
  EXPECT_NE(ReadText(data / "typescript.staged/bundle.js").find("wire"), std::string::npos);
  // Even after the success the folder in use is unchanged, because no boot has installed the
  // staged bundle.
  EXPECT_EQ(ReadText(data / "typescript/bundle.js"), "in use");
}

}  // namespace
}  // namespace HostTesting
