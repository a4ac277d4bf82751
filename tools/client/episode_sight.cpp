/*
 * Folds server frames into a TEpisodeSight one at a time. Note switches on the frame ID, reads
 * only the leading fields it needs and updates the public fields, and ignores every other ID.
 * Monster positions come from spawn, info and move notices, and they leave on a death, on a
 * remove-mob trigger or on a warp answer. Dialogs pile up in FDialogs until TakeDialogs empties
 * them.
 */
#include "client/episode_sight.h"

#include "protocol/message_ids.h"
#include "protocol/messages/npc_requests.h"
#include "protocol/messages/world_requests.h"
#include "protocol/packet_reader.h"

namespace client {

namespace {
constexpr int32_t kRemoveMobKind = 3;  // trigger action: a monster taken off the screen
constexpr int32_t kOK = 1;
}  // namespace

// Hands back the queued dialogs and leaves the queue empty, so each dialog is returned by one call
// only.
std::vector<TShownDialog> TEpisodeSight::TakeDialogs() { return std::exchange(FDialogs, {}); }

void TEpisodeSight::Note(const TFrame& frame) {
  switch (frame.ID) {
    case idTMsgGameMonSpawnNtf:
    case idTMsgGameMonInfoNtf: {
      TMonsterInfo m = ReadMonSpawnNtf(frame);
      Monsters[m.ID] = m.Point;
      break;
    }
    case idTMsgGameMonMoveNtf: {
      TPacketReader r = BodyReader(frame);
      int32_t id = r.ReadInt32();
      // Skips the point the step starts from.
      r.ReadMapPoint();
      Monsters[id] = r.ReadMapPoint();  // where the step ends
      break;
    }
    case idTMsgGameMonDeadNtf:
    case idTMsgGameHuntMonDeadNtf: {
      int32_t id = ReadLeadingCharaID(frame);
      Monsters.erase(id);
      Died.insert(id);
      break;
    }
    case idTMsgGameTriggerActionNtf: {
      TPacketReader r = BodyReader(frame);
      int32_t kind = r.ReadInt32();
      TriggerKinds.insert(kind);
      if (kind == kRemoveMobKind) {
        // Skips one field that comes before the monster's ID.
        r.ReadInt32();
        Monsters.erase(r.ReadInt32());
      }
      break;
    }
    case idTMsgGameDestroyObjectNtf:
    case idTMsgGameEraseObjectNtf:
      GoneObjects.insert(ReadLeadingCharaID(frame));
      break;
    case idTMsgGameDieCharNtf:
      ++CharaDeaths;
      // Dead keeps a second notice of the same death from counting twice in Deaths; only a revival
      // answer naming this player clears it.
      if (ReadLeadingCharaID(frame) == FCharaID && !Dead) {
        Dead = true;
        ++Deaths;
      }
      break;
    case idTMsgGameRevivalChar119Ans: {
      TPacketReader r = BodyReader(frame);
      int32_t rc = r.ReadInt32();
      // The character ID is read only when the answer is kOK, because of the short-circuit.
      if (rc == kOK && r.ReadInt32() == FCharaID) Dead = false;
      break;
    }
    case idTMsgGameWarpAns: {
      TPacketReader r = BodyReader(frame);
      r.ReadInt32();
      FieldID = r.ReadInt32();
      Position = r.ReadMapPoint();
      // The known monsters belong to the field being left, so they are dropped until the new
      // field's notices come.
      Monsters.clear();
      WarpPending = true;
      break;
    }
    case idTMsgGameWarpResultNtf: {
      TPacketReader r = BodyReader(frame);
      FieldID = r.ReadInt32();
      Position = r.ReadMapPoint();
      WarpPending = false;
      ++Warps;
      break;
    }
    case idTMsgGameNpcDialogExResponseNtf: {
      TNpcDialogView view = ReadNpcDialog(frame);
      FDialogs.push_back({view.NpcID, view.DialogID});
      break;
    }
    case idTMsgGamePushObjectAns:
    case idTMsgGameTakeUpObjectAns: {
      TObjectAnswer answer = ReadObjectAns(frame);
      if (answer.CharaID != FCharaID) break;
      ObjectAnswers.push_back(answer);
      if (frame.ID == idTMsgGamePushObjectAns && answer.RC == kOK) {
        // The object went one cell on, from the cell next to the player, who stepped into it.
        TPacketReader r = BodyReader(frame);
        r.ReadSeek(12);
        int x = r.ReadWord(), y = r.ReadWord();
        // Moves the player halfway toward the object's new cell: with the player at (10,10) and
        // the object ending at (12,10), the player is at (11,10).
        Position = {uint16_t(Position.X + (x - Position.X) / 2), uint16_t(Position.Y + (y - Position.Y) / 2)};
      }
      break;
    }
    case idTMsgGameEpisodeResultNtf:
      Result = true;
      break;
    case idTMsgGameRaceEpisodeResultNtf:
      RaceResult = true;
      break;
    case idTMsgGotoSvrNtf:
      GoBack = ReadGotoSvrNtf(frame);
      break;
    default:
      break;
  }
}

}  // namespace client
