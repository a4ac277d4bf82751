// TSchoolSession: a client's connection to the school world, with its table of message handlers.
// The handlers are grouped by area in their own sources: school_entry (entering, field loading,
// warps, fixed objects), movement (steps, posture, facing, motions), chat (chat lines and
// commands), combat (attacks and skills), social (name tag, titles, club name, special phone),
// npc (talk, dialogs, shops, skills, hot keys), items (use, equipment, quick slots, discarding,
// crystals, reinforce stones), object_shops (hair dresser, lockers, vending machines), trade,
// star_shop (the item shop and star items) and lobby (lobbies, wait rooms and the room start).
// Owned by its connection; used under the global lock.
#pragma once

#include "commands/command_caller.h"
#include "places/lobby/lobby.h"
#include "places/lobby/wait_room.h"
#include "services/game/game_session.h"
#include "world/field/field_object.h"

enum class TStoneAction : uint8_t;

class TSchoolSession : public TGameSession, public ICommandCaller {
 public:
  using TGameSession::TGameSession;

  // ICommandCaller: the commands of this connection's chat lines.
  TChara* CallerChara() const override { return Player; }
  void ReplyPacket(const IKelPacket& packet) override { TSession::SendPacket(packet); }
  int ServicePlayerCount() const override;
  void AnnounceToService(const std::string& text) override;

  // The school service's logout work when the connection ends.
  void ReleaseChara() override;

  // The dispatch table: message ID to handler.
  static const THandlerTable<TSchoolSession>& Handlers();

 protected:
  void Dispatch(uint16_t id) override;

 private:
  // school_entry
  void MsgEnterSvrReq();
  void MsgTimeReq();
  void MsgLeaveScsReq() {}
  void MsgGuideBoardLeaveReq();
  void MsgGameWeaponFrameInfoAns();
  void MsgGameFieldLoadingDoneReq();
  void MsgObjectUseReq();
  void MsgGameWarpReq();
  void MsgGameWarpDoneReq();
  void MsgGameRevivalCharSchoolReq();

  // movement
  void MsgGameMoveEndReq();
  void MsgGameSetPosReq();
  void MsgGameMoveExReq();
  void MsgGameCharDirectReq();
  void MsgGameCharSitReq();
  void MsgGameCharStandReq();
  void MsgGameBDataToAOIReq();

  // chat
  void MsgGameChatReq();

  // combat
  void MsgGameAttackReq();
  void MsgGameSkillActiveReq();
  void MsgGameIgnoredReq() {}

  // social
  void MsgGamePicketStatusChangeReq();
  void MsgGamePicketContentsChangeReq();
  void MsgGameEquipTitleReq();
  void MsgGameStripTitleReq();
  void MsgGameSpecialPhoneCallReq();
  void MsgGameGuildChangeNameReq();

  // npc
  void MsgGameNpcTalkReq();
  void MsgGameNpcDialogSelectReq();
  void MsgGameNpcTalkEndReq();
  void MsgGameNpcBuyReq();
  void MsgGameNpcSellPriceReq();
  void MsgGameNpcSellReq();
  void MsgGameNpcBuySkillReq();
  void MsgGameSkillLevelUpReq();
  void MsgGameSkillHotKeySetReq();

  // items
  void MsgGameUseCoItemReq();
  void MsgGameEquipBeItemReq();
  void MsgGameStripBeItemReq();
  void MsgGameQuickSlotSetReq();
  void MsgGameDiscardItemReq();
  void MsgGameEnchantCrystalLevelReq();
  void MsgGameEnchantCrystallizeReq();
  void MsgGameReinforceAttachStoneReq();
  void MsgGameReinforceDetachStoneReq();
  void MsgGameReinforceBreakStoneReq();
  void ReinforceStone(uint16_t requestID, TStoneAction action);

  // object_shops: what using a fixed object opens, and the requests inside it
  void OpenFieldObject(TFieldObject& object);
  void MsgGameChangeHairReq();
  void MsgGameLeaveHairShopReq();
  void MsgLockerLeaveReq();
  void MsgLockerOpenReq();
  void MsgLockerMoveItemReq();
  void MsgVMachineBuyReq();
  void MsgVMachineLeaveReq();

  // trade
  void MsgGameTradeRequestReq();
  void MsgGameTradeResponseAns();
  void MsgGameTradeBasketReq();
  void MsgGameTradeCancelReq();
  void MsgGameTradeOkReq();
  void MsgGameTradeCompleteReq();

  // star_shop
  void MsgGameByulShopBeginReq();
  void MsgGameByulShopEndReq();
  void MsgGameByulChargeReq();
  void MsgGameByulProductListReq();
  void MsgGameByulProductBuyReq();
  void MsgGameByulPresentNewReq();
  void MsgGameByulPresentHistoryReq();
  void MsgGameByulHistoryReq();
  void MsgGameByulItemUseReq();
  void MsgGameEquipByulBeItemReq();
  void MsgGameStripByulBeItemReq();
  void MsgGameRenewByulBeItemReq();
  void MsgGameExtractByulBeItemReq();

  // lobby
  // The sender's lobby while it stands in one; the room it holds (a place or membership) while
  // the server keeps it; the room it is present in.
  TLobby* CurrentLobby() const;
  TWaitRoom* HeldRoom() const;
  TWaitRoom* CurrentRoom() const;
  // Tells a member to leave for the attraction service and hands it to the episode.
  void SendToEpisode(TChara& member);
  void MsgLobbyLeaveReq();
  void MsgLobbySelectPageReq();
  void MsgLobbyReserveMakeRoomReq();
  void MsgLobbyMakeRoomReq();
  void MsgLobbyCancelMakeRoomReq();
  void MsgLobbyReserveJoinRoomReq();
  void MsgLobbyJoinRoomReq();
  void MsgLobbyCancelJoinRoomReq();
  void MsgLobbyQuickJoinRoomReq();
  void MsgWaitRoomLeaveReq();
  void MsgWaitRoomEditReq();
  void MsgWaitRoomSelectTeamReq();
  void MsgWaitRoomTestInviteReq();
  void MsgWaitRoomReadyReq();
  void MsgWaitRoomStartReq();
};
