#include "host/register_content.h"

void RegisterContent(Engine::ComponentRegistry& registry) {}
