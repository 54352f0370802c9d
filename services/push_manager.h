// PushManager: the scene component that keeps notifications to the background. It cancels
// every notification when created and when the application comes back, and schedules the
// entries it has collected, by group, each time the application is paused (the cache stays).
// PushData is one cached entry; ComeBackNoticeData a plain record nothing schedules.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"

class PushData {
 public:
  PushData() = default;
  PushData(int day, int hour, int minute, int second, std::string title, std::string content)
      : day_(day),
        hour_(hour),
        minute_(minute),
        second_(second),
        title_(std::move(title)),
        content_(std::move(content)) {}

  int Day() const { return day_; }
  int Hour() const { return hour_; }
  int Minute() const { return minute_; }
  int Second() const { return second_; }
  const std::string& Title() const { return title_; }
  const std::string& Content() const { return content_; }

 private:
  int day_ = 0;
  int hour_ = 0;
  int minute_ = 0;
  int second_ = 0;
  std::string title_;
  std::string content_;
};

struct ComeBackNoticeData {
  int Days = 0;
  std::string Content;
};

class PushManager : public Engine::Component {
 public:
  using Group = std::pair<std::string, std::vector<PushData>>;

  // The last one created; null once it is destroyed.
  static PushManager* instance() { return _instance.Get(); }

  void AddPushData(int day, int hour, int minute, int second, const std::string& content,
                   const std::string& title, const std::string& group);
  // Empties the group's list; a group never used stays unknown.
  void RemovePushData(const std::string& group);
  // Every cached entry, group by group in order of first use, by the noon rule, without icons.
  void PushAll();
  void Push(const PushData& data);
  void Push(int day, int hour, int minute, int second, const std::string& content, const std::string& title);
  void ClearAllNotifications();
  void Init();
  void Initialize();
  void Notify();

  const std::vector<Group>& cache() const { return cache_; }

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  static inline Engine::Ref<PushManager> _instance;
  std::vector<Group> cache_;
};
