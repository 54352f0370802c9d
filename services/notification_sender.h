// Local notifications on the host's one channel. Template::AndroidNotificationSender owns the
// channel and schedules one notification at a fire time, numbering them from 1 since the last
// reset; Template::NotificationSender adds the scheduling rules by delay (a span from now, or
// noon some days ahead). Times are local ("now" is Engine::DateTime::Now()). Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/text/date_time.h"

namespace Template {

// One notification, filled by scripts or by the sender.
struct NotificationInfo {
  std::string title;
  std::string text;
  Engine::DateTime time;                 // local fire time
  std::optional<std::string> smallIcon;  // none: the default icon
  std::optional<std::string> largeIcon;
};

class AndroidNotificationSender {
 public:
  static inline const std::string CHANNEL_ID = "garage_notify_channel";

  // Fires at now plus the span; as the form with a fire time from there on.
  static void SendNotification(const std::string& title, const std::string& text, int day, int hour,
                               int minute, int second,
                               const std::optional<std::string>& smallIcon = std::nullopt,
                               const std::optional<std::string>& largeIcon = std::nullopt);
  // Init, then schedules at the fire time.
  static void SendNotification(const std::string& title, const std::string& text, Engine::DateTime time,
                               const std::optional<std::string>& smallIcon = std::nullopt,
                               const std::optional<std::string>& largeIcon = std::nullopt);
  // Schedules the record as it stands, without Init: its number is the current count, which
  // then goes up; logs "RegisterNotification:" + the fire time in the current culture's general
  // form + ",Title:" + title + ",Msg:" + text.
  static void SendNotification(const NotificationInfo& info);

  static void ClearAllNotifications();
  // The channel is reset once per process, by the first send that goes through it.
  static void Init();
  // Numbering back to 1, every notification cancelled, the channel registered (again).
  static void ResetNotificationChannel();
  // ResetNotificationChannel when a send has initialised the channel; nothing otherwise.
  static void ReSendNotification();

  static bool isInitialized() { return _isInitialized; }
  static int notificationId() { return _notificationId; }
  // A new process: not initialised, numbering at 1. For tests.
  static void ResetProcessState();

 protected:
  static inline bool _isInitialized = false;
  static inline int _notificationId = 1;
};

class NotificationSender : public AndroidNotificationSender {
 public:
  // Day 0 or less: a delay of the given parts from now (negative parts move it back). Otherwise
  // noon, local time, `day` days after today; hour, minute and second are not used.
  static void Push(int day, int hour, int minute, int second, const std::string& content,
                   const std::string& title);
  // SendNotification(title, content, day, hour, minute, second) without icons.
  static void Send(int day, int hour, int minute, int second, const std::string& content,
                   const std::string& title);
  // Now (local) plus the span.
  static Engine::DateTime GetNotificationTime(int day, int hour, int minute, int second);
};

}  // namespace Template
