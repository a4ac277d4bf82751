// The episode registry: the behaviour class of each scripted episode by episode ID, filled when
// the server starts (RegisterEpisodeClasses) and read under the global lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "places/episode/episode_env.h"

class TEpisodeInstance;
class TWaitRoom;

using TEpisodeFactory =
    std::function<std::unique_ptr<TEpisodeInstance>(TWaitRoom* owner, const TEpisodeEnv&, const TEpisodeRoomInfo&)>;

void RegisterEpisodeClass(int32_t episodeID, TEpisodeFactory factory);
bool IsEpisodeRegistered(int32_t episodeID);
// Registers every scripted episode of this server; running it again changes nothing.
void RegisterEpisodeClasses();

// What the instance keeps of a started room: its episode (kind, whether players may fight),
// team count and title.
TEpisodeRoomInfo RoomInfoOf(const TWaitRoom& room, int32_t episodeID);

// The instance of the episode's class for the room, with what it keeps of the room; null when
// the episode has no class. The room owns the result.
std::unique_ptr<TEpisodeInstance> CreateEpisodeInstance(TWaitRoom& room, int32_t episodeID,
                                                        const TEpisodeEnv& env);
// A running instance of the episode's class for the room (its OnEpisodeInstanceCreated has run),
// or null when the episode has no class. The room is only referred to; the env must outlive the
// instance.
std::unique_ptr<TEpisodeInstance> CreateEpisodeInstance(TWaitRoom& room, int32_t episodeID,
                                                        const TEpisodeEnv& env,
                                                        const TEpisodeRoomInfo& info);
// The same without a room (tests and tools drive instances on their own).
std::unique_ptr<TEpisodeInstance> CreateEpisodeInstance(TWaitRoom* room, int32_t episodeID,
                                                        const TEpisodeEnv& env,
                                                        const TEpisodeRoomInfo& info);
