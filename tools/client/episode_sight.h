// TEpisodeSight: what one player of our protocol client has been told inside an episode, kept
// up to date frame by frame: the monsters about and where they go, the objects broken or cleared
// away, the dialogs shown and not yet answered, its own deaths and revivals, warps, the episode's
// trigger actions and its result. Plain data, no requests: the player that owns it acts on it.
// One instance per player, used from one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "base/points.h"
#include "client/episode_strikes.h"
#include "protocol/frame.h"
#include "protocol/messages/episode_requests.h"

namespace client {

struct TShownDialog {
  int32_t NpcID = 0;
  int32_t DialogID = 0;
};

class TEpisodeSight {
 public:
  TEpisodeSight(int32_t charaID, int32_t fieldID, TMapPoint start)
      : FieldID(fieldID), Position(start), FCharaID(charaID) {}

  void Note(const TFrame& frame);
  void NoteAll(const std::vector<TFrame>& frames) {
    for (const TFrame& f : frames) Note(f);
  }

  // The dialogs shown since the last call, in order.
  std::vector<TShownDialog> TakeDialogs();
  bool Saw(int32_t triggerKind) const { return TriggerKinds.count(triggerKind) > 0; }

  int32_t FieldID;
  // Where the server has the player: the start, the warps' ends and the cells it reported.
  TMapPoint Position;
  TKnownMonsters Monsters;
  // Monsters seen dying (not those cleared away at the end).
  std::set<int32_t> Died;
  // Episode objects broken or cleared away.
  std::set<int32_t> GoneObjects;
  std::set<int32_t> TriggerKinds;
  bool Dead = false;
  int Deaths = 0;
  // Characters seen falling, the player itself included.
  int CharaDeaths = 0;
  // A warp answered (the field loading to finish) and the warps completed.
  bool WarpPending = false;
  int Warps = 0;
  // The answers to the player's own object requests, latest last.
  std::vector<TObjectAnswer> ObjectAnswers;
  bool Result = false;
  bool RaceResult = false;
  std::optional<TGotoSvr> GoBack;

 private:
  int32_t FCharaID;
  std::vector<TShownDialog> FDialogs;
};

}  // namespace client
