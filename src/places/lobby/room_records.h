// What lobby messages show of a wait room: as a lobby list shows it, and as its own members see
// its settings. Free functions; they only read. Under the global lock.
#pragma once

#include "protocol/messages/lobby_packets.h"

class TWaitRoom;

TRoomInfo RoomInfoOf(const TWaitRoom& room);
TWaitRoomInfo WaitRoomInfoOf(const TWaitRoom& room);
