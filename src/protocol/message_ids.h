// The game protocol's message IDs by name, one enumerator per message: id + the message's name
// (idTMsgGameChatReq and idTMsgGameChatNtf are both 31075). Made from message_table.h, so a
// name and its ID cannot drift apart. Constants only, usable from any thread.
#pragma once

#include <cstdint>

#include "protocol/message_table.h"

enum TMessageID : uint16_t {
#define MORVANE_MESSAGE_ID(ID, NAME, DIRECTION, SERVICES) id##NAME = ID,
  MORVANE_MESSAGES(MORVANE_MESSAGE_ID)
#undef MORVANE_MESSAGE_ID
};
