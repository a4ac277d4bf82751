/*
 * Drives one world client through a hunt. The constructor joins and loads the player. Run moves to
 * the field, then loops until its deadline: it picks the nearest monster it knows of, moves onto
 * that monster's cell when it is out of reach, and otherwise sends attack requests. The frames
 * received after each step go to Watch, which keeps FMonsters up to date, prints the fight, and
 * reports whether the hunt is over. FKilled tells a kill apart from the character's death.
 */
#include "hunt.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "client/world_client.h"
#include "protocol/messages/world_requests.h"
#include "protocol/packet_reader.h"

namespace {

// One player hunting by hand: the monsters it has seen and the one it strikes.
class THunt {
 public:
  // Join and EnterAndLoad run here, so the player is in the game before Run; any exception they
  // throw leaves Hunt.
  THunt(const std::string& host, TPcapCapture* capture, uint16_t loginPort, const std::string& name, int32_t fieldID)
      : FPlayer(host, capture), FFieldID(fieldID) {
    FPlayer.Join(loginPort, name);
    FPlayer.EnterAndLoad();
    std::printf("%s entered as character %d\n", name.c_str(), FPlayer.CharaID());
  }

  // 0 after a kill, 1 when the character died or time ran out.
  int Run(std::chrono::seconds limit) {
    // Starting with a move means FMonsters is filled from the field-load frames before the first
    // call to Nearest.
    GoTo(std::nullopt);
    auto deadline = std::chrono::steady_clock::now() + limit;
    uint8_t attackNumber = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      auto target = Nearest();
      if (!target) {
        std::this_thread::sleep_for(std::chrono::seconds(1));  // wait for a spawn
        Watch(FPlayer.SyncSchool());
        continue;
      }
      auto [id, cell] = *target;
      // Distance is the larger of the two axis gaps. For example, from (10,10) a monster at
      // (18,25) is max(8,15) = 15 cells away, which is more than kReach, so the player moves.
      if (Distance(cell) > kReach) {
        GoTo(cell);
        continue;
      }
      TAttackTargetRec entry{kMonsterTarget, id, cell.X, cell.Y};
      FPlayer.School.Send(client::TMsgGameAttackReq(attackNumber, entry, {entry}));
      // The attack number cycles 0, 1, 2, 0, and so on.
      attackNumber = uint8_t((attackNumber + 1) % 3);  // the steps of a combo
      // A death notice for this character's kill sets FKilled, which returns 0. The character's
      // own death ends the hunt without FKilled, which returns 1.
      if (Watch(FPlayer.SyncSchool())) return FKilled ? 0 : 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    std::printf("no kill within %lld s\n", (long long)limit.count());
    return 1;
  }

 private:
  static constexpr int32_t kMonsterTarget = 2;
  static constexpr int kReach = 10;  // cells; the server accepts a little more

  int Distance(TMapPoint cell) const {
    TMapPoint at = FPlayer.Position();
    // Converting to int before subtracting keeps the difference signed for std::abs.
    return std::max(std::abs(int(cell.X) - int(at.X)), std::abs(int(cell.Y) - int(at.Y)));
  }

  std::optional<std::pair<int32_t, TMapPoint>> Nearest() const {
    // The strict < keeps the first monster among equals, which is the lowest ID in map order.
    std::optional<std::pair<int32_t, TMapPoint>> best;
    for (const auto& [id, cell] : FMonsters)
      if (!best || Distance(cell) < Distance(best->second)) best = {id, cell};
    return best;
  }

  // To the field's centre, or onto a monster's cell (a cell a monster stands on is walkable).
  void GoTo(std::optional<TMapPoint> cell) {
    std::string command = "/goto " + std::to_string(FFieldID);
    if (cell) command += " " + std::to_string(cell->X) + " " + std::to_string(cell->Y);
    FPlayer.School.Send(client::TMsgGameChatReq(command));
    // Monsters seen before the move no longer apply; the map is rebuilt from the frames of the new
    // load.
    FMonsters.clear();
    std::vector<TFrame> frames;
    try {
      // A failed wait for the field load is taken to mean the move did not happen, and the
      // exception is replaced with the message below.
      frames = FPlayer.AwaitFieldLoading();
    } catch (const std::exception&) {
      throw std::runtime_error("\"" + command + "\" moved nobody: no such field or cell, or the command is closed to players");
    }
    // The frames are collected in order (move, field load, then sync), so Watch sees every spawn
    // sent during the load.
    for (const TFrame& f : FPlayer.LoadField()) frames.push_back(f);
    for (const TFrame& f : FPlayer.SyncSchool()) frames.push_back(f);
    for (const TFrame& f : frames)
      if (f.ID == idTMsgGameChatNtf && !client::ReadChatNtf(f).Text.empty())
        std::printf("chat: %s\n", client::ReadChatNtf(f).Text.c_str());
    // Watch's result is not used here; only the monster list matters after a move.
    Watch(frames);
    std::printf("on field %d at (%u,%u), %zu monsters in sight\n", FFieldID, FPlayer.Position().X,
                FPlayer.Position().Y, FMonsters.size());
  }

