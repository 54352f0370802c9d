// Stand-in of the platform's local-notification service: one channel registry and one schedule
// of the device, kept across a simulated restart of the application (as the device keeps them
// when the process ends). Every call is recorded in order. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/sdk_call_log.h"
#include "platform/text/date_time.h"

namespace Engine {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;
  bool canBypassDnd = false;
  bool canShowBadge = true;
  bool enableLights = false;
  bool enableVibration = false;
  std::vector<int64_t> vibrationPattern;
  int lockScreenVisibility = 0;

  bool operator==(const NotificationChannel&) const = default;
};

// One notification as scheduled; every setting not listed keeps the service's default.
struct LocalNotification {
  std::string title;
  std::string text;
  std::optional<std::string> smallIcon;
  std::optional<std::string> largeIcon;
  DateTime fireTime;
  int number = 0;
};

struct ScheduledNotification {
  int id = 0;  // given by the service, from 1 over the device's lifetime
  std::string channelId;
  LocalNotification notification;
};

class LocalNotificationSdk {
 public:
  // A device keeps at most this many scheduled notifications of an application; scheduling
  // one more drops the oldest, so a long session stays flat.
  static constexpr size_t kScheduleLimit = 500;

  // Recorded as "CancelAllNotifications"; removes every scheduled (and shown) notification.
  static void CancelAllNotifications();
  // Recorded as "RegisterNotificationChannel" with the settings as "name=value" texts; a known
  // identifier updates that channel.
  static void RegisterNotificationChannel(const NotificationChannel& channel);
  // Recorded as "SendNotification" with the channel, title, text, icons ("none" when absent),
  // fire time (round-trip form) and number; answers the notification's id.
  static int SendNotification(const LocalNotification& notification, std::string_view channelId);

  // For tests and the runner.
  static std::vector<NotificationChannel> Channels();
  static std::vector<ScheduledNotification> Scheduled();
  static std::vector<SdkCall> Calls();
  static std::vector<SdkCall> Calls(std::string_view name);
  // The application process ends and starts again: the record is cleared, the channels and
  // the schedule stay.
  static void SimulateRestart();
  // A fresh device: nothing registered, nothing scheduled, nothing recorded.
  static void Reset();
};

}  // namespace Engine
