// The message catalogue of the game client's protocol: every message ID the client and the
// login, school, attraction and community services exchange, with its name, its direction and
// the services on whose connections it travels. Constant data, readable from any thread. The
// entries come from the one message list in message_table.h; message_ids.h names the same IDs.
// Each session class builds its dispatch table through CatalogueHandlers, which refuses an ID
// that the catalogue does not list as a client request of that service.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

enum class TMessageDirection : uint8_t { mdClientToServer, mdServerToClient };

// The game services, as bits of a set.
enum TServiceKind : uint8_t {
  skLogin = 1,
  skSchool = 2,
  skAttraction = 4,
  skComm = 8,
  skAllGame = skLogin | skSchool | skAttraction | skComm,
};

struct TMessageInfo {
  uint16_t ID;
  const char* Name;
  TMessageDirection Direction;
  uint8_t Services;  // TServiceKind bits
};

// Every entry, by ascending ID; an ID used in both directions has two entries.
std::span<const TMessageInfo> MessageCatalogue();
// The entry of this ID and direction, or null.
const TMessageInfo* FindMessage(uint16_t id, TMessageDirection direction);
// Whether the service accepts this ID from the client.
bool ServiceAccepts(TServiceKind service, uint16_t id);
// "School", "Attraction", ... for log lines and errors.
const char* ServiceKindName(TServiceKind service);

// A session class's dispatch table, checked against the catalogue: every ID must be a client
// request that the service accepts. A wrong table is a programming error and throws
// std::logic_error when the table is first built.
template <class TSelf>
std::unordered_map<uint16_t, void (TSelf::*)()> CatalogueHandlers(
    TServiceKind service, std::initializer_list<std::pair<const uint16_t, void (TSelf::*)()>> handlers) {
  for (const auto& [id, handler] : handlers)
    if (!ServiceAccepts(service, id))
      throw std::logic_error(std::string(ServiceKindName(service)) + ": message " + std::to_string(id) +
                             " is not a request of this service");
  return std::unordered_map<uint16_t, void (TSelf::*)()>(handlers);
}
