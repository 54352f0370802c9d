/*
 * Enters the boot, script host, web request and download components in the engine's component
 * registry, with the fields that can be reached by name. It then hands a callback to the analytics
 * readiness and one to the support screen, through which those services ask the host for an
 * answer. Both callbacks capture nothing and work out their answer when called, so they can be set
 * before a boot component exists.
 */
#include "host/register_host.h"

#include "host/country_manager.h"
#include "host/download_manager.h"
#include "host/hot_update_check.h"
#include "host/init_manager.h"
#include "host/javascript_launcher.h"
#include "host/localization_read.h"
#include "host/runtime_file_processer.h"
#include "host/ts_bridge.h"
#include "host/web_request.h"
#include "services/ai_help.h"
#include "services/app_analytics_readiness.h"

void RegisterHost(Engine::ComponentRegistry& registry) {
  registry.Register<Template::InitManager>("Template.InitManager")
      .Field("DebugScript", &Template::InitManager::DebugScript)
      .Field("DebuggerPort", &Template::InitManager::DebuggerPort);
  registry.Register<GameLogic::TSBridge>("GameLogic.TSBridge");
  registry.Register<WebRequest>("WebRequest");
  registry.Register<HotUpdateCheck>("HotUpdateCheck")
      .Field("HotUpdate", &HotUpdateCheck::HotUpdate)
      .Field("ScriptUrl", &HotUpdateCheck::ScriptUrl);
  registry.Register<Template::RuntimeFileProcesser>("Template.RuntimeFileProcesser");
  registry.Register<Template::DownloadManager>("Template.DownloadManager")
      .Field("groupNames", &Template::DownloadManager::groupNames);
  registry.Register<CountryManager>("CountryManager").Field("FlagCountrys", &CountryManager::FlagCountrys);
  registry.Register<Template::JavaScriptLauncher>("Template.JavaScriptLauncher")
      .Field("WaitForDebugger", &Template::JavaScriptLauncher::WaitForDebugger)
      .Field("DebuggerPort", &Template::JavaScriptLauncher::DebuggerPort)
      .Field("DebuggerRoot", &Template::JavaScriptLauncher::DebuggerRoot);
  // The analytics facade asks the boot component, so a scene without one reads as not ready.
  AppAnalyticsReadiness::SetReader([] {
    // The boot component is looked up again on each call and not kept, so the answer follows
    // whichever instance is current. The null test must come before FAInit(), which is a member
    // call.
    Template::InitManager* boot = Template::InitManager::Instance();
    return boot != nullptr && boot->FAInit();
  });
  // The support screen's title comes from the language table.
  Template::AIHelp::SetTextLookup(
      [](const std::string& key) { return Template::LocalizationRead::GetMultilineText(key); });
}
