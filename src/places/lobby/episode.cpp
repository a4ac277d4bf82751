/*
 * Keeps a lobby's episodes in insertion order and finds them by linear scan; an episode asks its
 * list's lobby whether a room there runs it.
 */
#include "places/lobby/episode.h"

#include "places/lobby/lobby.h"

bool TEpisode::RoomExists() const { return FOwner->Lobby().RoomList().HasEpisode(*this); }

TEpisode& TEpisodeList::Add(int32_t id, int32_t grade, const TEpisodeData& data) {
  FItems.push_back(std::make_unique<TEpisode>(*this, id, grade, data));
  return *FItems.back();
}

// Returns the first match, so an ID added twice is only ever found at its earlier entry.
int TEpisodeList::IndexOfEpisodeID(int32_t episodeID) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->ID() == episodeID) return int(i);
  return -1;
}

TEpisode* TEpisodeList::Find(int32_t episodeID) const {
  int index = IndexOfEpisodeID(episodeID);
  return index < 0 ? nullptr : FItems[size_t(index)].get();
}
