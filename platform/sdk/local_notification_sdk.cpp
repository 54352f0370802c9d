/*
 * Keeps one mutex-guarded channel list and notification schedule for the whole process, next to a
 * call log that does its own locking. Registering, sending and cancelling first record the call
 * and then change the shared lists under the lock. The readers hand out copies, so a caller holds
 * no reference into the lists. A simulated restart clears the log alone, while Reset also empties
 * both lists and sets the ids back to 1.
 */
#include "platform/sdk/local_notification_sdk.h"

#include <algorithm>
#include <mutex>

namespace Engine {
namespace {

struct Device {
  std::mutex mutex;
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> scheduled;
  int nextId = 1;
};

Device& TheDevice() {
  static Device device;
  return device;
}

SdkCallLog& Log() {
  static SdkCallLog log;
  return log;
}

std::string Flag(bool value) {
  return value ? "true" : "false";
}

std::vector<std::string> ChannelArgs(const NotificationChannel& c) {
  std::string pattern;
  for (int64_t step : c.vibrationPattern) pattern += (pattern.empty() ? "" : ",") + std::to_string(step);
  // The order matters to readers that pick an argument by position; vibrationPattern is at index
  // 8. The steps {0, 250} are written as 0,250 and an empty pattern as none.
  return {"id=" + c.id,
          "name=" + c.name,
          "description=" + c.description,
          "importance=" + std::to_string(c.importance),
          "canBypassDnd=" + Flag(c.canBypassDnd),
          "canShowBadge=" + Flag(c.canShowBadge),
          "enableLights=" + Flag(c.enableLights),
          "enableVibration=" + Flag(c.enableVibration),
          "vibrationPattern=" + (c.vibrationPattern.empty() ? std::string("none") : pattern),
          "lockScreenVisibility=" + std::to_string(c.lockScreenVisibility)};
}

}  // namespace

void LocalNotificationSdk::CancelAllNotifications() {
  Log().Record("CancelAllNotifications");
  std::lock_guard lock(TheDevice().mutex);
  TheDevice().scheduled.clear();
}

void LocalNotificationSdk::RegisterNotificationChannel(const NotificationChannel& channel) {
  Log().Record("RegisterNotificationChannel", ChannelArgs(channel));
  Device& device = TheDevice();
  std::lock_guard lock(device.mutex);
  auto it = std::find_if(device.channels.begin(), device.channels.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  // Replacing in place keeps each id once in the list and leaves the channel at its old position.
  // All settings are overwritten, not merged.
  if (it != device.channels.end()) {
    *it = channel;
  } else {
    device.channels.push_back(channel);
  }
}

int LocalNotificationSdk::SendNotification(const LocalNotification& n, std::string_view channelId) {
  Log().Record("SendNotification",
               {"channel=" + std::string(channelId), "title=" + n.title, "text=" + n.text,
                "smallIcon=" + n.smallIcon.value_or("none"), "largeIcon=" + n.largeIcon.value_or("none"),
                "fireTime=" + n.fireTime.ToRoundTripString(), "number=" + std::to_string(n.number)});
  Device& device = TheDevice();
  std::lock_guard lock(device.mutex);
  // Cancelling does not touch nextId, so an id is not given out again before Reset.
  int id = device.nextId++;
  device.scheduled.push_back(ScheduledNotification{id, std::string(channelId), n});
  // New entries go to the back, so the front is the oldest. Each call adds one entry, so dropping
  // one is enough: the 501st pushes out the first.
  if (device.scheduled.size() > kScheduleLimit) device.scheduled.erase(device.scheduled.begin());
  return id;
}

std::vector<NotificationChannel> LocalNotificationSdk::Channels() {
  std::lock_guard lock(TheDevice().mutex);
  return TheDevice().channels;
}

std::vector<ScheduledNotification> LocalNotificationSdk::Scheduled() {
  std::lock_guard lock(TheDevice().mutex);
  return TheDevice().scheduled;
}

std::vector<SdkCall> LocalNotificationSdk::Calls() {
  return Log().Calls();
}
std::vector<SdkCall> LocalNotificationSdk::Calls(std::string_view name) {
  return Log().Calls(name);
}

void LocalNotificationSdk::SimulateRestart() {
  Log().Clear();
}

void LocalNotificationSdk::Reset() {
  Log().Clear();
  Device& device = TheDevice();
  std::lock_guard lock(device.mutex);
  device.channels.clear();
  device.scheduled.clear();
  device.nextId = 1;
}

}  // namespace Engine
