// The sample game's content delivery through the runner: the download groups on a first and a
// second run, and a hot update served by a loopback HTTPS server over four runs of the roadnest
// program on one data folder (download, boot from it, a broken update refused, the good bundle
// kept).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/test_world.h"
#include "platform/http/http_test_server.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/game_analytics_sdk.h"
#include "platform/zip/zip_test_archive.h"
#include "runner/runner.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty text, so its absence shows up in the caller's
// check and not here.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The roadnest program beside this test program.
fs::path RunnerProgram() {
  // The link gives the real location of this test binary, so the program is found from whatever
  // folder the test is started in.
  return fs::read_symlink("/proc/self/exe").parent_path() / "roadnest";
}

// Runs the program on the game folder and data folder; its exit code and output.
std::pair<int, std::string> RunProgram(const fs::path& game, const fs::path& data, int frames,
                                       double settle) {
  // Lies beside the data folder, not in it, so it does not mix with the files the program keeps.
  // Each run overwrites it.
  const fs::path output = data.parent_path() / "run-output.txt";
  // The quotes keep a path with spaces together as one word in the shell.
  std::string command = "'" + RunnerProgram().string() + "' run '" + game.string() + "' --data '" +
                        data.string() + "' --frames " + std::to_string(frames) + " --seed 1";
  if (settle > 0.0) command += " --http-settle " + std::to_string(settle);
  command += " > '" + output.string() + "' 2>&1";
  // std::system returns a wait status, not an exit code, so it has to be unpacked. An end by
  // signal becomes -1, which matches no code the tests expect.
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(output)};
}

// Looks at the calls recorded in this process, so it covers runs made with Run but not those of
// RunProgram.
std::vector<std::string> DesignEvents(const std::string& prefix) {
  std::vector<std::string> events;
  for (const auto& call : Engine::GameAnalyticsSdk::Calls("DesignEvent")) {
    if (call.args[0].starts_with(prefix)) events.push_back(call.args[0]);
  }
  return events;
}

// Run plays a game inside the test process, where the log and the recorded SDK calls can be
// examined. RunProgram starts a separate process, which can be judged only by its exit code, its
// output and the files it leaves.
class ContentDeliveryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Engine::Application::Reset();
    Engine::Log::Reset();
  }

  int Run(const fs::path& gameFolder, int frames, double settle = 0.0) {
    // Drops the earlier messages, so the checks see this run's log alone.
    tw.log().Clear();
    Runner::RunOptions options;
    options.gameFolder = gameFolder;
    options.dataDir = tw.dataFolder() / "data";
    options.frames = frames;
    options.seed = 1;
    options.httpSettle = settle;
    return Runner::Run(options);
  }

  Engine::TestWorld tw;
};

TEST_F(ContentDeliveryTest, SampleGameDownloadsItsGroupsOnceAndStaysQuietAboutTheCountry) {
  ASSERT_EQ(Run(Engine::TestWorld::SourceDir() / "game", 300), 0);
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "Trucks 0% of 2 MB"));
  EXPECT_TRUE(tw.log().Contains(Engine::LogType::Log, "[downloads] every group is downloaded"));
  EXPECT_EQ(DesignEvents("Down"), std::vector<std::string>{"Down:success:1"});
  EXPECT_TRUE(Engine::AttributionSdk::Calls("Start").empty());

  // The program's second run on the same data finds the remote group in the cache.
  auto [code, output] =
      RunProgram(Engine::TestWorld::SourceDir() / "game", tw.dataFolder() / "data", 300, 0.0);
  ASSERT_EQ(code, 0) << output;
  EXPECT_NE(
      output.find("[downloads] progress 100%: Base 100% of 0 MB, completed; Trucks 100% of 0 MB, completed"),
      std::string::npos)
      << output;
  // A line at 0% would mean that the group was being downloaded again.
  EXPECT_EQ(output.find("Trucks 0%"), std::string::npos);
  EXPECT_EQ(output.find("[exception]"), std::string::npos);
}

// Serves a version number and a zip over HTTPS to a copy of the sample game that is patched to ask
// this server. A test decides with Serve what the next run will find.
class HotUpdateRunTest : public ContentDeliveryTest {
 protected:
  void SetUp() override {
    server.server().Get("/v1/config", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      res.set_content(R"({"res":{"other_data":{"hotupdate":)" + std::to_string(build) + "}}}",
                      "application/json");
    });
    // The scene below is given only the /scripts part of this address; the game adds the rest.
    server.server().Get(
        "/scripts/1.0.0/typescriptzip.bytes", [this](const httplib::Request&, httplib::Response& res) {
          std::lock_guard lock(mutex);
          res.set_content(std::string(archive.begin(), archive.end()), "application/octet-stream");
        });
    server.Start();

