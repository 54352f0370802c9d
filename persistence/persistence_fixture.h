// Test fixture of the persistence library: known application facts and key settings, a
// temporary persistent-data folder with an empty preference store, captured log lines and fresh crypto caches
// per test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "persistence/orvo_crypto.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"

namespace Orvo::Testing {

class PersistenceTest : public ::testing::Test {
 protected:
  // MD5 of "TestCo" + "TestProduct" + "com.test.crypto".
  static constexpr const char* kDefaultPassword = "3fa0197a595817a563afa8829ee92267";
  static constexpr const char* kSaltKey = "TestSaltTestSalt";
  static constexpr const char* kIvKey = "TestIVTestIVTest";
  static constexpr const char* kSaveKey = "0123456789ABCDEF0123456789abcdef";

  void SetUp() override {
    std::random_device device;
    folder_ = std::filesystem::temp_directory_path() /
              ("roadnest-persistence-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(folder_);
    Engine::ApplicationFacts facts;
    facts.companyName = "TestCo";
    facts.productName = "TestProduct";
    facts.identifier = "com.test.crypto";
    facts.persistentDataPath = (folder_ / "data").string();
    facts.keys = {{"AES_SALT_KEY", kSaltKey}, {"AES_RGBIV_KEY", kIvKey}, {"M_KEY", kSaveKey}};
    Engine::Application::SetFacts(facts);
    Engine::PlayerPrefs::DeleteAll();
    OrvoCrypto::ResetCaches();
  }

  void TearDown() override {
    Engine::PlayerPrefs::DeleteAll();
    OrvoCrypto::ResetCaches();
    Engine::Application::Reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  const std::filesystem::path& folder() const { return folder_; }

  Engine::LogCapture log_;

 private:
  std::filesystem::path folder_;
};

}  // namespace Orvo::Testing
