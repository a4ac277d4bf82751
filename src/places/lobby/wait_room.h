// TWaitRoom: a party gathering for one episode in a lobby: its settings, members present,
// reservations, owner and, once started, its episode instance (owned). Owned by its lobby's
// TWaitRoomList and filed in the server-wide TGlobalRoomList while it lives. Used under the
// global lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "protocol/kel_packet.h"
#include "world/chara/chara_list.h"

class TChara;
class TEpisode;
class TEpisodeInstance;
class TLobby;
class TWaitRoomList;
struct TEpisodeData;

class TWaitRoom {
 public:
  // The field the room is shown in.
  static constexpr int32_t kFieldID = 335;
  // The longest title kept, in UTF-16 units (the lobby line shows no more).
  static constexpr size_t kMaxTitleLength = 21;

  TWaitRoom(TWaitRoomList& owner, int32_t id);
  ~TWaitRoom();
  TWaitRoom(const TWaitRoom&) = delete;
  TWaitRoom& operator=(const TWaitRoom&) = delete;

  int32_t ID() const { return FID; }
  TWaitRoomList& Owner() const { return *FOwner; }
  TLobby& Lobby() const;
  // The chosen episode, null until the settings are made.
  TEpisode* Episode() const { return FEpisode; }
  const TEpisodeData* EpisodeData() const;
  TEpisodeInstance* Instance() const { return FEpisodeInstance.get(); }
  const std::string& Title() const { return FTitle; }
  const std::string& Password() const { return FPassword; }
  bool HasPassword() const { return !FPassword.empty(); }
  int32_t FieldID() const { return kFieldID; }

  // Members present in the room.
  const TCharaList& CharaList() const { return FCharaList; }
  // Characters holding a place that have not entered yet.
  const std::vector<TChara*>& ReserveList() const { return FReserveList; }
  void AddReserve(TChara& chara);
  // False when the character held no reservation.
  bool RemoveReserve(TChara& chara);
  bool IsReserved(const TChara& chara) const;

  TChara* OwnerChara() const { return FOwnerChara; }
  void SetOwnerChara(TChara* chara) { FOwnerChara = chara; }
  bool IsOwner(const TChara& chara) const { return FOwnerChara == &chara; }

  int32_t CurrentTeamCount() const { return FCurrentTeamCount; }
  bool IsWaiting() const { return FIsWaiting; }
  void SetIsWaiting(bool value) { FIsWaiting = value; }

  // Stores the settings: the title cut to kMaxTitleLength, the team count clamped into the
  // episode's bounds (0 without an episode).
  void ChangeSettings(const std::string& title, TEpisode* episode, const std::string& password,
                      int32_t teamCount);
  // Every member present but the excluded one.
  void SendPacketToArea(const IKelPacket& packet, const TChara* excluded) const;
  void Add(TChara& chara);
  // Stops the character's basic regeneration and takes it out of the members.
  void Remove(TChara& chara);
  // Frees a previous instance and makes the episode's; null when none can be made.
  TEpisodeInstance* MakeEpisodeInstance();

  // Members present plus the characters of the instance.
  int32_t CurrentUser() const;
  // 1 with an episode, 2 without.
  int32_t Status() const { return FEpisode ? 1 : 2; }
  bool CanPK() const;
  int32_t MinUserCount() const;
  int32_t MaxUserCount() const;
  int32_t MinTeamCount() const;
  int32_t MaxTeamCount() const;
  int32_t ClearRate() const { return 0; }
  // Members present plus reservations: the places taken before the start.
  int32_t TakenPlaces() const { return int32_t(FCharaList.Count() + FReserveList.size()); }
  // No member, no reservation and no character in the instance (or in its arriving list).
  bool IsDeserted() const;

 private:
  TWaitRoomList* FOwner;
  int32_t FID;
  TEpisode* FEpisode = nullptr;
  std::unique_ptr<TEpisodeInstance> FEpisodeInstance;
  std::string FTitle;
  std::string FPassword;
  TCharaList FCharaList{TCListOwnerType::otRoom};
  std::vector<TChara*> FReserveList;
  int32_t FCurrentTeamCount = 0;
  bool FIsWaiting = true;
  TChara* FOwnerChara = nullptr;
};
