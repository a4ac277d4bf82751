// TEpisode and TEpisodeList: the episodes a lobby offers (an episode row, and the grade the gate
// gives it). The list is owned by its lobby and made once with it; read under the global lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/episode_data.h"

class TEpisodeList;
class TLobby;

class TEpisode {
 public:
  TEpisode(TEpisodeList& owner, int32_t id, int32_t grade, const TEpisodeData& data)
      : FOwner(&owner), FID(id), FGrade(grade), FData(&data) {}

  int32_t ID() const { return FID; }
  int32_t Grade() const { return FGrade; }
  const TEpisodeData& Data() const { return *FData; }
  // A room of the same lobby has an episode with this ID.
  bool RoomExists() const;

 private:
  TEpisodeList* FOwner;
  int32_t FID;
  int32_t FGrade;
  const TEpisodeData* FData;
};

class TEpisodeList {
 public:
  explicit TEpisodeList(TLobby& lobby) : FLobby(&lobby) {}

  TLobby& Lobby() const { return *FLobby; }
  TEpisode& Add(int32_t id, int32_t grade, const TEpisodeData& data);
  // First index or -1.
  int IndexOfEpisodeID(int32_t episodeID) const;
  TEpisode* Find(int32_t episodeID) const;

  size_t Count() const { return FItems.size(); }
  TEpisode& operator[](size_t i) const { return *FItems[i]; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  TLobby* FLobby;
  std::vector<std::unique_ptr<TEpisode>> FItems;
};