  // Follows the monsters and prints the fight; true when the hunt is over.
  bool Watch(const std::vector<TFrame>& frames) {
    bool over = false;
    for (const TFrame& f : frames) {
      TPacketReader r = client::BodyReader(f);
      switch (f.ID) {
        case idTMsgGameMonInfoNtf:
        case idTMsgGameMonSpawnNtf: {
          TMonsterInfo m = client::ReadMonSpawnNtf(f);
          FMonsters[m.ID] = m.Point;
          break;
        }
        case idTMsgGameMonMoveNtf: {
          // The move notice carries the monster ID, a first point that is skipped, and then the
          // destination.
          int32_t id = r.ReadInt32();
          r.ReadMapPoint();
          FMonsters[id] = r.ReadMapPoint();  // where the step goes
          break;
        }
        case idTMsgGameTriggerActionNtf:
          // The && chain reads each following int only when the one before matched, so the monster
          // ID is read only for a removal with value 1.
          if (r.ReadInt32() == kRemoveMob && r.ReadInt32() == 1) FMonsters.erase(r.ReadInt32());
          break;
        case idTMsgGameAttackAns: {
          client::TAttackResult a = client::ReadAttackAns(f);
          if (a.CharaID != FPlayer.CharaID()) break;
          for (const TAttackTargetRec& t : a.Targets)
            std::printf("attack %d on monster %d: %s, %d damage\n", a.SkillID, t.ID, HitText(t.HitType), t.Damage);
          break;
        }
        case idTMsgGameMonAttackNtf: {
          // The layout is monster ID, a point, a skipped int, character ID, then damage. Blows
          // aimed at other characters are not printed.
          int32_t monster = r.ReadInt32();
          r.ReadMapPoint();
          r.ReadInt32();
          int32_t chara = r.ReadInt32(), damage = r.ReadInt32();
          if (chara != FPlayer.CharaID()) break;
          if (damage > 0) std::printf("monster %d strikes back: %d damage\n", monster, damage);
          else std::printf("monster %d strikes back and misses\n", monster);
          break;
        }
        case idTMsgGameHuntMonDeadNtf: {
          client::THuntMonDead d = client::ReadHuntMonDeadNtf(f);
          // The monster is erased whoever killed it, so Nearest never chases a monster another
          // player has already finished.
          FMonsters.erase(d.MonsterID);
          if (d.CharaID != FPlayer.CharaID()) break;
          std::printf("monster %d died at (%u,%u): %d experience (now %d), drops:", d.MonsterID, d.Point.X,
                      d.Point.Y, d.Exp, d.CharaExp);
          if (d.Drops.empty()) std::printf(" none");
          for (auto [code, value] : d.Drops)
            std::printf(" %s %d %s%lld", code >> 24 == 2 ? "equipment" : "item", code & 0xFFFFFF,
                        code >> 24 == 2 ? "id " : "x", (long long)value);
          std::printf("\n");
          FKilled = over = true;
          break;
        }
        case idTMsgGameHuntCharExpUpNtf: std::printf("experience notice: %d\n", r.ReadInt32()); break;
        case idTMsgGameHuntCharLvUpNtf: std::printf("level up: %d\n", r.ReadInt32()); break;
        case idTMsgGameDieCharNtf:
          if (r.ReadInt32() == FPlayer.CharaID()) {
            std::printf("the character died\n");
            over = true;
          }
          break;
        default: break;
      }
    }
    return over;
  }

  static const char* HitText(uint8_t hitType) {
    switch (hitType) {
      case 0: return "hit";
      case 1: return "critical hit";
      case 2: return "miss";
      default: return "no valid target";
    }
  }

  // This action code is compared with the first int of a trigger-action notice.
  static constexpr int32_t kRemoveMob = 3;
  client::TWorldClient FPlayer;
  int32_t FFieldID;
  std::map<int32_t, TMapPoint> FMonsters;
  bool FKilled = false;
};

}  // namespace

// The temporary THunt joins in its constructor and hunts in Run; it is destroyed once Run returns.
int Hunt(const std::string& host, TPcapCapture* capture, uint16_t loginPort, const std::string& name, int32_t fieldID,
         std::chrono::seconds limit) {
  return THunt(host, capture, loginPort, name, fieldID).Run(limit);
}
