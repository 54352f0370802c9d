/*
 * Collects entries in groups and hands them one by one to the notification sender. Pausing
 * schedules the whole cache; the cancel on return keeps the next pause from scheduling the same
 * entries twice. Init, Initialize and Notify are further names for these two actions.
 */
#include "services/push_manager.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "services/notification_sender.h"

void PushManager::Awake() {
  _instance = Engine::Ref<PushManager>(this);
  Engine::DontDestroyOnLoad(gameObject());
  ClearAllNotifications();
}

void PushManager::OnApplicationPause(bool paused) {
  if (paused) {
    PushAll();
  } else {
    ClearAllNotifications();
  }
}

void PushManager::OnDestroy() {
  // If a newer component has taken over in Awake, destroying the older one must leave the
  // reference alone.
  if (_instance.Get() == this) _instance = {};
}

void PushManager::AddPushData(int day, int hour, int minute, int second, const std::string& content,
                              const std::string& title, const std::string& group) {
  auto it = std::find_if(cache_.begin(), cache_.end(), [&](const Group& g) { return g.first == group; });
  if (it == cache_.end()) it = cache_.insert(cache_.end(), Group{group, {}});
  // The constructor takes title before content, the reverse of this method's parameters; both are
  // strings, so the compiler wouldn't notice a swap.
  it->second.emplace_back(day, hour, minute, second, title, content);
}

void PushManager::RemovePushData(const std::string& group) {
  auto it = std::find_if(cache_.begin(), cache_.end(), [&](const Group& g) { return g.first == group; });
  // The emptied group stays in the list and so keeps its place in the order.
  if (it != cache_.end()) it->second.clear();
}

void PushManager::PushAll() {
  // A copy: scheduling never changes the cache, but a log hook might reach this component.
  const std::vector<Group> groups = cache_;
  for (const auto& [name, entries] : groups) {
    for (const PushData& data : entries) Push(data);
  }
}

void PushManager::Push(const PushData& data) {
  Template::NotificationSender::Push(data.Day(), data.Hour(), data.Minute(), data.Second(), data.Content(),
                                     data.Title());
}

void PushManager::Push(int day, int hour, int minute, int second, const std::string& content,
                       const std::string& title) {
  Template::NotificationSender::Push(day, hour, minute, second, content, title);
}

void PushManager::ClearAllNotifications() {
  Template::AndroidNotificationSender::ClearAllNotifications();
}
void PushManager::Init() {
  ClearAllNotifications();
}
void PushManager::Initialize() {
  ClearAllNotifications();
}
void PushManager::Notify() {
  PushAll();
}
