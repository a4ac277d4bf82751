/*
 * Keeps a map of known monsters from spawn and death notices, builds one attack request from it,
 * and reads which targets the player's own answers hit. Strike picks the targets and hands them to
 * StrikeAt, which sends the request and collects attraction frames until the player's own answer
 * or death notice arrives.
 */
#include "client/episode_strikes.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "protocol/message_ids.h"
#include "protocol/messages/world_requests.h"
#include "protocol/packet_reader.h"

namespace client {

// Only plain spawn notices of the listed types add monsters, and only plain death notices remove
// them, keyed by the body's leading int32.
void NoteMonsters(const std::vector<TFrame>& frames, const std::set<int32_t>& types, TKnownMonsters& monsters) {
  for (const TFrame& f : frames) {
    if (f.ID == idTMsgGameMonSpawnNtf) {
      TMonsterInfo m = ReadMonSpawnNtf(f);
      if (types.count(m.MonsterType)) monsters[m.ID] = m.Point;
    } else if (f.ID == idTMsgGameMonDeadNtf) {
      monsters.erase(BodyReader(f).ReadInt32());
    }
  }
}

bool TellsOwnDeath(const TWorldClient& player, const std::vector<TFrame>& frames) {
  for (const TFrame& f : frames)
    if (f.ID == idTMsgGameDieCharNtf && ReadLeadingCharaID(f) == player.CharaID()) return true;
  return false;
}

std::vector<TFrame> Strike(TWorldClient& player, const TKnownMonsters& monsters, std::vector<TFrame>& all,
                           std::optional<TMapPoint> stand, int reach, uint8_t attackNumber) {
  std::vector<TAttackTargetRec> targets;
  // Walks the map in ascending ID order, so the lowest IDs are named first. With stand (0,0) and
  // reach 10, a monster at (6,8) is 10 away and is named; one at (7,8) is about 10.6 away and is
  // skipped.
  for (auto [id, at] : monsters) {
    if (targets.size() == kTargetsPerAttack) break;
    if (stand && std::hypot(at.X - stand->X, at.Y - stand->Y) > reach) continue;
    targets.push_back({kTargetMonster, id, at.X, at.Y});
  }
  return StrikeAt(player, targets, all, attackNumber);
}

std::vector<TFrame> StrikeAt(TWorldClient& player, const std::vector<TAttackTargetRec>& targets,
                             std::vector<TFrame>& all, uint8_t attackNumber) {
  // With no targets the request still goes out, and its main target is a nothing-entry.
  TAttackTargetRec main = targets.empty() ? TAttackTargetRec{kTargetNothing, 0, 0, 0} : targets[0];
  player.Attraction.Send(TMsgGameAttackReq(attackNumber, main, targets));
  std::vector<TFrame> frames;
  // The episode's own notices keep coming, so the wait for the answer has a deadline of its own.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::optional<TFrame> frame = player.Attraction.Receive();
    // A single Receive that times out on its default wait also ends the loop and throws.
    if (!frame) break;
    frames.push_back(*frame);
    all.push_back(std::move(*frame));
    const TFrame& last = frames.back();
    if (last.ID == idTMsgGameAttackAns && ReadAttackAns(last).CharaID == player.CharaID()) return frames;
    if (TellsOwnDeath(player, {last})) return frames;
  }
  throw std::runtime_error("no answer to an attack");
}

std::vector<int32_t> HitByOwnAttacks(const TWorldClient& player, const std::vector<TFrame>& frames) {
  std::vector<int32_t> hit;
  for (const TFrame& f : frames) {
    if (f.ID != idTMsgGameAttackAns) continue;
    TAttackResult answer = ReadAttackAns(f);
    if (answer.CharaID != player.CharaID()) continue;
    for (const TAttackTargetRec& t : answer.Targets)
      if (t.HitType != kInvalidHit && t.Damage > 0) hit.push_back(t.ID);
  }
  return hit;
}

}  // namespace client
