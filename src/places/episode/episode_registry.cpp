/*
 * Maps episode IDs to factories that build the matching scripted episode class, and creates
 * instances through them. RegisterEpisodeClasses fills the map; every CreateEpisodeInstance
 * overload ends in the pointer form, which looks the ID up, writes it into the room info and calls
 * Created on the new instance. RoomInfoOf derives what an instance keeps of a wait room.
 */
#include "places/episode/episode_registry.h"

#include <algorithm>
#include <map>

#include "places/episode/episode_instance.h"
#include "places/episodes/episode41.h"
#include "places/episodes/episode44.h"
#include "places/episodes/episode61.h"
#include "places/episodes/episode69.h"
#include "places/episodes/episode80.h"
#include "places/lobby/episode.h"
#include "places/lobby/wait_room.h"

namespace {
constexpr int32_t kFightKind = 2;  // an episode whose players may fight each other

// A function-local static is built on first use, so registration does not depend on the order in
// which globals are initialised.
std::map<int32_t, TEpisodeFactory>& Registry() {
  static std::map<int32_t, TEpisodeFactory> registry;
  return registry;
}

template <typename TEpisode>
TEpisodeFactory FactoryOf() {
  // Turns the concrete type's unique_ptr into the base pointer the factory type returns.
  return [](TWaitRoom* owner, const TEpisodeEnv& env, const TEpisodeRoomInfo& info) {
    return std::unique_ptr<TEpisodeInstance>(std::make_unique<TEpisode>(owner, env, info));
  };
}
}  // namespace

// A second registration under the same ID replaces the first.
void RegisterEpisodeClass(int32_t episodeID, TEpisodeFactory factory) { Registry()[episodeID] = std::move(factory); }

bool IsEpisodeRegistered(int32_t episodeID) { return Registry().count(episodeID) != 0; }

void RegisterEpisodeClasses() {
  RegisterEpisodeClass(TEpisode41::kEpisodeID, FactoryOf<TEpisode41>());
  RegisterEpisodeClass(TEpisode44::kEpisodeID, FactoryOf<TEpisode44>());
  RegisterEpisodeClass(TEpisode61::kEpisodeID, FactoryOf<TEpisode61>());
  RegisterEpisodeClass(TEpisode69::kEpisodeID, FactoryOf<TEpisode69>());
  RegisterEpisodeClass(TEpisode80::kEpisodeID, FactoryOf<TEpisode80>());
}

std::unique_ptr<TEpisodeInstance> CreateEpisodeInstance(TWaitRoom* room, int32_t episodeID, const TEpisodeEnv& env,
                                                        const TEpisodeRoomInfo& info) {
  auto it = Registry().find(episodeID);
  if (it == Registry().end()) return nullptr;
  TEpisodeRoomInfo withID = info;
  // The ID argument overrides whatever EpisodeID the passed info holds, so the instance carries
  // the key it was built under.
  withID.EpisodeID = episodeID;
  std::unique_ptr<TEpisodeInstance> instance = it->second(room, env, withID);
  // Called after construction, since a virtual call from the base constructor would not reach the
  // derived episode's OnEpisodeInstanceCreated.
  instance->Created();
  return instance;
}

std::unique_ptr<TEpisodeInstance> CreateEpisodeInstance(TWaitRoom& room, int32_t episodeID, const TEpisodeEnv& env,
                                                        const TEpisodeRoomInfo& info) {
  return CreateEpisodeInstance(&room, episodeID, env, info);
}

TEpisodeRoomInfo RoomInfoOf(const TWaitRoom& room, int32_t episodeID) {
  TEpisodeRoomInfo info;
  info.EpisodeID = episodeID;
  // Without an episode on the room, Kind and CanPK keep their default values.
  if (const TEpisode* episode = room.Episode()) {
    info.Kind = episode->Data().Kind;
    info.CanPK = info.Kind == kFightKind;
  }
  // A room reporting zero teams still yields a team count of 1.
  info.TeamCount = std::max(1, room.CurrentTeamCount());
  info.Title = room.Title();
  return info;
}

std::unique_ptr<TEpisodeInstance> CreateEpisodeInstance(TWaitRoom& room, int32_t episodeID, const TEpisodeEnv& env) {
  return CreateEpisodeInstance(&room, episodeID, env, RoomInfoOf(room, episodeID));
}
