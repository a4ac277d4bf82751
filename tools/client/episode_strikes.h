// Striking at monsters in an episode with our protocol client: the monsters a player has been
// told of (spawn notices) and not yet seen killed, and one attack request on up to sixteen of
// them answered by the server. Used by the end-to-end tests and the episode bots; free functions
// over a TWorldClient used from one thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "client/world_client.h"
#include "protocol/messages/combat_packets.h"

namespace client {

// Monsters known to be about and not yet killed, by ID, with where they were last told to be.
using TKnownMonsters = std::map<int32_t, TMapPoint>;

// The most targets one attack request may name.
constexpr size_t kTargetsPerAttack = 16;
// The hit type of a target the server refused (out of reach, unknown, named twice).
constexpr uint8_t kInvalidHit = 3;
// What a target entry names (its AType).
constexpr int32_t kTargetMonster = 2, kTargetChara = 4, kTargetEpisodeObject = 16, kTargetNothing = 32;

// Notes the monsters of the given types spawned among the frames, and forgets those whose death
// the frames tell.
void NoteMonsters(const std::vector<TFrame>& frames, const std::set<int32_t>& types, TKnownMonsters& monsters);

// Whether the frames tell of the player's own death.
bool TellsOwnDeath(const TWorldClient& player, const std::vector<TFrame>& frames);

// One attack on up to sixteen known monsters (any number, none included), as StrikeAt. With a
// stand, only those within `reach` cells of it are named.
std::vector<TFrame> Strike(TWorldClient& player, const TKnownMonsters& monsters, std::vector<TFrame>& all,
                           std::optional<TMapPoint> stand = std::nullopt, int reach = 10, uint8_t attackNumber = 0);

// One attack request on the given targets (at most sixteen; none strikes the air); every
// attraction frame up to the player's own answer, or up to its own death notice when it falls
// before the server reads the request (then no answer comes), appended to `all`. Throws when
// neither comes within ten seconds.
std::vector<TFrame> StrikeAt(TWorldClient& player, const std::vector<TAttackTargetRec>& targets,
                             std::vector<TFrame>& all, uint8_t attackNumber = 0);

// The IDs of the monsters the player's own answers among the frames say it has hit.
std::vector<int32_t> HitByOwnAttacks(const TWorldClient& player, const std::vector<TFrame>& frames);

}  // namespace client
