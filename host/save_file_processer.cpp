/*
 * Saves the preferences locally at certain moments and moves them to and from a cloud store on
 * request. Local saves follow a spell without touches, the loss of focus and scene loads after the
 * first. An upload asks the service for an address, puts the dump there and then reports it; a
 * download asks for an address, fetches the dump and writes its pairs back. The steps of a
 * transfer are chained through callbacks that carry the caller's complete and failure handlers
 * along. Callbacks that need the component hold a checked reference, because it may be gone when
 * an answer arrives.
 */
#include "host/save_file_processer.h"

#include <cmath>
#include <limits>

#include "persistence/json_record.h"
#include "persistence/orvo_prefs.h"
#include "persistence/player_pref_pair.h"
#include "persistence/player_prefs_ext.h"
#include "persistence/prefs_dump_data.h"
#include "persistence/prefs_restore.h"
#include "platform/engine/application.h"
#include "platform/engine/json_text.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

namespace {

Engine::Ref<SaveFileProcesser>& Current() {
  static Engine::Ref<SaveFileProcesser> instance;
  return instance;
}

void Call(const SaveFileProcesser::Callback& callback) {
  if (callback) callback();
}

// The dump that goes up: the store's entries as the enumeration gives them. No entries (a
// platform without a source) or a failed enumeration gives none, so an empty dump never
// replaces a cloud save.
std::optional<std::vector<uint8_t>> UploadPayload() {
  std::optional<std::vector<PlayerPrefPair>> pairs;
  try {
    pairs = PlayerPrefsExt::GetAll();
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("SaveFileProcesser: cannot list the preferences: ") + e.what());
    return std::nullopt;
  }
  if (!pairs) return std::nullopt;
  const std::string json = Orvo::Json::Dump(Orvo::Json::ToJson(PlayerPrefPairs{std::move(*pairs)}));
  return std::vector<uint8_t>(json.begin(), json.end());
}

}  // namespace

SaveFileProcesser* SaveFileProcesser::Instance() {
  SaveFileProcesser* current = Current().Get();
  return current != nullptr && current->alive() ? current : nullptr;
}

std::string SaveFileProcesser::ServiceUrl(const std::string& path) {
  // No slash is inserted, so the path has to begin with its own.
  return "https://" + Engine::Application::Setting("CLOUD_SAVE_HOST") + path;
}

void SaveFileProcesser::Awake() {
  // The component that woke last becomes the current one; OnDestroy() relies on this when it
  // decides whether to clear the slot.
  Current() = Engine::Ref<SaveFileProcesser>(this);
  // The object has to outlive scene changes, or it would not be there to save when the next scene
  // has loaded.
  Engine::DontDestroyOnLoad(gameObject());
  _PackageName = Engine::Application::identifier();
  Engine::Ref<SaveFileProcesser> self(this);
  sceneLoadedId_ = Engine::SceneManager::AddSceneLoaded([self](Engine::Scene scene, Engine::LoadSceneMode) {
    if (SaveFileProcesser* processer = self.Get(); processer != nullptr && processer->alive()) {
      processer->OnSceneLoaded(scene);
    }
  });
  OpenCheck();
}

void SaveFileProcesser::OnDestroy() {
  if (sceneLoadedId_ != 0) Engine::SceneManager::RemoveSceneLoaded(sceneLoadedId_);
  sceneLoadedId_ = 0;
  // Clears the slot only while it still points here. If another component has taken over since,
  // that one must remain current.
  if (Current().Get() == this) Current() = {};
}

void SaveFileProcesser::Update() {
  if (!isOpenCheck) return;
  const float now = Engine::Time::time();
  bool touched = false;
  if (Engine::Application::isEditor()) {
    touched = Engine::Input::GetMouseButtonDown(0);
  } else if (Engine::Application::isMobilePlatform()) {
    touched = Engine::Input::touchCount() > 0;
  }
  if (touched) lasterTime = now;
  // With maxTimeOffset at 10 and the last touch at second 5, the save comes in the first frame
  // after second 15. OpenCheck() then restarts the count from that frame, so saves repeat at this
  // interval while nothing is touched, and not in every frame.
  if (std::fabs(now - lasterTime) > maxTimeOffset) {
    Orvo::OrvoPrefs::Save();
    OpenCheck();
  }
}

