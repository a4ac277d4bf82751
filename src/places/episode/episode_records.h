// What episode messages show of an instance: the episode information with its players, the HP
// of the instance's characters of one team, and the results. Free functions; they only read.
// Under the global lock.
#pragma once

#include <cstdint>
#include <vector>

#include "protocol/messages/episode_packets.h"

class TEpisodeInstance;

TEpisodeInfoRec EpisodeInfoOf(const TEpisodeInstance& instance);
std::vector<TPlayerHpRec> TeamHpOf(const TEpisodeInstance& instance, uint8_t team);
std::vector<TEpisodeResultLine> EpisodeResultOf(const TEpisodeInstance& instance);
std::vector<TRaceResultLine> RaceResultOf(const TEpisodeInstance& instance);
