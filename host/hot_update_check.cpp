/*
 * Polls a remote configuration at a fixed interval and downloads a script bundle when the build
 * number it names differs from the stored one. Start prepares the address and the stored number,
 * PollRoutine repeats CheckHotUpdate, and each reply goes to HandleReply, which decides and hands
 * the archive to the file processer. One flag keeps a second download from starting while one is
 * running. Callbacks hold a weak reference and check that the component is alive, since replies
 * can come after it was destroyed.
 */
#include "host/hot_update_check.h"

#include <charconv>
#include <functional>
#include <random>

#include "host/init_manager.h"
#include "host/runtime_file_processer.h"
#include "persistence/json_record.h"
#include "persistence/orvo_ids.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "services/orvo_analytics.h"

using Engine::Log;

void HotUpdateCheck::Start() {
  if (!HotUpdate) return;
  url = "https://" + Engine::Application::Setting("HOT_UPDATE_CONFIG_HOST") + "/v1/config";
  // HandleReply reads this property without a null check, so it may run only after a Start with
  // HotUpdate on.
  hotUpdateBuildNum = Orvo::IntPersistentProperty::Create("hotUpdateBuildNum", 0, false);
  StartCoroutine(PollRoutine());
}

Engine::Routine HotUpdateCheck::PollRoutine() {
  for (;;) {
    CheckHotUpdate();
    co_await Engine::WaitForSeconds(kPollInterval);
  }
}

char HotUpdateCheck::createBigAbc() {
  // A generator of its own, seeded from a fresh GUID, so the letter does not follow the
  // engine's sequence.
  std::mt19937 generator(static_cast<uint32_t>(std::hash<std::string>{}(Orvo::OrvoIds::newGuid())));
  std::uniform_int_distribution<int> letter(65, 90);
  return static_cast<char>(letter(generator));
}

std::string HotUpdateCheck::Channel() {
  return std::to_string(Engine::Random::Range(1, 2147483647)) + createBigAbc();
}

void HotUpdateCheck::CheckHotUpdate() {
  // The list is a member reused by each poll; without the clear, every poll would append four more
  // pairs to the query.
  param.clear();
  param.emplace_back("packagename", "com.mellowfen.roadnest");
  param.emplace_back("os", "android");
  param.emplace_back("appver", Engine::Application::version());
  param.emplace_back("channel", Channel());
  Engine::Ref<HotUpdateCheck> self(this);
  WebRequest::Get(url, param, [self](const std::optional<std::string>& reply) {
    if (HotUpdateCheck* check = self.Get(); check != nullptr && check->alive()) check->HandleReply(reply);
  });
}

// The whole text must be one int: "7" gives 7, "7.5" stops before the end, "2147483648" is out of
// range and "x" has no digits, so these three give none. A leading minus is accepted.
std::optional<int> HotUpdateCheck::ParseBuildNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

void HotUpdateCheck::HandleReply(const std::optional<std::string>& reply) {
  if (!reply || reply->empty()) return;
  Orvo::Json::Value root;
  try {
    root = Orvo::Json::Parse(*reply);
  } catch (const std::exception&) {
    return;
  }
  const Orvo::Json::Value* node = &root;
  // Walks res, then other_data, then hotupdate. A level that is no object or lacks the name ends
  // the poll silently, before the version line is logged.
  for (const char* name : {"res", "other_data", "hotupdate"}) {
    if (!node->is_object()) return;
    auto it = node->find(name);
    if (it == node->end()) return;
    node = &*it;
  }
  // The text form of the value: a text as it stands, a number as JSON writes it.
  std::string text = node->is_string() ? node->get<std::string>() : Orvo::Json::Dump(*node);
  std::optional<int> remote = ParseBuildNumber(text);
  const int local = hotUpdateBuildNum->Value();
  Log::Error("LocalVersion:" + std::to_string(local) +
             " RemoteVersion:" + std::to_string(remote.value_or(0)));
  // Any difference counts, not just a higher number: with 5 stored, a remote 3 downloads too,
  // which lets the configuration roll a bundle back.
  if (!remote || *remote == local || !nextHotUpdateCheck) return;
  nextHotUpdateCheck = false;
  const int build = *remote;
  const std::string archive = ScriptUrl + "/" + Engine::Application::version() + "/typescriptzip.bytes";
  OrvoAnalytics::LogEvent("HotUpdate", "Script", "Ask");
  Engine::Ref<HotUpdateCheck> self(this);
  Template::RuntimeFileProcesser::Process(
      archive,
      [self, build](const std::string& result) {
        HotUpdateCheck* check = self.Get();
        if (check == nullptr || !check->alive()) return;
        Log::Error("download message : " + result + "    --version : " + std::to_string(build));
        if (result.empty()) {
          OrvoAnalytics::LogEvent("HotUpdate", "Script", "Fail");
        } else {
          OrvoAnalytics::LogEvent("HotUpdate", "Script", "Success");
          Template::InitManager::SetIsRemoteScript();
          // The number is stored only on success, so after a failure it still differs from the
          // remote one and the next poll tries again.
          check->hotUpdateBuildNum->Value(build);
        }
        check->nextHotUpdateCheck = true;
      },
      "typescript");
}
