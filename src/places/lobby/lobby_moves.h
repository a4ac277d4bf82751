// A character's moves between its field, a lobby, a wait room and an episode, with what each
// move tells the client; and the lobby-page refresh and the freeing of a deserted room that the
// moves and the lobby handlers share. The membership itself changes through
// TChara::SetFieldState and TLobbyPlaces. Free functions under the global lock.
#pragma once

#include <cstdint>

#include "protocol/messages/lobby_packets.h"

class TChara;
class TLobby;
class TWaitRoom;

// The only lobby page there is: page selection is not offered.
constexpr int32_t kFirstLobbyPage = 1;

// From a field into the lobby: its episodes, members, rooms. False (nothing done) unless the
// character stands in a field.
bool MoveToLobby(TChara& chara, TLobby& lobby);
// From the lobby into the character's room, whose field the client is told to load.
void LobbyToRoom(TChara& chara);
// From the room back to its lobby.
void RoomToLobby(TChara& chara);
// From the lobby back to the field it came from; nothing in any other place.
void ReturnToField(TChara& chara);
// From the room to its running episode (through the arriving list).
void MoveToEpisode(TChara& chara);
// Stores the ready mark and, unless the character owns the room, tells the room.
void SetRoomReady(TChara& chara, bool value);
TRoomMemberStatus MemberStatusOf(const TChara& chara);

// The page information of the lobby to the viewers of that page.
void SendPageInfo(const TLobby& lobby, int32_t page);
// The page information to the whole lobby or to all of it but one character.
void SendPageInfoToLobby(const TLobby& lobby, int32_t page, const TChara* excluded);
// Whether each offered episode has a room, to the lobby but one character.
void SendEpisodeStatuses(const TLobby& lobby, const TChara* excluded);
// Frees a room that nobody uses any more and refreshes its lobby's page. A room with an episode
// instance is only marked: the frame loop frees it (the instance may be running the very code
// that made it empty). The leaving character's room is cleared in every case. True when the room
// was freed or marked (its lobby page is then refreshed).
bool DissolveRoom(TWaitRoom& room, TChara* leaver);
// Frees a deserted room now, refreshing its lobby's page.
void FreeRoom(TWaitRoom& room, int32_t page);
