/*
 * Runs up to two asynchronous steps for each listed group, a size check and then a download when
 * bytes are missing, and records the results in vectors that share the index of groupNames.
 * StartDownload sizes those vectors and issues the checks; SizeChecked settles a group or starts
 * its download, which Downloaded settles. Each settled group leads to CheckEnd, which reports once
 * no state is 0. The progress and size queries only read what these steps stored.
 */
#include "host/download_manager.h"

#include "platform/assets/addressables.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "services/orvo_analytics.h"

namespace Template {

using Engine::AsyncOperationStatus;

DownloadManager* DownloadManager::Instance() {
  // A cached component that has since been destroyed counts as absent and leads to a new search.
  if (DownloadManager* current = instance_.Get(); current != nullptr && current->alive()) return current;
  instance_ = Engine::FindObjectOfType<DownloadManager>();
  if (!instance_) Engine::Log::Error("Cannot find singleton instance of DownloadManager in scene");
  return instance_.Get();
}

bool DownloadManager::HasDownloadCompleted(const std::string& group) {
  return DownloadedGroups.contains(group);
}

void DownloadManager::SetDownloadedGroup(const std::string& group) {
  DownloadedGroups.insert(group);
}

void DownloadManager::ResetStatics() {
  instance_ = nullptr;
  DownloadedGroups.clear();
}

void DownloadManager::Awake() {
  StartDownload();
}

void DownloadManager::StartDownload() {
  Engine::DontDestroyOnLoad(gameObject());
  const size_t count = groupNames.size();
  // Callbacks compare this number with startCount_, so it is raised before any request goes out.
  const uint64_t start = ++startCount_;
  endSent_ = false;
  // The vectors get their full size before the first request, so a completion finds its slot
  // whenever it arrives.
  checkDownloadSizeAsync.assign(count, {});
  downloadPackageAsync.assign(count, {});
  downloadStates.assign(count, 0);
  sizes_.assign(count, 0);
  Engine::Ref<DownloadManager> self(this);
  for (size_t i = 0; i < count; ++i) {
    checkDownloadSizeAsync[i] = Engine::Addressables::GetDownloadSizeAsync(groupNames[i]);
    checkDownloadSizeAsync[i].Completed([self, start, i](const int64_t& size, AsyncOperationStatus status) {
      DownloadManager* manager = self.Get();
      if (manager == nullptr || !manager->alive() || manager->startCount_ != start) return;
      manager->SizeChecked(i, size, status);
    });
  }
}

void DownloadManager::SizeChecked(size_t index, int64_t size, AsyncOperationStatus status) {
  sizes_[index] = size;
  if (status == AsyncOperationStatus::Failed) {
    // A check that failed says nothing about the group; it never counts as downloaded.
    downloadStates[index] = -1;
    CheckEnd();
    return;
  }
  // Nothing is left to fetch, as for a local or already cached group, so no download handle is
  // created.
  if (size <= 0) {
    downloadStates[index] = 1;
    SetDownloadedGroup(groupNames[index]);
    CheckEnd();
    return;
  }
  const uint64_t start = startCount_;
  Engine::Ref<DownloadManager> self(this);
  downloadPackageAsync[index] = Engine::Addressables::DownloadDependenciesAsync(groupNames[index]);
  downloadPackageAsync[index].Completed([self, start, index](const bool&, AsyncOperationStatus status) {
    DownloadManager* manager = self.Get();
    if (manager == nullptr || !manager->alive() || manager->startCount_ != start) return;
    // Any status other than Succeeded counts as a failure.
    manager->Downloaded(index, status == AsyncOperationStatus::Succeeded);
  });
}

void DownloadManager::Downloaded(size_t index, bool ok) {
  if (ok) {
    downloadStates[index] = 1;
    SetDownloadedGroup(groupNames[index]);
  } else {
    downloadStates[index] = -1;
  }
  CheckEnd();
}

void DownloadManager::CheckEnd() {
  if (endSent_ || downloadStates.empty()) return;
  bool failed = false;
  for (int state : downloadStates) {
    // A failure also waits for the pending groups, so the single event covers the whole list.
    if (state == 0) return;
    failed = failed || state == -1;
  }
  endSent_ = true;
  OrvoAnalytics::LogEvent("Down", failed ? "fail" : "success", 1);
}

float DownloadManager::Progress(size_t index) const {
  if (downloadStates[index] == 1) return 1.0f;
  if (downloadStates[index] == -1) return 0.0f;
  // The handle is valid only after a size check found bytes to fetch. Half downloaded gives 0.5 x
  // 0.9 = 0.45; the last tenth comes with completion.
  if (downloadPackageAsync[index].IsValid()) return downloadPackageAsync[index].PercentComplete() * 0.9f;
  return 0.0f;
}

float DownloadManager::GetProgress() const {
  if (downloadStates.empty()) return 1.0f;
  float sum = 0.0f;
  for (size_t i = 0; i < downloadStates.size(); ++i) sum += Progress(i);
  return sum / static_cast<float>(downloadStates.size());
}

int DownloadManager::IndexOf(const std::string& groupName) const {
  // Names added to groupNames after the last start have no state yet and are treated as unknown.
  for (size_t i = groupNames.size(); i-- > 0;) {
    if (groupNames[i] == groupName && i < downloadStates.size()) return static_cast<int>(i);
  }
  Engine::Log::Error("Group:" + groupName + "不在下载列表中");
  return -1;
}

float DownloadManager::GetGroupProgress(const std::string& groupName) const {
  int index = IndexOf(groupName);
  return index < 0 ? 0.0f : Progress(static_cast<size_t>(index));
}

float DownloadManager::GetGroupDownloadSize(const std::string& groupName) const {
  int index = IndexOf(groupName);
  if (index < 0) return 0.0f;
  // The division is done in integers before the cast: 1572864 / 1048576 gives 1, and 1048575 gives
  // 0.
  return static_cast<float>(sizes_[static_cast<size_t>(index)] / 1048576);
}

}  // namespace Template
