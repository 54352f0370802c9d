// HotUpdateCheck: the scene component that polls the remote configuration for a newer (or any
// other) script bundle build and has Template::RuntimeFileProcesser download it; a bundle that
// arrives whole runs from the next start on. It polls on its first frame and then every 300 s
// of game time, only when HotUpdate is set. Scripts cannot reach it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/persistent_properties.h"
#include "host/web_request.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class HotUpdateCheck : public Engine::Component {
 public:
  static constexpr float kPollInterval = 300.0f;

  // Scene settings.
  bool HotUpdate = false;
  // Base URL of the bundle archives; the archive is ScriptUrl + "/" + version + "/typescriptzip.bytes".
  std::string ScriptUrl;

  // "https://" + HOT_UPDATE_CONFIG_HOST + "/v1/config", set on the first frame.
  std::string url;
  WebRequest::Dictionary param;
  std::shared_ptr<Orvo::IntPersistentProperty> hotUpdateBuildNum;
  // No archive download is in flight.
  bool nextHotUpdateCheck = true;

  void Start() override;

  // One poll: the query pairs, then the GET of url.
  void CheckHotUpdate();
  // What a reply of the remote configuration starts; public for tests.
  void HandleReply(const std::optional<std::string>& reply);
  // The "channel" text: a random integer from 1 to 2147483646 and a letter A-Z.
  static std::string Channel();
  static char createBigAbc();
  // The build number of a text form: decimal digits of a 32-bit integer, else none.
  static std::optional<int> ParseBuildNumber(const std::string& text);

 private:
  Engine::Routine PollRoutine();
};