void SaveFileProcesser::OnApplicationFocus(bool focused) {
  if (!focused) SaveData();
}

void SaveFileProcesser::OnSceneLoaded(const Engine::Scene& scene) {
  Engine::Log::Error("OnSceneLoaded .........................................." + scene.name());
  // While the flag is set, a scene load only clears it; the loads after that one save.
  if (_GameFirstLaunch) {
    _GameFirstLaunch = false;
  } else {
    SaveData();
  }
}

void SaveFileProcesser::OpenCheck() {
  lasterTime = Engine::Time::time();
  // Off mobile platforms the idle check in Update() runs only when IsEditorOpen is set.
  isOpenCheck = Engine::Application::isMobilePlatform() || IsEditorOpen;
}

void SaveFileProcesser::SaveData() {
  Orvo::OrvoPrefs::Save();
}

void SaveFileProcesser::NoOperations() {
  SaveData();
  OpenCheck();
}

std::optional<WebRequest::Dictionary> SaveFileProcesser::Header() const {
  if (!isDebug) return std::nullopt;
  return _DebugHeader;
}

WebRequest::Dictionary SaveFileProcesser::Query(const std::string& id) const {
  return {{"package_name", _PackageName}, {"uid", id}};
}

// Accepts a JSON object with an integer "code"; a missing or null "msg" is fine, but one of
// another type rejects the reply. {"code":0,"msg":null} passes, {"code":"0"} does not. The value
// of the code is not judged here, and the type of "res" is left to the callers.
std::optional<SaveFileProcesser::Reply> SaveFileProcesser::ReadReply(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  nlohmann::json json;
  try {
    json = Engine::ParseJson<nlohmann::json>(*text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!json.is_object()) return std::nullopt;
  auto code = json.find("code");
  if (code == json.end() || !code->is_number_integer()) return std::nullopt;
  Reply reply;
  reply.code =
      code->is_number_unsigned() ? static_cast<int64_t>(code->get<uint64_t>()) : code->get<int64_t>();
  if (auto msg = json.find("msg"); msg != json.end()) {
    if (msg->is_string()) {
      reply.msg = msg->get<std::string>();
    } else if (!msg->is_null()) {
      return std::nullopt;
    }
  }
  if (auto res = json.find("res"); res != json.end()) reply.res = *res;
  return reply;
}

// Gives the upload time in milliseconds as text, "0" when the reply holds no record, or "-1" when
// the reply or its time cannot be used. A "utime" of 1700000000.9 is cut to 1700000000 and
// returned as "1700000000000".
std::string SaveFileProcesser::RecordOf(const std::optional<std::string>& text) {
  std::optional<Reply> reply = ReadReply(text);
  if (!reply) return "-1";
  if (!reply->res.is_object()) return "0";
  auto utime = reply->res.find("utime");
  if (utime == reply->res.end()) return "0";
  if (!utime->is_number()) return "-1";
  const double seconds = std::trunc(utime->get<double>());
  // The whole seconds, then milliseconds, must stay inside 64 bits.
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  // Converting a double outside the integer's range is undefined, so this test must precede the
  // cast. 2^63 itself does not fit, hence >=, while -2^63 does, hence the plain <.
  if (!std::isfinite(seconds) || seconds >= kLimit || seconds < -kLimit) return "-1";
  const int64_t whole = static_cast<int64_t>(seconds);
  // The largest value that passes is 9223372036854775; times 1000 it still fits, and one more
  // would overflow.
  if (whole > std::numeric_limits<int64_t>::max() / 1000 ||
      whole < std::numeric_limits<int64_t>::min() / 1000) {
    return "-1";
  }
  return std::to_string(whole * 1000);
}

void SaveFileProcesser::Upload(const std::string& id, Callback complete, Callback failure) {
  Engine::Ref<SaveFileProcesser> self(this);
  WebRequest::Get(
      uploadUrl, Query(id), Header(), [self, id, complete, failure](const std::optional<std::string>& text) {
        SaveFileProcesser* processer = self.Get();
        std::optional<Reply> reply = ReadReply(text);
        if (processer == nullptr || !processer->alive() || !reply || !reply->res.is_string()) {
          Call(failure);
          return;
        }
        // The dump is taken only now that an address has arrived, so it holds the preferences of
        // this moment. Without a dump nothing is sent.
        std::optional<std::vector<uint8_t>> payload = UploadPayload();
        if (!payload) {
          Call(failure);
          return;
        }
        processer->UploadSaveFile(id, reply->res.get<std::string>(), std::move(*payload), complete, failure);
      });
}

void SaveFileProcesser::UploadSaveFile(const std::string& id, const std::string& url,
                                       std::vector<uint8_t> data, Callback complete, Callback failure) {
  Engine::Ref<SaveFileProcesser> self(this);
  WebRequest::Put(url, std::move(data),
                  [self, id, complete, failure](const std::optional<std::string>& text) {
                    SaveFileProcesser* processer = self.Get();
                    if (!text || processer == nullptr || !processer->alive()) {
                      Call(failure);
                      return;
                    }
                    // The stored file alone does not count as done: complete waits until the
                    // report is answered too.
                    WebRequest::Post(processer->uploadReport, processer->Query(id), processer->Header(),
                                     [complete, failure](const std::optional<std::string>& report) {
                                       // Only the presence of an answer decides here; its text is
                                       // not parsed.
                                       Call(report ? complete : failure);
                                     });
                  });
}

void SaveFileProcesser::Download(const std::string& id, Callback complete, Callback failure) {
  Engine::Ref<SaveFileProcesser> self(this);
  WebRequest::Get(downloadUrl, Query(id), Header(),
                  [self, complete, failure](const std::optional<std::string>& text) {
                    SaveFileProcesser* processer = self.Get();
                    std::optional<Reply> reply = ReadReply(text);
                    // The address is the "res" string itself, so a reply with any other type there
                    // ends in failure before a second request is made.
                    if (processer == nullptr || !processer->alive() || !reply || !reply->res.is_string()) {
                      Call(failure);
                      return;
                    }
                    processer->DownloadSaveFile(reply->res.get<std::string>(), complete, failure);
                  });
}

void SaveFileProcesser::DownloadSaveFile(const std::string& url, Callback complete, Callback failure) {
  Engine::Ref<SaveFileProcesser> self(this);
  WebRequest::Get(url, [self, complete, failure](const std::optional<std::string>& text) {
    SaveFileProcesser* processer = self.Get();
    if (!text || processer == nullptr || !processer->alive()) {
      Call(failure);
      return;
    }
    // An exception while the dump is read or written back becomes a failure. The call to complete
    // stays outside the block, so an exception thrown by the caller's handler is not taken for an
    // unreadable save and does not trigger failure as well.
    try {
      processer->ProcessSaveFile(std::vector<uint8_t>(text->begin(), text->end()));
    } catch (const std::exception& e) {
      Engine::Log::Error(std::string("SaveFileProcesser: the downloaded save does not read: ") + e.what());
      Call(failure);
      return;
    }
    Call(complete);
  });
}

void SaveFileProcesser::ProcessSaveFile(const std::vector<uint8_t>& data) {
  Engine::Log::Error("ProcessSaveFile ............................................");
  // The dump is decoded in full before WritePairs() starts, so data that fails to decode changes
  // no preference.
  PrefsRestore::WritePairs(PrefsDumpData::LoadDataRawBytes(data));
}

std::vector<uint8_t> SaveFileProcesser::GetSaveFileBytes() {
  return PrefsDumpData::SaveDataRawBytes();
}

void SaveFileProcesser::GetUploadRecord(const std::string& id, RecordCallback callBack) {
  // Nothing of the component is captured, so the caller gets a result even if the component is
  // destroyed while the request runs.
  WebRequest::Get(recordUrl, Query(id), Header(), [callBack](const std::optional<std::string>& text) {
    if (callBack) callBack(RecordOf(text));
  });
}