    game = tw.dataFolder() / "game";
    // Works on a copy, because app.json and the main scene are rewritten below.
    fs::copy(Engine::TestWorld::SourceDir() / "game", game, fs::copy_options::recursive);
    std::string app = ReadText(game / "app.json");
    auto set = [&](const std::string& name, const std::string& value) {
      // The setting has to stand in app.json in exactly this form. If it does not, the assertion
      // fails instead of the game quietly running without the server.
      const std::string empty = "\"" + name + "\": \"\"";
      size_t at = app.find(empty);
      ASSERT_NE(at, std::string::npos) << name;
      app.replace(at, empty.size(), "\"" + name + "\": \"" + value + "\"");
    };
    set("HOT_UPDATE_CONFIG_HOST", server.host());
    set("HTTP_CA_FILE", server.certificateFile().string());
    WriteText(game / "app.json", app);
    std::string scene = ReadText(game / "Scenes/Main.json");
    // Matched as text with its spacing, so reformatting the sample's scene needs a change here
    // too.
    const std::string off = R"({ "HotUpdate": false })";
    size_t at = scene.find(off);
    ASSERT_NE(at, std::string::npos);
    scene.replace(at, off.size(), R"({ "HotUpdate": true, "ScriptUrl": ")" + server.url("/scripts") + "\" }");
    WriteText(game / "Scenes/Main.json", scene);

    // The game's own modules, with a bundle that also logs a marker.
    std::vector<Engine::ZipTesting::TestEntry> entries;
    for (const auto& file : fs::directory_iterator(game / "Resources/typescript")) {
      std::string text = ReadText(file.path());
      // Only the zip gets the marker, not the bundle in the game folder, so a [hot] line in the
      // output tells which of the two ran.
      if (file.path().filename() == "bundle.js")
        text += "\nhost.Engine.Debug.Log(\"[hot] the downloaded bundle runs\");\n";
      // Stored by file name alone, which puts bundle.js at the top of the archive.
      entries.push_back({file.path().filename().string(), text});
    }
    good = Engine::ZipTesting::MakeZip(entries);
  }

  // Takes the bytes by value, so a test can pass good and still use it later. Number and archive
  // change under one lock.
  void Serve(int number, std::vector<uint8_t> bytes) {
    std::lock_guard lock(mutex);
    build = number;
    archive = std::move(bytes);
  }

  // The test world belongs to the base class and is built first, so its folder can be used here.
  Engine::HttpTesting::TestServer server{tw.dataFolder() / "tls"};
  // Guards build and archive, which the request handlers read while the test's own thread may
  // replace them.
  std::mutex mutex;
  int build = 0;
  std::vector<uint8_t> archive;
  std::vector<uint8_t> good;
  fs::path game;
};

TEST_F(HotUpdateRunTest, DownloadedBundleBootsNextTimeAndABrokenOneNeverReplacesIt) {
  const fs::path data = tw.dataFolder() / "data";
  auto has = [](const std::string& output, const std::string& text) {
    return output.find(text) != std::string::npos;
  };
  Serve(1, good);
  auto [code1, run1] = RunProgram(game, data, 240, 10.0);
  ASSERT_EQ(code1, 0) << run1;
  // These messages are logged at error level even when all goes well, so the tag does not mean a
  // failure here.
  EXPECT_TRUE(has(run1, "[error] LocalVersion:0 RemoteVersion:1")) << run1;
  EXPECT_TRUE(has(run1, "[error] download message : success    --version : 1")) << run1;
  EXPECT_TRUE(has(run1, "[error] 本地"));
  EXPECT_FALSE(has(run1, "[hot]"));
  // The first run only stages the download and still boots the bundle it came with; the new one is
  // taken up at the next start.
  EXPECT_TRUE(fs::exists(data / "typescript.staged/bundle.js"));

  auto [code2, run2] = RunProgram(game, data, 240, 10.0);
  ASSERT_EQ(code2, 0) << run2;
  EXPECT_TRUE(has(run2, "[error] 服务器")) << run2;
  EXPECT_FALSE(has(run2, "[error] 本地"));
  EXPECT_TRUE(has(run2, "[info] [hot] the downloaded bundle runs")) << run2;
  // With both versions at 1 there is nothing to fetch, hence no download message in this run.
  EXPECT_TRUE(has(run2, "[error] LocalVersion:1 RemoteVersion:1"));
  EXPECT_FALSE(has(run2, "download message"));
  EXPECT_FALSE(fs::exists(data / "typescript.staged"));
  // Kept to show after the broken update that the installed bundle has not changed by a byte.
  const std::string installed = ReadText(data / "typescript/bundle.js");

  // A zip has its directory at the end, so the first half alone is not a readable archive.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  Serve(2, truncated);
  auto [code3, run3] = RunProgram(game, data, 240, 10.0);
  ASSERT_EQ(code3, 0) << run3;
  EXPECT_TRUE(has(run3, "[info] [hot] the downloaded bundle runs"));
  // The message names version 2 but lacks the word success, while the bundle from the first
  // download keeps running.
  EXPECT_TRUE(has(run3, "[error] download message :     --version : 2")) << run3;

  auto [code4, run4] = RunProgram(game, data, 120, 10.0);
  ASSERT_EQ(code4, 0) << run4;
  EXPECT_TRUE(has(run4, "[error] 服务器"));
  EXPECT_TRUE(has(run4, "[info] [hot] the downloaded bundle runs")) << run4;
  // The local version is still 1, so the failed update was not recorded as installed.
  EXPECT_TRUE(has(run4, "[error] LocalVersion:1 RemoteVersion:2")) << run4;
  EXPECT_EQ(ReadText(data / "typescript/bundle.js"), installed);
  EXPECT_FALSE(fs::exists(data / "typescript.staged"));
  // The broken archive must not leave a partly unpacked folder behind either.
  EXPECT_FALSE(fs::exists(data / "typescript.unpack"));
}

}  // namespace
