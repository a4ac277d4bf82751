// TGlobalRoomList: every wait room of the server, whatever its lobby, with the room numbers and
// what room making needs from the world (the room limit, the wait room's field row, the maker of
// episode instances). Owned by the game world; refers to the rooms, which the lobbies own.
// Used under the global lock (handlers, character moves and the frame loop).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TEpisodeInstance;
class TWaitRoom;

class TGlobalRoomList {
 public:
  using TInstanceMaker = std::function<std::unique_ptr<TEpisodeInstance>(TWaitRoom&, int32_t episodeID)>;

  // How many rooms the server holds at most (the "MaxWaitRooms" setting).
  int32_t MaxRooms = 2;
  // True when the field table has the wait room's field row.
  std::function<bool(int32_t fieldID)> HasField;
  // Makes the instance of a room's episode; null when no behaviour is registered for it.
  TInstanceMaker MakeInstance;
  // Called as a room is freed: whoever still names it as its room must forget it (a character
  // that left its episode without passing through the room's rules, say).
  std::function<void(TWaitRoom&)> OnFree;

  bool LimitReached() const { return int32_t(FRooms.size()) >= MaxRooms; }
  // The number of the next room: counted from 1 across the server. The client knows a room by a
  // Word, 0 being no room, so after 65 535 the count goes round to 1 again and passes over the
  // numbers of living rooms (there are never more than 65 535 of them, the limit's highest
  // setting).
  uint16_t NextRoomID();
  bool Contains(const TWaitRoom* room) const;
  size_t Count() const { return FRooms.size(); }
  TWaitRoom& operator[](size_t i) const { return *FRooms[i]; }
  // A copy, for walks that may free rooms on the way.
  std::vector<TWaitRoom*> Snapshot() const { return FRooms; }

  // One frame of every running episode instance. A failing instance is logged and the others
  // go on; rooms left with nobody (whose freeing waits for the frame) are freed.
  void UpdateInstances();

  // Called by the rooms themselves when they are made and freed.
  void Register(TWaitRoom& room) { FRooms.push_back(&room); }
  void Unregister(TWaitRoom& room);

 private:
  std::vector<TWaitRoom*> FRooms;
  uint16_t FLastRoomID = 0;
};
