/*
 * Schedules local notifications on a single channel and turns delays into fire times. The forms
 * with title and text lead to one send that takes a filled record, numbers it and passes it to the
 * SDK. The first such send in a process resets the channel, which cancels whatever was scheduled
 * before. The running number and the initialised flag are static, so all callers share them.
 */
#include "services/notification_sender.h"

#include "platform/engine/log.h"
#include "platform/sdk/local_notification_sdk.h"
#include "platform/text/time_span.h"

namespace Template {
namespace {

Engine::NotificationChannel HostChannel() {
  Engine::NotificationChannel channel;
  channel.id = AndroidNotificationSender::CHANNEL_ID;
  channel.name = "Garage Channel";
  channel.description = "Generic notifications";
  channel.importance = 4;
  channel.canBypassDnd = false;
  channel.canShowBadge = true;
  channel.enableLights = true;
  channel.enableVibration = false;
  channel.lockScreenVisibility = 1;
  return channel;
}

}  // namespace

void AndroidNotificationSender::SendNotification(const std::string& title, const std::string& text, int day,
                                                 int hour, int minute, int second,
                                                 const std::optional<std::string>& smallIcon,
                                                 const std::optional<std::string>& largeIcon) {
  SendNotification(title, text, NotificationSender::GetNotificationTime(day, hour, minute, second), smallIcon,
                   largeIcon);
}

void AndroidNotificationSender::SendNotification(const std::string& title, const std::string& text,
                                                 Engine::DateTime time,
                                                 const std::optional<std::string>& smallIcon,
                                                 const std::optional<std::string>& largeIcon) {
  // Has to come before the send: the first Init cancels every notification, and would remove this
  // one too if it ran later.
  Init();
  SendNotification(NotificationInfo{title, text, time, smallIcon, largeIcon});
}

void AndroidNotificationSender::SendNotification(const NotificationInfo& info) {
  Engine::LocalNotification notification;
  notification.title = info.title;
  notification.text = info.text;
  notification.smallIcon = info.smallIcon;
  notification.fireTime = info.time;
  notification.largeIcon = info.largeIcon;
  // The number is used and then raised, so the first notification after a reset gets 1 and the
  // next gets 2.
  notification.number = _notificationId++;
  Engine::LocalNotificationSdk::SendNotification(notification, CHANNEL_ID);
  Engine::Log::Info("RegisterNotification:" + info.time.ToString() + ",Title:" + info.title +
                    ",Msg:" + info.text);
}

void AndroidNotificationSender::ClearAllNotifications() {
  // Works even before the first send, but leaves the initialised flag alone, so that send will
  // reset the channel once more.
  ResetNotificationChannel();
}

void AndroidNotificationSender::Init() {
  // Without this check each send would cancel the ones scheduled before it.
  if (_isInitialized) return;
  ResetNotificationChannel();
  _isInitialized = true;
}

void AndroidNotificationSender::ResetNotificationChannel() {
  _notificationId = 1;
  Engine::LocalNotificationSdk::CancelAllNotifications();
  Engine::LocalNotificationSdk::RegisterNotificationChannel(HostChannel());
}

void AndroidNotificationSender::ReSendNotification() {
  if (_isInitialized) ResetNotificationChannel();
}

void AndroidNotificationSender::ResetProcessState() {
  // Touches only the static state; notifications already handed to the SDK stay until the next
  // send's Init cancels them.
  _isInitialized = false;
  _notificationId = 1;
}

void NotificationSender::Push(int day, int hour, int minute, int second, const std::string& content,
                              const std::string& title) {
  if (day <= 0) {
    SendNotification(title, content, day, hour, minute, second);
    return;
  }
  const Engine::DateTime now = Engine::DateTime::Now();
  // On a Monday at 15:30 with day 1, the target is Tuesday 12:00 and the span 20 h 30 min. It is
  // sent as 0 days, 20 hours, 30 minutes, 0 seconds, which is added to the current time again.
  const Engine::DateTime target = Engine::DateTime::Today().AddDays(day).AddHours(12);
  const Engine::TimeSpan span = target - now;
  // Whole parts only: the fraction of a second is dropped, so it fires within a second of noon.
  SendNotification(title, content, span.Days(), span.Hours(), span.Minutes(), span.Seconds());
}

void NotificationSender::Send(int day, int hour, int minute, int second, const std::string& content,
                              const std::string& title) {
  SendNotification(title, content, day, hour, minute, second);
}

Engine::DateTime NotificationSender::GetNotificationTime(int day, int hour, int minute, int second) {
  return Engine::DateTime::Now() + Engine::TimeSpan::FromParts(day, hour, minute, second);
}

}  // namespace Template
