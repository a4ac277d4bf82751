/*
 * Drives an NPC conversation for one character: a talk, a dialog answer or a phone call picks an
 * NPC, records it in TalkNpc and runs an action through RunNpcAction. RunNpcAction loops over
 * action names, passing plain actions to ExecuteAction and scripts to RunScriptBlock, and takes
 * each jump label as the next action name, all under one TNpcRunGuard started when the request
 * arrived. Shops, skill shops and shown dialogs are stored through aliasing pointers that share
 * the NPC's ownership, so they expire along with the NPC. An answer is accepted only for the
 * dialog held in ShownDialog, which is cleared when that dialog is answered or when a new talk
 * starts.
 */
#include "world/npc/npc_talk.h"

#include "base/log.h"
#include "data/game_data.h"
#include "protocol/messages/chat_packets.h"
#include "protocol/messages/notice_packets.h"
#include "protocol/messages/npc_packets.h"
#include "protocol/messages/trigger_action_packets.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/field/field_list.h"
#include "world/npc/npc.h"
#include "world/npc/npc_env.h"
#include "world/npc/npc_shop.h"

namespace {

// The event value sent when an answer arrives and when a skill shop opens.
constexpr int32_t kEventAnswerTaken = 1;
constexpr int32_t kBusMovieWait = 7000;  // milliseconds the bus ride's movie plays

void SendRed(const TChara& chara, const std::string& text) {
  chara.SendPacket(MakePacket<TMsgGameChatNtf>(text, TChatTextColor::ctcRed));
}

// The same prefixed line goes to the player in red and to the error log.
void ReportScriptError(const TChara& chara, const std::string& message) {
  std::string line = "NpcScriptError: " + message;
  SendRed(chara, line);
  LogError(line);
}

// Gives 0 when the talk NPC is gone, and the lists are then sent under ID 0.
int32_t TalkNpcID(const TChara& chara) {
  auto npc = chara.TalkNpc.lock();
  return npc ? npc->ID : 0;
}

// A fresh, non-static context over the character's own variables, with empty jump state.
TNpcScriptContext ContextFor(TChara& chara, const TNpcEnv& env) {
  TNpcScriptContext context;
  context.Chara = &chara;
  context.Variables = &chara.Variables;
  context.Env = &env;
  return context;
}

void ShowDialog(TChara& chara, const std::shared_ptr<TNpc>& npc, const TNpcDialog& dialog) {
  const TScriptValueList& variables = chara.Variables;
  std::vector<std::string> selections;
  // Texts are rendered against the variables at this point, so a missing variable throws
  // EScriptException before anything is sent.
  for (const auto& selection : dialog.Selection) selections.push_back(selection->Text.ToString(variables));
  int64_t cutIn = ScoreConstAsInteger(dialog.CutInType, variables);
  chara.SendPacket(MakePacket<TMsgGameNpcDialogExResponseNtf>(
      dialog.NpcID, dialog.ID, int32_t(cutIn), dialog.Text.ToString(variables), selections, dialog.TimeOut,
      dialog.ChoiceOnTimeOut, dialog.ShowCloseButton, dialog.EnableBgFrameClick));
  // The aliasing pointer shares the NPC's ownership while pointing at the dialog, so the stored
  // weak reference expires once the NPC is gone.
  chara.ShownDialog = std::shared_ptr<const TNpcDialog>(npc, &dialog);
}

void ExecuteAction(TChara& chara, const std::shared_ptr<TNpc>& npc, const TNpcAction& action, const TNpcEnv& env) {
  // Each action kind is tried in turn, and only the first matching cast runs.
  if (auto* dialog = dynamic_cast<const TNpcDialog*>(&action)) return ShowDialog(chara, npc, *dialog);
  if (auto* buy = dynamic_cast<const TNpcBuy*>(&action)) {
    chara.EnterShop = std::shared_ptr<const TNpcBuy>(npc, buy);
    std::vector<TNpcSaleLine> lines;
    for (const auto& item : buy->BuyItemList)
      lines.push_back({(uint32_t(item.Category) << 24) | (uint32_t(item.ItemType) & 0xFFFFFF), item.Price});
    chara.SendPacket(MakePacket<TMsgGameNpcDialogSaleListNtf>(TalkNpcID(chara), lines));
    return;
  }
  if (auto* window = dynamic_cast<const TNpcWindow*>(&action)) {
    chara.SendPacket(MakePacket<TMsgGameNpcDialogEventNtf>(TalkNpcID(chara), window->Event));
    return;
  }
  if (auto* skill = dynamic_cast<const TNpcSkill*>(&action)) {
    chara.EnterSkill = std::shared_ptr<const TNpcSkill>(npc, skill);
    chara.SendPacket(MakePacket<TMsgGameNpcDialogEventNtf>(TalkNpcID(chara), kEventAnswerTaken));
    std::vector<TNpcSkillSaleLine> lines;
    for (const auto& item : skill->SkillList)
      lines.push_back({item.IdAtk, item.Price, env.Data && CanLearnSkillNow(chara, item.IdAtk, *env.Data)});
    chara.SendPacket(MakePacket<TMsgGameNpcDialogSaleSkillListNtf>(TalkNpcID(chara), lines));
    return;
  }
  if (auto* message = dynamic_cast<const TNpcMessage*>(&action)) {
    chara.SendPacket(MakePacket<TMsgGameMessageNtf>(message->Text.ToString(chara.Variables)));
    return;
  }
  if (auto* warp = dynamic_cast<const TNpcWarp*>(&action)) {
    // If the destination field is not found, the action ends with nothing sent.
    if (!env.Fields || !env.Fields->FindByID(warp->DestFieldID)) return;
    // A bus ride is a warp: it plays its movie and moves by warp, while other warps move normally.
    if (auto* bus = dynamic_cast<const TNpcBus*>(warp)) {
      chara.SendPacket(TMsgGameTriggerActionNtf::CreateMovie(bus->School, kBusMovieWait));
      chara.SendPacket(MakePacket<TMsgGameEpisodePlayResumeNtf>());
      chara.StartMoveToField(warp->DestFieldID, warp->DestX, warp->DestY, TMoveMethod::mmWarp);
    } else {
      chara.StartMoveToField(warp->DestFieldID, warp->DestX, warp->DestY, TMoveMethod::mmNormal);
    }
  }
}

}  // namespace

