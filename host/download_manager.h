// Template::DownloadManager: downloads the asset groups that the scene lists when it is
// created, keeps a state per group, gives overall and per-group progress and download sizes
// for the loading screen, and reports the outcome as one "Down" analytics event per start.
// Scripts reach it as host.Template.DownloadManager.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/async_operation.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace Template {

class DownloadManager : public Engine::Component {
 public:
  // The cached instance; while absent each call searches the scenes and logs an error when
  // none is there.
  static DownloadManager* Instance();
  // Groups whose download completed in this process.
  static inline std::set<std::string> DownloadedGroups;
  static bool HasDownloadCompleted(const std::string& group);
  static void SetDownloadedGroup(const std::string& group);

  // Scene setting: the keys of the groups to download, in order.
  std::vector<std::string> groupNames;
  std::vector<Engine::AsyncOperationHandle<int64_t>> checkDownloadSizeAsync;
  std::vector<Engine::AsyncOperationHandle<bool>> downloadPackageAsync;
  // Per group: 0 in progress, 1 done, -1 failed.
  std::vector<int> downloadStates;

  // Starts every group anew (run when the component is created); completions of an earlier
  // start are ignored.
  void StartDownload();
  // The mean of the groups' progress; 1 when no group is listed.
  float GetProgress() const;
  // 1 done, 0 failed, the download's fraction x 0.9 while it runs, 0 while the size is checked.
  float GetGroupProgress(const std::string& groupName) const;
  // Whole megabytes (toward zero) of the group's download; 0 until its size check completed.
  float GetGroupDownloadSize(const std::string& groupName) const;

  void Awake() override;

  // Forgets the instance and the downloaded groups; for tests.
  static void ResetStatics();

 private:
  // Index of the last occurrence, or -1 (logged).
  int IndexOf(const std::string& groupName) const;
  float Progress(size_t index) const;
  void SizeChecked(size_t index, int64_t size, Engine::AsyncOperationStatus status);
  void Downloaded(size_t index, bool ok);
  void CheckEnd();

  static inline Engine::Ref<DownloadManager> instance_;
  std::vector<int64_t> sizes_;
  // Which start the completions belong to.
  uint64_t startCount_ = 0;
  bool endSent_ = false;
};

}  // namespace Template
