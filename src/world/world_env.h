// TWorldEnv: the game data and host services that characters and fields rely on, gathered once
// by the game world before anything runs (tests build a small one). Read under the global lock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/tick.h"
#include "data/status_table.h"
#include "protocol/kel_packet.h"

class IItemSerials;
class TChara;
class TEpisodeObject;
class TFieldList;
struct TItemTables;
class TRandom;
enum class TFieldState : uint8_t;

// The places that are not plain fields (lobby, wait room, episode) are kept by the lobby and
// episode code; it plugs in here. Without it those states hold no membership and send nothing.
class IPlaceRules {
 public:
  virtual ~IPlaceRules() = default;
  virtual void LeaveLobby(TChara& chara, TFieldState next) = 0;
  virtual void EnterLobby(TChara& chara) = 0;
  // False when the leave is complete and the state change must stop (arrival at an episode).
  virtual bool LeaveRoom(TChara& chara, TFieldState next) = 0;
  virtual void EnterRoom(TChara& chara) = 0;
  virtual void LeaveEpisode(TChara& chara) = 0;
  virtual void EnterEpisode(TChara& chara) = 0;
  // Cleans the character's room membership after a failed leave.
  virtual void DropRoom(TChara& chara) = 0;
  virtual void SendToLobby(const TChara& chara, const IKelPacket& packet, const TChara* excluded) = 0;
  virtual void SendToRoom(const TChara& chara, const IKelPacket& packet, const TChara* excluded) = 0;
  // The field list of the episode the character's room has started, or null.
  virtual TFieldList* EpisodeFields(const TChara& chara) = 0;
  // The field ID of the character's wait room.
  virtual int32_t RoomFieldID(const TChara& chara) = 0;
};

// What happens to a character inside an episode is decided by the episode it plays
// (TChara::EpisodeInstance); the episode code plugs in here. Without it a character in an episode
// fights nobody and moves no object.
class IEpisodeRules {
 public:
  virtual ~IEpisodeRules() = default;
  // A character on its way into an episode (no place holds it yet) is let go.
  virtual void LetGo(TChara& chara) = 0;
  // Takes the character out of its episode: off the episode's lists (a carried object dropped
  // where it stands), then leaveField() takes it off the field, then the party is told.
  virtual void Leave(TChara& chara, const std::function<void()>& leaveField) = 0;
  // The field list of the episode the character plays, or null.
  virtual TFieldList* Fields(const TChara& chara) = 0;
  // Whether characters of this episode may hit each other now.
  virtual bool FightsAllowed(const TChara& chara) = 0;
  virtual void DamageObject(TChara& attacker, TEpisodeObject& object, int32_t value) = 0;
  // The carried object falls where the character stands.
  virtual void DropCarried(TChara& chara) = 0;
  virtual void Fell(TChara& fallen, TChara& attacker) = 0;
};

struct TWorldEnv {
  TFieldList* Fields = nullptr;
  // The item definitions every character's lists use, and the counters that number their new
  // equipment; both required, and both outlive the characters.
  const TItemTables* Items = nullptr;
  IItemSerials* ItemSerials = nullptr;
  // The world's random source (fights); required.
  TRandom* Random = nullptr;
  // The base statuses of a level 1..300 (the status table).
  std::function<TStatusEntry(int level)> StatusOf;
  // Run-time character IDs, from 256.
  std::function<int32_t()> NextCharaID;
  // A phone number ending in the given four digits; throws for an ending above 9999.
  std::function<int32_t(uint16_t)> IssueTelNumber;
  // The current "DefaultShout" setting.
  std::function<bool()> DefaultShout;
  // Tells the friends (by ID) of a deleted character that are not in this world's list, wherever
  // they play (a store shared by several worlds); unset: there are no other worlds.
  std::function<void(int32_t deletedID, const std::vector<int32_t>& friends)> TellFriendsElsewhere;
  // The script hook "system.onmakechar": true when the script has equipped the new character.
  std::function<bool(TChara&)> OnMakeChara;
  IPlaceRules* Places = nullptr;
  IEpisodeRules* Episodes = nullptr;
  // The millisecond clock of the rules that pace a character (tests drive their own).
  std::function<uint32_t()> Now = TickCount;
};
