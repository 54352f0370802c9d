/*
 * Ties two component types to the names the engine's registry knows them by.
 */
#include "services/register_services.h"

#include "services/message_manager.h"
#include "services/push_manager.h"

void RegisterServices(Engine::ComponentRegistry& registry) {
  registry.Register<Orvo::MessageManager>("Orvo.MessageManager");
  registry.Register<PushManager>("PushManager");
}
