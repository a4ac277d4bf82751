// TServiceDeps: what the sessions of every service use of the rest of the server: the world, the
// settings, the command list and, on a shared account store, the list of live worlds. Made once
// by the main object and handed to each service, which hands it to each new session. The objects
// it names outlive every service.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "protocol/messages/login_messages.h"
#include "store/world_registry.h"

class TCommandList;
class TGameWorld;
class TSettings;

struct TServiceDeps {
  TGameWorld& World;
  const TSettings& Settings;
  TCommandList& Commands;
  // The live worlds by ID, as last seen (never waits on the network); none: this world alone.
  std::function<std::vector<TListedWorld>()> Worlds = {};
  // A live world by its ID, with the addresses of its services, as last seen; unset: this world
  // alone.
  std::function<std::optional<TWorldRecord>(int32_t id)> WorldByID = {};
};
