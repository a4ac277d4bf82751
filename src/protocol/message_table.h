// The one list of the game protocol's messages: ID, name, direction and the services on whose
// connections each travels, by ascending ID; an ID used in both directions has two entries.
// Constant data, no state. Expand MORVANE_MESSAGES with a macro X(ID, NAME, DIRECTION, SERVICES):
// DIRECTION is a TMessageDirection enumerator and SERVICES a set of TServiceKind bits
// (catalogue.h). The catalogue (catalogue.cpp) and the named IDs (message_ids.h) are made from it.
#pragma once

// clang-format off
#define MORVANE_MESSAGES(X) \
  X(20001, MsgCheckVersionNtf, mdClientToServer, skAllGame) \
  X(20002, TMsgErrMsgNtf, mdServerToClient, skSchool | skAttraction) \
  X(20004, TMsgAlertMsgNtf, mdServerToClient, skLogin) \
  X(20005, TMsgWorldTimeNtf, mdServerToClient, skSchool) \
  X(20006, TMsgTimeReq, mdClientToServer, skSchool) \
  X(20006, TMsgTimeNtf, mdServerToClient, skSchool | skAttraction) \
  X(21001, TMsgGameUpdateItemNtf, mdServerToClient, skSchool | skAttraction) \
  X(21003, TMsgGameStartRegainNtf, mdServerToClient, skSchool | skAttraction) \
  X(21004, TMsgGameStopRegainNtf, mdServerToClient, skSchool | skAttraction) \
  X(21005, TMsgGameSetHpNtf, mdServerToClient, skSchool | skAttraction) \
  X(21006, TMsgGameGeneralPotionNtf, mdServerToClient, skSchool | skAttraction) \
  X(21007, TMsgGameSetStateNtf, mdServerToClient, skSchool | skAttraction) \
  X(21008, TMsgGotoSvrNtf, mdServerToClient, skSchool | skAttraction) \
  X(21009, TMsgEnterSvrReq, mdClientToServer, skSchool | skAttraction | skComm) \
  X(21010, TMsgEnterScsNtf, mdServerToClient, skSchool) \
  X(21011, TMsgLeaveScsReq, mdClientToServer, skSchool) \
  X(21011, TMsgLeaveScsNtf, mdServerToClient, skSchool) \
  X(21012, TMsgEnterAtsNtf, mdServerToClient, skAttraction) \
  X(21013, TMsgLeaveAtsReq, mdClientToServer, skAttraction) \
  X(21013, TMsgLeaveAtsNtf, mdServerToClient, skAttraction) \
  X(21019, TMsgObjectCreateNtf, mdServerToClient, skSchool | skAttraction) \
  X(21020, TMsgObjectDestroyNtf, mdServerToClient, skSchool) \
  X(21023, TMsgObjectUseReq, mdClientToServer, skSchool) \
  X(21024, TMsgObjectUseAns, mdServerToClient, skSchool) \
  X(21026, TMsgGuideBoardLeaveReq, mdClientToServer, skSchool) \
  X(21026, TMsgGuideBoardLeaveNtf, mdServerToClient, skSchool) \
  X(21031, TMsgLobbyStateNtf, mdServerToClient, skSchool) \
  X(21033, TMsgGameNpcDialogExResponseNtf, mdServerToClient, skSchool | skAttraction) \
  X(21036, TMsgGameNpcDialogSelectReq, mdClientToServer, skSchool | skAttraction) \
  X(21043, TMsgGameByulShopBeginReq, mdClientToServer, skSchool) \
  X(21044, TMsgGameByulShopBeginAns, mdServerToClient, skSchool) \
  X(21045, TMsgGameByulShopEndReq, mdClientToServer, skSchool) \
  X(21046, TMsgGameByulShopEndAns, mdServerToClient, skSchool) \
  X(21050, TMsgGameByulChargeReq, mdClientToServer, skSchool) \
  X(21051, TMsgGameByulChargeAns, mdServerToClient, skSchool) \
  X(21052, TMsgGameByulProductListReq, mdClientToServer, skSchool) \
  X(21053, TMsgGameByulProductListAns, mdServerToClient, skSchool) \
  X(21054, TMsgGameByulProductBuyReq, mdClientToServer, skSchool) \
  X(21055, TMsgGameByulProductBuyAns, mdServerToClient, skSchool) \
  X(21067, TMsgGameByulItemUseReq, mdClientToServer, skSchool) \
  X(21068, TMsgGameByulItemUseAns, mdServerToClient, skSchool) \
  X(21071, TMsgGameByulReceivedProductPresentNewReq, mdClientToServer, skSchool) \
  X(21072, TMsgGameByulReceivedProductPresentNewAns, mdServerToClient, skSchool) \
  X(21073, TMsgGameByulReceivedProductPresentHistoryReq, mdClientToServer, skSchool) \
  X(21074, TMsgGameByulReceivedProductPresentHistoryAns, mdServerToClient, skSchool) \
  X(21079, TMsgGameByulHistoryReq, mdClientToServer, skSchool) \
  X(21080, TMsgGameByulHistoryAns, mdServerToClient, skSchool) \
  X(21085, TMsgGameIdTagBackgroundChangeNtf, mdServerToClient, skSchool) \
  X(21086, TMsgGamePicketStatusChangeReq, mdClientToServer, skSchool) \
  X(21087, TMsgGamePicketStatusChangeAns, mdServerToClient, skSchool) \
  X(21088, TMsgGamePicketContentsChangeReq, mdClientToServer, skSchool) \
  X(21089, TMsgGamePicketContentsChangeAns, mdServerToClient, skSchool) \
  X(21092, TMsgGameSchoolInfoNtf, mdServerToClient, skSchool) \
  X(21093, TMsgGameEquipByulBeItemReq, mdClientToServer, skSchool) \
  X(21094, TMsgGameEquipByulBeItemAns, mdServerToClient, skSchool | skAttraction) \
  X(21095, TMsgGameStripByulBeItemReq, mdClientToServer, skSchool) \
  X(21096, TMsgGameStripByulBeItemAns, mdServerToClient, skSchool | skAttraction) \
  X(21097, TMsgGameUseByulBeItemStartNtf, mdServerToClient, skSchool) \
  X(21098, TMsgGameUseByulBeItemEndNtf, mdServerToClient, skSchool) \
  X(21101, TMsgGameEnterHairShopNtf, mdServerToClient, skSchool) \
  X(21104, TMsgGameChangeHairReq, mdClientToServer, skSchool) \
  X(21105, TMsgGameChangeHairAns, mdServerToClient, skSchool) \
  X(21106, TMsgGameLeaveHairShopReq, mdClientToServer, skSchool) \
  X(21106, TMsgGameLeaveHairShopNtf, mdServerToClient, skSchool) \
  X(21107, TMsgGameWeaponFrameInfoReq, mdServerToClient, skSchool | skAttraction) \
  X(21108, TMsgGameWeaponFrameInfoAns, mdClientToServer, skSchool) \
  X(21109, TMsgGameHuntCharLvUpNtf, mdServerToClient, skSchool | skAttraction) \
  X(21110, TMsgGameHuntMonDeadNtf, mdServerToClient, skSchool | skAttraction) \
  X(21111, TMsgGameHuntCharExpUpNtf, mdServerToClient, skSchool | skAttraction) \
  X(21112, TMsgGameRenewByulBeItemReq, mdClientToServer, skSchool) \
  X(21113, TMsgGameRenewByulBeItemAns, mdServerToClient, skSchool) \
  X(30101, TMsgAuthTypeNtf, mdServerToClient, skLogin) \
  X(30102, TMsgLoginAuthenticationReq, mdClientToServer, skLogin) \
  X(30103, TMsgLoginAuthenticationAns, mdServerToClient, skLogin) \
  X(30106, TMsgLoginJoinGameReq, mdClientToServer, skLogin) \
  X(30107, TMsgLoginJoinGameAns, mdServerToClient, skLogin) \
  X(30108, TMsgLoginKickOutReq, mdClientToServer, skLogin) \
  X(30109, TMsgLoginKickOutAns, mdServerToClient, skLogin) \
  X(30110, TMsgLoginKickOutNtf, mdServerToClient, skLogin) \
  X(30111, TMsgLoginWorldListReq, mdClientToServer, skLogin) \
  X(30112, TMsgLoginWorldListAns, mdServerToClient, skLogin) \
  X(30113, TMsgLoginWorldListNtf, mdServerToClient, skLogin) \
  X(30114, TMsgLoginSchoolListReq, mdClientToServer, skLogin) \
  X(30115, TMsgLoginSchoolListNtf, mdServerToClient, skLogin) \
  X(30116, TMsgLoginCheckCharNameReq, mdClientToServer, skLogin) \
  X(30117, TMsgLoginCheckCharNameAns, mdServerToClient, skLogin) \
  X(30118, TMsgLoginCheckPhoneReq, mdClientToServer, skLogin) \
  X(30119, TMsgLoginCheckPhoneAns, mdServerToClient, skLogin) \
  X(30120, TMsgLoginCreateCharReq, mdClientToServer, skLogin) \
  X(30121, TMsgLoginCreateCharAns, mdServerToClient, skLogin) \
  X(30122, TMsgLoginDeleteCharReq, mdClientToServer, skLogin) \
  X(30123, TMsgLoginDeleteCharAns, mdServerToClient, skLogin) \
  X(30126, TMsgLoginResumeNtf, mdServerToClient, skLogin) \
  X(30212, TMsgTransJoinCmsAns, mdServerToClient, skComm) \
  X(30301, TMsgLobbyEnterNtf, mdServerToClient, skSchool) \
  X(30302, TMsgLobbyLeaveReq, mdClientToServer, skSchool) \
  X(30302, TMsgLobbyLeaveNtf, mdServerToClient, skSchool) \
  X(30303, TMsgLobbyRoomInfoNtf, mdServerToClient, skSchool) \
  X(30304, TMsgLobbySelectPageReq, mdClientToServer, skSchool) \
  X(30305, TMsgLobbySelectPageAns, mdServerToClient, skSchool) \
  X(30306, TMsgLobbyPageInfoNtf, mdServerToClient, skSchool) \
  X(30307, TMsgLobbyEpisodePageStatusNtf, mdServerToClient, skSchool) \
  X(30310, TMsgLobbyEnterPcNtf, mdServerToClient, skSchool) \
  X(30311, TMsgLobbyLeavePcNtf, mdServerToClient, skSchool) \
  X(30312, TMsgLobbyReserveMakeRoomReq, mdClientToServer, skSchool) \
  X(30313, TMsgLobbyReserveMakeRoomAns, mdServerToClient, skSchool) \
  X(30314, TMsgLobbyMakeRoomReq, mdClientToServer, skSchool) \
  X(30315, TMsgLobbyMakeRoomAns, mdServerToClient, skSchool) \
  X(30316, TMsgLobbyCancelMakeRoomReq, mdClientToServer, skSchool) \
  X(30317, TMsgLobbyReserveJoinRoomReq, mdClientToServer, skSchool) \
  X(30318, TMsgLobbyReserveJoinRoomAns, mdServerToClient, skSchool) \
  X(30319, TMsgLobbyJoinRoomReq, mdClientToServer, skSchool) \
  X(30320, TMsgLobbyJoinRoomAns, mdServerToClient, skSchool) \
  X(30321, TMsgLobbyCancelJoinRoomReq, mdClientToServer, skSchool) \
  X(30322, TMsgLobbyQuickJoinRoomReq, mdClientToServer, skSchool) \
  X(30323, TMsgLobbyQuickJoinRoomAns, mdServerToClient, skSchool) \
  X(30326, TMsgLobbyAvailableEpisodeInfoNtf, mdServerToClient, skSchool) \
  X(30327, TMsgWaitRoomEnterNtf, mdServerToClient, skSchool) \
  X(30328, TMsgWaitRoomLeaveReq, mdClientToServer, skSchool) \
  X(30328, TMsgWaitRoomLeaveNtf, mdServerToClient, skSchool) \
  X(30329, TMsgWaitRoomInfoNtf, mdServerToClient, skSchool) \
  X(30330, TMsgWaitRoomEditReq, mdClientToServer, skSchool) \
  X(30331, TMsgWaitRoomEditAns, mdServerToClient, skSchool) \
  X(30332, TMsgWaitRoomEnterPcNtf, mdServerToClient, skSchool) \
  X(30333, TMsgWaitRoomLeavePcNtf, mdServerToClient, skSchool) \
  X(30334, TMsgWaitRoomPcStatusNtf, mdServerToClient, skSchool) \
  X(30335, TMsgWaitRoomSelectBossNtf, mdServerToClient, skSchool) \
  X(30336, TMsgWaitRoomSelectTeamReq, mdClientToServer, skSchool) \
  X(30336, TMsgWaitRoomSelectTeamNtf, mdServerToClient, skSchool) \
  X(30337, TMsgWaitRoomItemChangeNtf, mdServerToClient, skSchool) \
  X(30338, TMsgWaitRoomTestInviteReq, mdClientToServer, skSchool) \
  X(30339, TMsgWaitRoomTestInviteAns, mdServerToClient, skSchool) \
  X(30348, TMsgWaitRoomReadyReq, mdClientToServer, skSchool) \
  X(30349, TMsgWaitRoomStartReq, mdClientToServer, skSchool) \
  X(30420, TMsgAttrPlayStartNtf, mdServerToClient, skAttraction) \
  X(30504, TMsgCommFriendProposeReq, mdClientToServer, skComm) \
  X(30505, TMsgCommFriendProposeAns, mdServerToClient, skComm) \
  X(30511, TMsgCommFriendDeleteAns, mdServerToClient, skComm) \
  X(30553, TMsgCommEchoReq, mdClientToServer, skComm) \
  X(30553, TMsgCommEchoNtf, mdServerToClient, skComm) \
  X(31001, TMsgGameAttackReq, mdClientToServer, skSchool | skAttraction) \
  X(31002, TMsgGameAttackAns, mdServerToClient, skSchool | skAttraction) \
  X(31003, TMsgGameDieCharNtf, mdServerToClient, skSchool | skAttraction) \
  X(31004, TMsgGameUpdateChargePointNtf, mdServerToClient, skSchool | skAttraction) \
  X(31006, TMsgGameMoveEndReq, mdClientToServer, skSchool | skAttraction) \
  X(31007, TMsgGamePosCorrectNtf, mdServerToClient, skSchool | skAttraction) \
  X(31009, TMsgGameSetPosReq, mdClientToServer, skSchool | skAttraction) \
  X(31010, TMsgGameSetPos2Req, mdClientToServer, skSchool | skAttraction) \
  X(31011, TMsgGameSkillActiveReq, mdClientToServer, skSchool | skAttraction) \
  X(31012, TMsgGameSkillActiveAns, mdServerToClient, skSchool | skAttraction) \
  X(31013, TMsgGameIgnoredReq, mdClientToServer, skSchool | skAttraction) \
  X(31016, TMsgGameUseCoItemReq, mdClientToServer, skSchool | skAttraction) \
  X(31017, TMsgGameUseCoItemAns, mdServerToClient, skSchool | skAttraction) \
  X(31018, TMsgGameTradeFailedNtf, mdServerToClient, skSchool) \
  X(31019, TMsgGameTradeRequestReq, mdClientToServer, skSchool) \
  X(31020, TMsgGameTradeResponseReq, mdServerToClient, skSchool) \
  X(31021, TMsgGameTradeResponseAns, mdClientToServer, skSchool) \
  X(31022, TMsgGameTradeOtherSideAttendNtf, mdServerToClient, skSchool) \
  X(31023, TMsgGameTradeOtherSideBasketInfoNtf, mdServerToClient, skSchool) \
  X(31024, TMsgGameTradeBasketReq, mdClientToServer, skSchool) \
  X(31025, TMsgGameTradeCancelReq, mdClientToServer, skSchool) \
  X(31026, TMsgGameTradeOkReq, mdClientToServer, skSchool) \
  X(31026, TMsgGameTradeOkNtf, mdServerToClient, skSchool) \
  X(31027, TMsgGameTradeCompleteReq, mdClientToServer, skSchool) \
  X(31028, TMsgGameTradeCompleteNtf, mdServerToClient, skSchool) \
  X(31029, TMsgGameNpcBuyReq, mdClientToServer, skSchool) \
  X(31030, TMsgGameNpcBuyAns, mdServerToClient, skSchool) \
  X(31031, TMsgGameNpcSellPriceReq, mdClientToServer, skSchool) \
  X(31032, TMsgGameNpcSellPriceAns, mdServerToClient, skSchool) \
  X(31033, TMsgGameNpcSellReq, mdClientToServer, skSchool) \
  X(31034, TMsgGameNpcSellAns, mdServerToClient, skSchool) \
  X(31035, TMsgGameNpcTalkReq, mdClientToServer, skSchool | skAttraction) \
  X(31038, TMsgGameNpcDialogEventNtf, mdServerToClient, skSchool | skAttraction) \
  X(31039, TMsgGameNpcDialogSaleListNtf, mdServerToClient, skSchool) \
  X(31040, TMsgGameNpcTalkEndReq, mdClientToServer, skSchool) \
  X(31040, TMsgGameNpcActionEndNtf, mdServerToClient, skSchool) \
  X(31041, TMsgGameNpcItemExchangeNtf, mdServerToClient, skSchool) \
  X(31042, TMsgGameNpcCreateNtf, mdServerToClient, skSchool | skAttraction) \
  X(31043, TMsgGameNpcDeleteNtf, mdServerToClient, skSchool | skAttraction) \
  X(31044, TMsgGameEquipBeItemReq, mdClientToServer, skSchool | skAttraction) \
  X(31045, TMsgGameEquipBeItemAns, mdServerToClient, skSchool | skAttraction) \
  X(31046, TMsgGameStripBeItemReq, mdClientToServer, skSchool | skAttraction) \
  X(31047, TMsgGameStripBeItemAns, mdServerToClient, skSchool | skAttraction) \
  X(31048, TMsgGameOtherCharInfoNtf, mdServerToClient, skSchool | skAttraction) \
  X(31049, TMsgGameOtherCharDisappearNtf, mdServerToClient, skSchool | skAttraction) \
  X(31050, TMsgGameQuickSlotSetReq, mdClientToServer, skSchool | skAttraction) \
  X(31051, TMsgGameRevivalCharStartPointReq, mdClientToServer, skAttraction) \
  X(31052, TMsgGameRevivalCharStartPointAns, mdServerToClient, skAttraction) \
  X(31053, TMsgGameRevivalChar119Req, mdClientToServer, skAttraction) \
  X(31054, TMsgGameRevivalChar119Ans, mdServerToClient, skAttraction) \
  X(31055, TMsgGameRevivalCharSchoolReq, mdClientToServer, skSchool | skAttraction) \
  X(31056, TMsgGameRevivalCharSchoolAns, mdServerToClient, skSchool | skAttraction) \
  X(31058, TMsgGameCharInfoNtf, mdServerToClient, skSchool | skAttraction) \
  X(31062, TMsgGameFieldInfoDoneNtf, mdServerToClient, skSchool | skAttraction) \
  X(31063, TMsgGameEpisodePlayResumeNtf, mdServerToClient, skSchool) \
  X(31065, TMsgGameDisplayCounterNtf, mdServerToClient, skAttraction) \
  X(31066, TMsgGameFieldLoadingStartNtf, mdServerToClient, skSchool | skAttraction) \
  X(31067, TMsgGameFieldLoadingDoneReq, mdClientToServer, skSchool | skAttraction) \
  X(31068, TMsgGameTriggerActionNtf, mdServerToClient, skSchool | skAttraction) \
  X(31075, TMsgGameChatReq, mdClientToServer, skSchool | skAttraction) \
  X(31075, TMsgGameChatNtf, mdServerToClient, skSchool | skAttraction | skComm) \
  X(31076, TMsgGameMessageNtf, mdServerToClient, skSchool | skAttraction) \
  X(31077, TMsgGameWarpReq, mdClientToServer, skSchool | skAttraction) \
  X(31078, TMsgGameWarpAns, mdServerToClient, skSchool | skAttraction) \
  X(31079, TMsgGameWarpDoneReq, mdClientToServer, skSchool | skAttraction) \
  X(31080, TMsgGameWarpResultNtf, mdServerToClient, skSchool | skAttraction) \
  X(31081, TMsgGameMonMoveNtf, mdServerToClient, skSchool | skAttraction) \
  X(31082, TMsgGameMonAttackNtf, mdServerToClient, skSchool | skAttraction) \
  X(31084, TMsgGameMonDeadNtf, mdServerToClient, skSchool | skAttraction) \
  X(31085, TMsgGameMonSpawnNtf, mdServerToClient, skSchool | skAttraction) \
  X(31086, TMsgGameMonInfoNtf, mdServerToClient, skSchool | skAttraction) \
  X(31088, TMsgGameCharLvUpNtf, mdServerToClient, skSchool | skAttraction) \
  X(31090, TMsgGameEpisodeResultNtf, mdServerToClient, skAttraction) \
  X(31092, TMsgGameBootyBoxDoneReq, mdClientToServer, skAttraction) \
  X(31093, TMsgGameBootyBoxDoneAns, mdServerToClient, skAttraction) \
  X(31100, TMsgGameGradeUpNtf, mdServerToClient, skSchool) \
  X(31102, TMsgGameUpdateHandMoneyNtf, mdServerToClient, skSchool) \
  X(31105, TMsgGameAnnounceNtf, mdServerToClient, skSchool | skAttraction) \
  X(31108, TMsgGameTakeUpObjectReq, mdClientToServer, skAttraction) \
  X(31109, TMsgGameTakeUpObjectAns, mdServerToClient, skAttraction) \
  X(31110, TMsgGameTakeDownObjectReq, mdClientToServer, skAttraction) \
  X(31111, TMsgGameTakeDownObjectAns, mdServerToClient, skAttraction) \
  X(31116, TMsgGameCharSitReq, mdClientToServer, skSchool | skAttraction) \
  X(31117, TMsgGameCharSitResultNtf, mdServerToClient, skSchool | skAttraction) \
  X(31118, TMsgGameCharStandReq, mdClientToServer, skSchool | skAttraction) \
  X(31118, TMsgGameCharStandNtf, mdServerToClient, skSchool | skAttraction) \
  X(31119, TMsgGameCharDirectReq, mdClientToServer, skSchool | skAttraction) \
  X(31119, TMsgGameCharDirectNtf, mdServerToClient, skSchool | skAttraction) \
  X(31120, TMsgGameBeginCounterNtf, mdServerToClient, skAttraction) \
  X(31122, TMsgGameBeginTimerNtf, mdServerToClient, skAttraction) \
  X(31123, TMsgGameShowCounterNtf, mdServerToClient, skAttraction) \
  X(31126, TMsgGamePushObjectReq, mdClientToServer, skAttraction) \
  X(31127, TMsgGamePushObjectAns, mdServerToClient, skAttraction) \
  X(31128, TMsgGameStopPushObjectNtf, mdServerToClient, skAttraction) \
  X(31133, TMsgGameEffectNtf, mdServerToClient, skSchool | skAttraction) \
  X(31135, TMsgGameAtkMovChangeNtf, mdServerToClient, skSchool | skAttraction) \
  X(31136, TMsgGameChgMinimapNtf, mdServerToClient, skAttraction) \
  X(31138, TMsgGameEquipTitleReq, mdClientToServer, skSchool) \
  X(31139, TMsgGameEquipTitleAns, mdServerToClient, skSchool) \
  X(31140, TMsgGameStripTitleReq, mdClientToServer, skSchool) \
  X(31141, TMsgGameStripTitleAns, mdServerToClient, skSchool) \
  X(31144, TMsgGameEnchantCrystalLevelReq, mdClientToServer, skSchool) \
  X(31145, TMsgGameEnchantCrystalLevelAns, mdServerToClient, skSchool) \
  X(31146, TMsgGameEnchantCrystallizeReq, mdClientToServer, skSchool) \
  X(31147, TMsgGameEnchantCrystallizeAns, mdServerToClient, skSchool) \
  X(31154, TMsgGamePromoteInfoNtf, mdServerToClient, skSchool) \
  X(31157, TMsgGameEpisodeInfoNtf, mdServerToClient, skAttraction) \
  X(31158, TMsgGameEpisodeCharEnterNtf, mdServerToClient, skAttraction) \
  X(31159, TMsgGameEpisodeCharLeaveNtf, mdServerToClient, skAttraction) \
  X(31160, TMsgGameTeamPointNtf, mdServerToClient, skAttraction) \
  X(31161, TMsgGameRaceEpisodeResultNtf, mdServerToClient, skAttraction) \
  X(31162, TMsgGameDestroyObjectNtf, mdServerToClient, skAttraction) \
  X(31163, TMsgGameEraseObjectNtf, mdServerToClient, skAttraction) \
  X(31166, TMsgGameRaceEpisodeResultDoneReq, mdClientToServer, skAttraction) \
  X(31167, TMsgGameRaceEpisodeResultDoneAns, mdServerToClient, skAttraction) \
  X(31170, TMsgGameSpecialPhoneCallReq, mdClientToServer, skSchool) \
  X(31171, TMsgGameSpecialPhoneCallAns, mdServerToClient, skSchool) \
  X(31176, TMsgGameTeamRankingNtf, mdServerToClient, skAttraction) \
  X(31180, TMsgGameGuildChangeNameReq, mdClientToServer, skSchool) \
  X(31187, TMsgGameBDataToAOIReq, mdClientToServer, skSchool) \
  X(31187, TMsgGameBDataToAOINtf, mdServerToClient, skSchool) \
  X(31188, TMsgGameMoveIntervalNtf, mdServerToClient, skSchool | skAttraction) \
  X(31189, TMsgGameMoveExReq, mdClientToServer, skSchool | skAttraction) \
  X(31189, TMsgGameMoveExNtf, mdServerToClient, skSchool | skAttraction) \
  X(31192, TMsgGameGuildChangeNameNtf, mdServerToClient, skSchool) \
  X(31203, TMsgAttrEnterNtf, mdServerToClient, skAttraction) \
  X(31204, TMsgGamePeriodicPlayerHpInfoNtf, mdServerToClient, skAttraction) \
  X(31205, TMsgGameRevivalCharNtf, mdServerToClient, skAttraction) \
  X(31208, TMsgGameMonHpInfoNtf, mdServerToClient, skSchool | skAttraction) \
  X(31213, TMsgGameGetItemNtf, mdServerToClient, skSchool | skAttraction) \
  X(31214, TMsgGameCharDexLvUpNtf, mdServerToClient, skSchool | skAttraction) \
  X(31215, TMsgGameReinforceBeItemAttachStoneReq, mdClientToServer, skSchool) \
  X(31216, TMsgGameReinforceBeItemAttachStoneAns, mdServerToClient, skSchool) \
  X(31217, TMsgGameReinforceBeItemDetachStoneReq, mdClientToServer, skSchool) \
  X(31218, TMsgGameReinforceBeItemDetachStoneAns, mdServerToClient, skSchool) \
  X(31219, TMsgGameReinforceBeItemBreakStoneReq, mdClientToServer, skSchool) \
  X(31220, TMsgGameReinforceBeItemBreakStoneAns, mdServerToClient, skSchool) \
  X(31221, TMsgGameExtractByulBeItemReq, mdClientToServer, skSchool) \
  X(31222, TMsgGameExtractByulBeItemAns, mdServerToClient, skSchool) \
  X(31223, TMsgGameNpcBuySkillReq, mdClientToServer, skSchool) \
  X(31224, TMsgGameNpcBuySkillAns, mdServerToClient, skSchool) \
  X(31225, TMsgGameSkillLevelUpReq, mdClientToServer, skSchool) \
  X(31226, TMsgGameSkillLevelUpAns, mdServerToClient, skSchool) \
  X(31227, TMsgGameNpcDialogSaleSkillListNtf, mdServerToClient, skSchool) \
  X(31228, TMsgGameSkillHotKeySetReq, mdClientToServer, skSchool) \
  X(31229, TMsgGamePassiveEffectNtf, mdServerToClient, skSchool | skAttraction) \
  X(31232, TMsgGameMonsterOwnershipAcquiredNtf, mdServerToClient, skSchool | skAttraction) \
  X(31233, TMsgGameMonsterOwnershipLostNtf, mdServerToClient, skSchool | skAttraction) \
  X(31236, TMsgGameDiscardItemReq, mdClientToServer, skSchool) \
  X(41001, TMsgLockerEnterNtf, mdServerToClient, skSchool) \
  X(41002, TMsgLockerLeaveReq, mdClientToServer, skSchool) \
  X(41002, TMsgLockerLeaveNtf, mdServerToClient, skSchool) \
  X(41003, TMsgLockerOpenReq, mdClientToServer, skSchool) \
  X(41004, TMsgLockerOpenAns, mdServerToClient, skSchool) \
  X(41005, TMsgLockerItemListNtf, mdServerToClient, skSchool) \
  X(41007, TMsgLockerMoveItemReq, mdClientToServer, skSchool) \
  X(41008, TMsgLockerMoveItemCompleteNtf, mdServerToClient, skSchool) \
  X(42001, TMsgVMachineEnterNtf, mdServerToClient, skSchool) \
  X(42002, TMsgVMachineProductInfoNtf, mdServerToClient, skSchool) \
  X(42003, TMsgVMachineBuyReq, mdClientToServer, skSchool) \
  X(42004, TMsgVMachineBuyAns, mdServerToClient, skSchool) \
  X(42005, TMsgVMachineLeaveReq, mdClientToServer, skSchool) \
  X(42006, TMsgVMachineLeaveAns, mdServerToClient, skSchool) \
  X(42009, TMsgVMachineUseDanceItemNtf, mdServerToClient, skSchool | skAttraction)
// clang-format on
