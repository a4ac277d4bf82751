/*
 * Builds the school session's dispatch table and routes each message through it, falling back to
 * the base session for IDs it does not claim. Handlers() makes the table once for all sessions;
 * Dispatch tries it first, so a school handler wins over any common one for the same ID. The
 * command-caller hooks report the whole server's player count and send announcements through the
 * world at the school reach. ReleaseChara, run when the connection ends, drops the account login
 * flag on every path but logs the character out only when this connection still owns it and it has
 * not moved to the attraction service.
 */
#include "services/game/school_session.h"

#include "net/server_base.h"
#include "places/game_world.h"
#include "protocol/catalogue.h"
#include "protocol/message_ids.h"
#include "world/chara/chara.h"

// Built on the first call as a function-local static, and the same object is returned afterwards;
// C++ runs that first initialisation once even if calls race. Both position messages,
// idTMsgGameSetPosReq and idTMsgGameSetPos2Req, map to MsgGameSetPosReq and so share one path.
// MsgLeaveScsReq and MsgGameIgnoredReq have empty bodies, so their entries make those messages be
// taken and ignored rather than passed on to the base dispatch.
const TSession::THandlerTable<TSchoolSession>& TSchoolSession::Handlers() {
  // The requests of this service that have a handler; the others in range are dropped.
  static const auto handlers = CatalogueHandlers<TSchoolSession>(skSchool, {
      {idTMsgTimeReq, &TSchoolSession::MsgTimeReq},
      {idTMsgEnterSvrReq, &TSchoolSession::MsgEnterSvrReq},
      {idTMsgLeaveScsReq, &TSchoolSession::MsgLeaveScsReq},
      {idTMsgObjectUseReq, &TSchoolSession::MsgObjectUseReq},
      {idTMsgGuideBoardLeaveReq, &TSchoolSession::MsgGuideBoardLeaveReq},
      {idTMsgGamePicketStatusChangeReq, &TSchoolSession::MsgGamePicketStatusChangeReq},
      {idTMsgGamePicketContentsChangeReq, &TSchoolSession::MsgGamePicketContentsChangeReq},
      {idTMsgGameWeaponFrameInfoAns, &TSchoolSession::MsgGameWeaponFrameInfoAns},
      {idTMsgGameMoveEndReq, &TSchoolSession::MsgGameMoveEndReq},
      {idTMsgGameSetPosReq, &TSchoolSession::MsgGameSetPosReq},
      {idTMsgGameSetPos2Req, &TSchoolSession::MsgGameSetPosReq},
      {idTMsgGameRevivalCharSchoolReq, &TSchoolSession::MsgGameRevivalCharSchoolReq},
      {idTMsgGameFieldLoadingDoneReq, &TSchoolSession::MsgGameFieldLoadingDoneReq},
      {idTMsgGameChatReq, &TSchoolSession::MsgGameChatReq},
      {idTMsgGameWarpReq, &TSchoolSession::MsgGameWarpReq},
      {idTMsgGameWarpDoneReq, &TSchoolSession::MsgGameWarpDoneReq},
      {idTMsgGameCharSitReq, &TSchoolSession::MsgGameCharSitReq},
      {idTMsgGameCharStandReq, &TSchoolSession::MsgGameCharStandReq},
      {idTMsgGameCharDirectReq, &TSchoolSession::MsgGameCharDirectReq},
      {idTMsgGameEquipTitleReq, &TSchoolSession::MsgGameEquipTitleReq},
      {idTMsgGameStripTitleReq, &TSchoolSession::MsgGameStripTitleReq},
      {idTMsgGameSpecialPhoneCallReq, &TSchoolSession::MsgGameSpecialPhoneCallReq},
      {idTMsgGameGuildChangeNameReq, &TSchoolSession::MsgGameGuildChangeNameReq},
      {idTMsgGameBDataToAOIReq, &TSchoolSession::MsgGameBDataToAOIReq},
      {idTMsgGameMoveExReq, &TSchoolSession::MsgGameMoveExReq},
      {idTMsgGameNpcTalkReq, &TSchoolSession::MsgGameNpcTalkReq},
      {idTMsgGameNpcDialogSelectReq, &TSchoolSession::MsgGameNpcDialogSelectReq},
      {idTMsgGameNpcTalkEndReq, &TSchoolSession::MsgGameNpcTalkEndReq},
      {idTMsgGameNpcBuyReq, &TSchoolSession::MsgGameNpcBuyReq},
      {idTMsgGameNpcSellPriceReq, &TSchoolSession::MsgGameNpcSellPriceReq},
      {idTMsgGameNpcSellReq, &TSchoolSession::MsgGameNpcSellReq},
      {idTMsgGameNpcBuySkillReq, &TSchoolSession::MsgGameNpcBuySkillReq},
      {idTMsgGameSkillLevelUpReq, &TSchoolSession::MsgGameSkillLevelUpReq},
      {idTMsgGameSkillHotKeySetReq, &TSchoolSession::MsgGameSkillHotKeySetReq},
      // items
      {idTMsgGameUseCoItemReq, &TSchoolSession::MsgGameUseCoItemReq},
      {idTMsgGameEquipBeItemReq, &TSchoolSession::MsgGameEquipBeItemReq},
      {idTMsgGameStripBeItemReq, &TSchoolSession::MsgGameStripBeItemReq},
      {idTMsgGameQuickSlotSetReq, &TSchoolSession::MsgGameQuickSlotSetReq},
      {idTMsgGameDiscardItemReq, &TSchoolSession::MsgGameDiscardItemReq},
      {idTMsgGameEnchantCrystalLevelReq, &TSchoolSession::MsgGameEnchantCrystalLevelReq},
      {idTMsgGameEnchantCrystallizeReq, &TSchoolSession::MsgGameEnchantCrystallizeReq},
      {idTMsgGameReinforceBeItemAttachStoneReq, &TSchoolSession::MsgGameReinforceAttachStoneReq},
      {idTMsgGameReinforceBeItemDetachStoneReq, &TSchoolSession::MsgGameReinforceDetachStoneReq},
      {idTMsgGameReinforceBeItemBreakStoneReq, &TSchoolSession::MsgGameReinforceBreakStoneReq},
      {idTMsgGameChangeHairReq, &TSchoolSession::MsgGameChangeHairReq},
      {idTMsgGameLeaveHairShopReq, &TSchoolSession::MsgGameLeaveHairShopReq},
      {idTMsgLockerLeaveReq, &TSchoolSession::MsgLockerLeaveReq},
      {idTMsgLockerOpenReq, &TSchoolSession::MsgLockerOpenReq},
      {idTMsgLockerMoveItemReq, &TSchoolSession::MsgLockerMoveItemReq},
      {idTMsgVMachineBuyReq, &TSchoolSession::MsgVMachineBuyReq},
      {idTMsgVMachineLeaveReq, &TSchoolSession::MsgVMachineLeaveReq},
      {idTMsgGameTradeRequestReq, &TSchoolSession::MsgGameTradeRequestReq},
      {idTMsgGameTradeResponseAns, &TSchoolSession::MsgGameTradeResponseAns},
      {idTMsgGameTradeBasketReq, &TSchoolSession::MsgGameTradeBasketReq},
      {idTMsgGameTradeCancelReq, &TSchoolSession::MsgGameTradeCancelReq},
      {idTMsgGameTradeOkReq, &TSchoolSession::MsgGameTradeOkReq},
      {idTMsgGameTradeCompleteReq, &TSchoolSession::MsgGameTradeCompleteReq},
      {idTMsgGameByulShopBeginReq, &TSchoolSession::MsgGameByulShopBeginReq},
      {idTMsgGameByulShopEndReq, &TSchoolSession::MsgGameByulShopEndReq},
      {idTMsgGameByulChargeReq, &TSchoolSession::MsgGameByulChargeReq},
      {idTMsgGameByulProductListReq, &TSchoolSession::MsgGameByulProductListReq},
      {idTMsgGameByulProductBuyReq, &TSchoolSession::MsgGameByulProductBuyReq},
      {idTMsgGameByulReceivedProductPresentNewReq, &TSchoolSession::MsgGameByulPresentNewReq},
      {idTMsgGameByulReceivedProductPresentHistoryReq, &TSchoolSession::MsgGameByulPresentHistoryReq},
      {idTMsgGameByulHistoryReq, &TSchoolSession::MsgGameByulHistoryReq},
      {idTMsgGameByulItemUseReq, &TSchoolSession::MsgGameByulItemUseReq},
      {idTMsgGameEquipByulBeItemReq, &TSchoolSession::MsgGameEquipByulBeItemReq},
      {idTMsgGameStripByulBeItemReq, &TSchoolSession::MsgGameStripByulBeItemReq},
      {idTMsgGameRenewByulBeItemReq, &TSchoolSession::MsgGameRenewByulBeItemReq},
      {idTMsgGameExtractByulBeItemReq, &TSchoolSession::MsgGameExtractByulBeItemReq},
      {idTMsgGameAttackReq, &TSchoolSession::MsgGameAttackReq},
      {idTMsgGameSkillActiveReq, &TSchoolSession::MsgGameSkillActiveReq},
      {idTMsgGameIgnoredReq, &TSchoolSession::MsgGameIgnoredReq},
      // lobby
      {idTMsgLobbyLeaveReq, &TSchoolSession::MsgLobbyLeaveReq},
      {idTMsgLobbySelectPageReq, &TSchoolSession::MsgLobbySelectPageReq},
      {idTMsgLobbyReserveMakeRoomReq, &TSchoolSession::MsgLobbyReserveMakeRoomReq},
      {idTMsgLobbyMakeRoomReq, &TSchoolSession::MsgLobbyMakeRoomReq},
      {idTMsgLobbyCancelMakeRoomReq, &TSchoolSession::MsgLobbyCancelMakeRoomReq},
      {idTMsgLobbyReserveJoinRoomReq, &TSchoolSession::MsgLobbyReserveJoinRoomReq},
      {idTMsgLobbyJoinRoomReq, &TSchoolSession::MsgLobbyJoinRoomReq},
      {idTMsgLobbyCancelJoinRoomReq, &TSchoolSession::MsgLobbyCancelJoinRoomReq},
      {idTMsgLobbyQuickJoinRoomReq, &TSchoolSession::MsgLobbyQuickJoinRoomReq},
      {idTMsgWaitRoomLeaveReq, &TSchoolSession::MsgWaitRoomLeaveReq},
      {idTMsgWaitRoomEditReq, &TSchoolSession::MsgWaitRoomEditReq},
      {idTMsgWaitRoomSelectTeamReq, &TSchoolSession::MsgWaitRoomSelectTeamReq},
      {idTMsgWaitRoomTestInviteReq, &TSchoolSession::MsgWaitRoomTestInviteReq},
      {idTMsgWaitRoomReadyReq, &TSchoolSession::MsgWaitRoomReadyReq},
      {idTMsgWaitRoomStartReq, &TSchoolSession::MsgWaitRoomStartReq},
  });
  // A reference to the static, so callers share the single table rather than building another.
  return handlers;
}

