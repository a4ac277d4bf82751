/*
 * Keeps one wait room. It files itself in the server-wide list when built and removes itself when
 * destroyed, calling OnFree before the instance is dropped. Settings cut the title and clamp the
 * team count. Limits and PK come from the chosen episode's data. A room is deserted only when
 * members, reservations and instance characters are all gone.
 */
#include "places/lobby/wait_room.h"

#include <algorithm>

#include "base/code_page.h"
#include "places/episode/episode_instance.h"
#include "places/lobby/episode.h"
#include "places/lobby/global_room_list.h"
#include "places/lobby/wait_room_list.h"
#include "world/chara/chara.h"

namespace {
std::string CutTitle(const std::string& title) {
  std::u16string units = Utf8ToUtf16(title);
  // Length is measured in UTF-16 units. For example, a 25-unit title keeps units 0 to 20.
  if (units.size() <= TWaitRoom::kMaxTitleLength) return title;
  size_t keep = TWaitRoom::kMaxTitleLength;
  // A pair cut in two would leave half a character.
  if (units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF) --keep;
  return Utf16ToUtf8(std::u16string_view(units).substr(0, keep));
}
}  // namespace

TWaitRoom::TWaitRoom(TWaitRoomList& owner, int32_t id) : FOwner(&owner), FID(id) {
  // The ID comes from the caller: TWaitRoomList::Create passes NextRoomID.
  FOwner->Global().Register(*this);
}

TWaitRoom::~TWaitRoom() {
  // Unregistered first, so Contains no longer finds the room during OnFree or the instance's
  // teardown.
  FOwner->Global().Unregister(*this);
  if (FOwner->Global().OnFree) FOwner->Global().OnFree(*this);
  // The instance goes first: it may still refer to the room while it is taken down.
  FEpisodeInstance.reset();
}

TLobby& TWaitRoom::Lobby() const { return FOwner->Lobby(); }

const TEpisodeData* TWaitRoom::EpisodeData() const { return FEpisode ? &FEpisode->Data() : nullptr; }

void TWaitRoom::AddReserve(TChara& chara) {
  // A second reservation by the same character is ignored.
  if (!IsReserved(chara)) FReserveList.push_back(&chara);
}

bool TWaitRoom::RemoveReserve(TChara& chara) {
  auto it = std::find(FReserveList.begin(), FReserveList.end(), &chara);
  if (it == FReserveList.end()) return false;
  FReserveList.erase(it);
  return true;
}

bool TWaitRoom::IsReserved(const TChara& chara) const {
  return std::find(FReserveList.begin(), FReserveList.end(), &chara) != FReserveList.end();
}

void TWaitRoom::ChangeSettings(const std::string& title, TEpisode* episode, const std::string& password,
                               int32_t teamCount) {
  FEpisode = episode;
  FTitle = CutTitle(title);
  FPassword = password;
  // std::min keeps clamp's low bound at or below its high bound. For example, with min 2 and max
  // 4, a request of 7 gives 4; with min 5 and max 3, any request gives 3.
  FCurrentTeamCount = episode ? std::clamp(teamCount, std::min(MinTeamCount(), MaxTeamCount()), MaxTeamCount()) : 0;
}

void TWaitRoom::SendPacketToArea(const IKelPacket& packet, const TChara* excluded) const {
  FCharaList.SendPacket(packet, excluded);
}

void TWaitRoom::Add(TChara& chara) {
  // Adding a member twice does nothing.
  if (!FCharaList.Contains(&chara)) FCharaList.Add(&chara);
}

void TWaitRoom::Remove(TChara& chara) {
  chara.SetIsBasicRegain(false);
  FCharaList.Remove(&chara);
}

TEpisodeInstance* TWaitRoom::MakeEpisodeInstance() {
  // The old instance is freed even when no new one can be made.
  FEpisodeInstance.reset();
  const TGlobalRoomList& global = FOwner->Global();
  // Stays null without a chosen episode or without a maker.
  if (FEpisode && global.MakeInstance) FEpisodeInstance = global.MakeInstance(*this, FEpisode->ID());
  return FEpisodeInstance.get();
}

int32_t TWaitRoom::CurrentUser() const {
  int32_t count = int32_t(FCharaList.Count());
  // For example, 2 present plus 3 in the instance gives 5.
  if (FEpisodeInstance) count += int32_t(FEpisodeInstance->CharaList().size());
  return count;
}

bool TWaitRoom::CanPK() const { return FEpisode && FEpisode->Data().Kind == 2; }
int32_t TWaitRoom::MinUserCount() const { return FEpisode ? FEpisode->Data().MinUserCount : 0; }
int32_t TWaitRoom::MaxUserCount() const { return FEpisode ? FEpisode->Data().MaxUserCount : 0; }
int32_t TWaitRoom::MinTeamCount() const { return FEpisode ? FEpisode->Data().MinTeamCount : 0; }
int32_t TWaitRoom::MaxTeamCount() const { return FEpisode ? FEpisode->Data().MaxTeamCount : 0; }

bool TWaitRoom::IsDeserted() const {
  if (!FCharaList.Empty() || !FReserveList.empty()) return false;
  // With an instance, the room is deserted only when the instance's own Empty() agrees; without
  // one, the empty lists are enough.
  return !FEpisodeInstance || FEpisodeInstance->Empty();
}
