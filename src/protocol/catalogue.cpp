/*
 * Builds the constant message table from the one message list and looks entries up by ID and
 * direction. ServiceAccepts, used by the dispatch-table check, tests only client-to-server
 * entries.
 */
#include "protocol/catalogue.h"

#include <algorithm>

#include "protocol/message_ids.h"
#include "protocol/message_table.h"

namespace {

// Every message of the table, named by its ID enumerator so the two headers stay one list.
constexpr TMessageInfo kCatalogue[] = {
#define MORVANE_CATALOGUE_ENTRY(ID, NAME, DIRECTION, SERVICES) \
  {id##NAME, #NAME, TMessageDirection::DIRECTION, SERVICES},
    MORVANE_MESSAGES(MORVANE_CATALOGUE_ENTRY)
#undef MORVANE_CATALOGUE_ENTRY
};

}  // namespace

std::span<const TMessageInfo> MessageCatalogue() { return kCatalogue; }

const TMessageInfo* FindMessage(uint16_t id, TMessageDirection direction) {
  // A linear scan. The direction is part of the key because an ID such as 31075 has both a request
  // entry and a notice entry.
  auto it = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                         [&](const TMessageInfo& m) { return m.ID == id && m.Direction == direction; });
  return it == std::end(kCatalogue) ? nullptr : &*it;
}

bool ServiceAccepts(TServiceKind service, uint16_t id) {
  const TMessageInfo* info = FindMessage(id, TMessageDirection::mdClientToServer);
  // 31075's request has skSchool|skAttraction, which is 6, and skComm is 8; 6 & 8 is 0, so Comm
  // refuses it.
  return info && (info->Services & service) != 0;
}

const char* ServiceKindName(TServiceKind service) {
  switch (service) {
    case skLogin: return "Login";
    case skSchool: return "School";
    case skAttraction: return "Attraction";
    case skComm: return "Comm";
    default: return "Game";
  }
}