void RunNpcAction(TChara& chara, const std::shared_ptr<TNpc>& npc, const std::string& name, uint32_t startTime,
                  const TNpcEnv& env) {
  // One guard covers the whole request, so instructions counted in one action carry over to the
  // actions it jumps to.
  TNpcRunGuard guard{startTime, 0};
  std::string next = name;
  // Jumps between actions are followed here, in a loop: the stack never grows with them.
  for (;;) {
    // Checked before each action with depth 0, since no block is open, so a cycle of jumps is
    // still stopped by time or count.
    if (guard.Exceeded(env, 0)) return SendRed(chara, kInfiniteLoopText);
    const TNpcAction* action = npc->ActionByName(next);
    // An unknown name ends the run silently, without an action-end message.
    if (!action) return;
    try {
      auto* script = dynamic_cast<const TNpcScript*>(action);
      // A non-script action ends the run; only a script that completes sends the action end.
      if (!script) return ExecuteAction(chara, npc, *action, env);
      TNpcScriptContext context = ContextFor(chara, env);
      TNpcScriptRunResult result = RunScriptBlock(script->Instructions, context, guard, true);
      if (result.End == TNpcScriptRunResult::reStopped) return SendRed(chara, kInfiniteLoopText);
      if (result.End == TNpcScriptRunResult::reCompleted) {
        chara.SendPacket(MakePacket<TMsgGameNpcActionEndNtf>());
        return;
      }
      // The jump label names the next action of the same NPC.
      next = result.JumpLabel;
    } catch (const EScriptException& e) {
      // Effects of the instructions before the error remain, and no further action runs.
      return ReportScriptError(chara, e.what());
    }
  }
}

namespace {
void StartTalk(TChara& chara, const std::shared_ptr<TNpc>& npc, const TNpcEnv& env, uint32_t startTime) {
  chara.TalkNpc = npc;
  // Clearing the shown dialog makes any answer to a dialog from an earlier talk be refused.
  chara.ShownDialog.reset();
  if (!npc->ActionByName(npc->InitAction)) {
    chara.SendPacket(MakePacket<TMsgGameNpcActionEndNtf>());
    return;
  }
  RunNpcAction(chara, npc, npc->InitAction, startTime, env);
}
}  // namespace

void NpcTalk(TChara& chara, int32_t npcID, const TNpcEnv& env) {
  // Taken first, so the guard counts from the request's arrival, look-ups included.
  uint32_t startTime = env.Now();
  if (!chara.Field) return;
  std::shared_ptr<TNpc> npc = chara.Field->NpcList.FindByID(npcID);
  if (!npc) return;
  StartTalk(chara, npc, env, startTime);
}

void NpcDialogAnswer(TChara& chara, int32_t actionID, int32_t selection, const TNpcEnv& env) {
  uint32_t startTime = env.Now();
  std::shared_ptr<TNpc> npc = chara.TalkNpc.lock();
  if (!npc) return;
  // The event goes out before the checks below, so even a refused answer receives it.
  chara.SendPacket(MakePacket<TMsgGameNpcDialogEventNtf>(npc->ID, kEventAnswerTaken));
  auto* dialog = dynamic_cast<const TNpcDialog*>(npc->ActionByID(actionID));
  // Only the dialog this character was shown may be answered: an answer to any other would let
  // a client pick selections (and their variable operations) it was never offered.
  if (!dialog || chara.ShownDialog.lock().get() != dialog) return;
  const TNpcDialogSelection* chosen = dialog->GetNextBySelectionIndex(selection);
  if (!chosen) return;
  // Cleared before the selection runs, so the same dialog cannot be answered twice.
  chara.ShownDialog.reset();
  try {
    TNpcScriptContext context = ContextFor(chara, env);
    // The selection's own operations run first; if they throw, its next action is not run.
    chosen->Execute(context);
  } catch (const EScriptException& e) {
    return ReportScriptError(chara, e.what());
  }
  // Runs under the start time of this answer request.
  RunNpcAction(chara, npc, chosen->Next, startTime, env);
}

void NpcTalkEnd(TChara& chara) {
  chara.TalkNpc.reset();
  chara.ShownDialog.reset();
}

bool SpecialPhoneCall(TChara& chara, int32_t number, const TNpcList& phones, const TNpcEnv& env) {
  uint32_t startTime = env.Now();
  std::shared_ptr<TNpc> npc;
  // With fewer than two phone NPCs, every number gets the not-in-service line.
  if (phones.Count() > 1) {
    if (number == 7002222) npc = phones[0];
    if (number == 7002727) npc = phones[1];
  }
  if (!npc || !npc->ActionByName(npc->InitAction)) {
    SendRed(chara, "おかけになった電話番号は現在使われておりません");
    return false;
  }
  // Sets the talk state the way StartTalk does; a phone with no initial action was already refused
  // above rather than answered with an action end.
  chara.TalkNpc = npc;
  chara.ShownDialog.reset();
  RunNpcAction(chara, npc, npc->InitAction, startTime, env);
  return true;
}
