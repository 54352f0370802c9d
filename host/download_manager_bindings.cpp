// The script-visible members of the download groups: the instance, the completed-group
// query, the start and the progress and size queries.
#include <string>

#include "host/download_manager.h"
#include "host/register_host.h"
#include "platform/script/script_registry.h"

using Engine::ScriptNames;

// Instance is evaluated on each read, so a script that reads it while no manager exists triggers a
// scene search and an error log. SetDownloadedGroup and ResetStatics are not registered, so this
// class gives scripts no direct way to mark or clear a group.
void RegisterDownloadManagerBindings(Engine::ScriptRegistry& registry) {
  using Template::DownloadManager;
  registry.Class<DownloadManager>("Template.DownloadManager")
      .Base<Engine::Component>()
      .StaticProperty("Instance", [] { return DownloadManager::Instance(); })
      .StaticMethod(
          "HasDownloadCompleted",
          [](std::string group) { return DownloadManager::HasDownloadCompleted(group); },
          ScriptNames{"group"})
      .Method("StartDownload", [](DownloadManager* manager) { manager->StartDownload(); })
      .Method("GetProgress", [](DownloadManager* manager) { return manager->GetProgress(); })
      .Method(
          "GetGroupProgress",
          [](DownloadManager* manager, std::string groupName) {
            return manager->GetGroupProgress(groupName);
          },
          ScriptNames{"groupName"})
      .Method(
          "GetGroupDownloadSize",
          [](DownloadManager* manager, std::string groupName) {
            return manager->GetGroupDownloadSize(groupName);
          },
          ScriptNames{"groupName"});
}
