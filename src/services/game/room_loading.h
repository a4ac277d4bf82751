// What a client in a wait room receives once it has loaded the room's field: the members, their
// marks and teams, the boss, the room's settings, and its own arrival to the others.
// Called under the global lock.
#pragma once

class TChara;

// The room sequence of the field-loaded report; nothing unless the character is in a live room.
void SendRoomInfoDoneNotify(TChara& chara);
