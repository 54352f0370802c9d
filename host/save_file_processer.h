// SaveFileProcesser: makes sure the preference store reaches storage (after a spell of game time
// without touches, on focus loss and on every scene load after the first), and offers the cloud
// save of all preferences: upload of the preference dump under a user id, download and restore,
// and the time of the last upload. Nothing in the host calls the cloud operations and scripts
// cannot reach them. A scene component that survives scene loads. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/web_request.h"
#include "platform/engine/component.h"
#include "platform/engine/scene.h"

class SaveFileProcesser : public Engine::Component {
 public:
  using Callback = std::function<void()>;
  using RecordCallback = std::function<void(const std::string&)>;

  // The last one created (none once it is destroyed).
  static SaveFileProcesser* Instance();

  // Service addresses on the "CLOUD_SAVE_HOST" setting.
  std::string uploadUrl = ServiceUrl("/v1/upload");
  std::string uploadReport = ServiceUrl("/v1/upload/complete");
  std::string downloadUrl = ServiceUrl("/v1/download");
  std::string recordUrl = ServiceUrl("/v1/get_info");
  float maxTimeOffset = 6.0f;
  bool IsEditorOpen = true;
  float lasterTime = 0.0f;
  bool isOpenCheck = false;
  bool isDebug = true;
  std::string _PackageName;
  WebRequest::Dictionary _DebugHeader{{"debug", "true"}};
  bool _GameFirstLaunch = true;

  static std::string ServiceUrl(const std::string& path);

  // Uploads the preference dump under the user id; complete or failure (either may be empty).
  void Upload(const std::string& id, Callback complete, Callback failure);
  // Downloads the save of the id and restores it into the store.
  void Download(const std::string& id, Callback complete, Callback failure);
  // The last upload's time in milliseconds as text, "0" when there is none, "-1" on failure.
  void GetUploadRecord(const std::string& id, RecordCallback callBack);
  // Puts the data to the address, then reports the upload.
  void UploadSaveFile(const std::string& id, const std::string& url, std::vector<uint8_t> data,
                      Callback complete, Callback failure);
  void DownloadSaveFile(const std::string& url, Callback complete, Callback failure);
  // Restores a downloaded dump; Engine::FormatError for bytes that are not one (nothing written).
  void ProcessSaveFile(const std::vector<uint8_t>& data);
  // The dump of all preferences (PrefsDumpData::SaveDataRawBytes).
  static std::vector<uint8_t> GetSaveFileBytes();

  void OpenCheck();
  void CloseCheck() { isOpenCheck = false; }
  void SaveData();
  void NoOperations();

  // The readable part of a service reply: the JSON object's "res", or none when the reply is not
  // an object with an integer "code", a "msg" of text or null, and a "res".
  struct Reply {
    int64_t code = 0;
    std::optional<std::string> msg;
    nlohmann::json res;
  };
  static std::optional<Reply> ReadReply(const std::optional<std::string>& text);
  // The record text of a reply (see GetUploadRecord).
  static std::string RecordOf(const std::optional<std::string>& text);

  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(const Engine::Scene& scene);
  std::optional<WebRequest::Dictionary> Header() const;
  WebRequest::Dictionary Query(const std::string& id) const;

  int sceneLoadedId_ = 0;
};
