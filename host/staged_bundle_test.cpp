/*
 * Checks the bundle swap on real folders, first by calling it directly for the possible leftovers
 * of an earlier run, then through a whole boot. Each bundle logs the name of the folder it was
 * made in, so its text still tells where it came from after renames.
 */
#include "host/staged_bundle.h"

#include <gtest/gtest.h>

#include "host/host_test_fixture.h"
#include "persistence/orvo_crypto.h"

namespace HostTesting {
namespace {

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class StagedBundleTest : public HostTest {
 protected:
  // Each folder holds a bundle.js naming it.
  void Make(const std::string& folder) { WriteFile(data / folder / "bundle.js", Bundle(folder)); }
  static std::string Bundle(const std::string& folder) {
    return "host.Engine.Debug.Log('bundle of " + folder + "');\n";
  }
  std::string Md5Of(const std::string& folder) {
    return Orvo::OrvoCrypto::MD5FromFilePath((data / folder / "bundle.js").string());
  }
  std::vector<std::string> Folders() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data)) {
      if (entry.is_directory() && entry.path().filename().string().starts_with("typescript")) {
        names.push_back(entry.path().filename().string());
      }
    }
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(StagedBundleTest, SwapsByRenamesOnlyWhenTheDigestMatches) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    const char* digestOf;  // folder whose bundle's MD5 is stored; "" stores a wrong one
    std::string current;   // which bundle "typescript" holds after, "" when it is absent
    bool errorLine;
  };
  // In the killed mid-swap case "typescript" is already parked, so the staged folder moves
  // straight in and the parked one is removed. With a bad digest the staged folder is deleted
  // instead and the parked one returns.
  const Case cases[] = {
      {"staged, right digest",
       {"typescript", "typescript.staged"},
       "typescript.staged",
       "typescript.staged",
       false},
      {"staged, wrong digest", {"typescript", "typescript.staged"}, "", "typescript", true},
      {"staged, first update", {"typescript.staged"}, "typescript.staged", "typescript.staged", false},
      {"old beside current", {"typescript", "typescript.old"}, "typescript", "typescript", false},
      {"old alone", {"typescript.old"}, "typescript.old", "typescript.old", false},
      {"old and staged, killed mid-swap",
       {"typescript.old", "typescript.staged"},
       "typescript.staged",
       "typescript.staged",
       false},
      {"old and bad staged", {"typescript.old", "typescript.staged"}, "", "typescript.old", true},
      {"nothing staged", {"typescript"}, "typescript", "typescript", false},
      {"nothing at all", {}, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& f : Folders()) fs::remove_all(data / f);
    world.log().Clear();
    for (const auto& f : c.before) Make(f);
    // The wrong digest is well formed, so the case fails by comparison and not by its shape.
    std::string digest =
        std::string(c.digestOf).empty() ? "0123456789abcdef0123456789abcdef" : Md5Of(c.digestOf);
    Template::InstallStagedBundle(data, digest);
    if (c.current.empty()) {
      EXPECT_TRUE(Folders().empty());
    } else {
      // Exactly one folder may remain, which also proves that the staged and parked ones are gone.
      EXPECT_EQ(Folders(), std::vector<std::string>{"typescript"});
      EXPECT_EQ(ReadText(data / "typescript/bundle.js"), Bundle(c.current));
    }
    EXPECT_EQ(world.log().Contains(Engine::LogType::Error, "does not have the stored MD5"), c.errorLine);
  }
}

TEST_F(StagedBundleTest, BootRunsTheStagedBundleFromThisStart) {
  WriteBundle(Bundle("built-in"));
  Make("typescript");
  Make("typescript.staged");
  Template::InitManager::SetIsRemoteScript();
  // The digest is taken while the bundle still lies in the staged folder and is stored before the
  // boot begins, because the swap compares against it.
  Template::InitManager::SetMd5(Md5Of("typescript.staged"));
  AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "服务器"));
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Log, "bundle of typescript.staged"));
  EXPECT_FALSE(world.log().Contains(Engine::LogType::Log, "bundle of built-in"));
  EXPECT_EQ(Folders(), std::vector<std::string>{"typescript"});
}

TEST_F(StagedBundleTest, BootDropsAStagedBundleWhoseDigestWasNeverStored) {
  // A kill before the preferences were saved: the old digest still names the folder in use.
  WriteBundle(Bundle("built-in"));
  Make("typescript");
  Make("typescript.staged");
  Template::InitManager::SetIsRemoteScript();
  Template::InitManager::SetMd5(Md5Of("typescript"));
  AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Log, "bundle of typescript"));
  // The text searched for above is also the beginning of the staged bundle's line, so only this
  // check tells the two apart.
  EXPECT_FALSE(world.log().Contains(Engine::LogType::Log, "bundle of typescript.staged"));
  EXPECT_EQ(Folders(), std::vector<std::string>{"typescript"});
  EXPECT_EQ(ReadText(data / "typescript/bundle.js"), Bundle("typescript"));
}

}  // namespace
}  // namespace HostTesting