void TSchoolSession::Dispatch(uint16_t id) {
  // DispatchIn reports whether the table held an entry for the ID, and only a miss reaches
  // TSession::Dispatch. Removing an entry here therefore hands that message to the base session's
  // handling.
  if (!DispatchIn(Handlers(), *this, id)) TSession::Dispatch(id);
}

// Counts the players across the whole school server, not only those in the caller's field.
int TSchoolSession::ServicePlayerCount() const { return Server().PlayerCount(); }
void TSchoolSession::AnnounceToService(const std::string& text) {
  // Announcements made by this connection's commands go out with the school reach, the only reach
  // this service passes.
  World().Announce(text, TGameWorld::TAnnouncementReach::School);
}

void TSchoolSession::ReleaseChara() {
  // Player is dereferenced without a check, so ReleaseChara must only run while the session has a
  // character.
  TChara& chara = *Player;
  // Cleared before either early return, so the account flag drops on every path, while the world
  // login below may stay.
  chara.AccLogin = false;
  // A character that has moved on to the attraction service stays in the world; one whose world
  // link is already another connection (it entered again) is not this connection's to log out.
  if (chara.ServerFrom == TServerFrom::sfAttraction) return;
  // Compared through ICharaConnection, the type Context() holds. The session has more than one
  // base, and the cast gives the address of that base subobject, which is what would have been
  // stored as this connection's context.
  if (chara.Context() != static_cast<ICharaConnection*>(this)) return;
  // Reached only for a character still owned by this connection and not handed to the attraction
  // service. It is recorded as coming from the school service before SetCharaLogin(false) logs it
  // out.
  chara.ServerFrom = TServerFrom::sfSchool;
  chara.SetCharaLogin(false);
}
