/*
 * Handles a client's community connection. Entry binds the character to this session, marks it
 * logged in to the community, can announce its arrival to the world, and answers with its brief
 * info and friend cards. FriendCards merges friends found in this world with those read from the
 * shared store, and prunes the list as it goes. A friend proposal is answered only when no
 * character with that ID is found. ReleaseChara undoes the entry unless a newer community
 * connection has taken the character over.
 */
#include "services/game/comm_session.h"

#include <map>

#include "base/log.h"
#include "base/settings.h"
#include "net/server_base.h"
#include "places/game_world.h"
#include "protocol/catalogue.h"
#include "protocol/message_ids.h"
#include "protocol/messages/chat_packets.h"
#include "protocol/messages/community_packets.h"
#include "protocol/messages/world_requests.h"
#include "protocol/result_codes.h"
#include "world/accounts/account_leases.h"
#include "world/accounts/chara_document.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/world_broadcast.h"

namespace {
// The client's texts "<name> arrived" and "<name> left", shown in blue.
constexpr int32_t kArrivalText = 710;
constexpr int32_t kDepartureText = 711;

// The speaker is empty, the colour blue and there is no free text; the character's name is the one
// argument the client puts into the numbered text.
IKelPacket InOutNotice(int32_t textNumber, const TChara& chara) {
  return MakePacket<TMsgGameChatNtf>(TChatSpeaker{}, TChatTextColor::ctcBlue, 0, textNumber,
                                     std::vector<std::string>{chara.Name}, "");
}
}  // namespace

const TSession::THandlerTable<TCommSession>& TCommSession::Handlers() {
  // The requests of this service that have a handler; the others in range are dropped.
  static const auto handlers = CatalogueHandlers<TCommSession>(skComm, {
      {idTMsgEnterSvrReq, &TCommSession::MsgEnterSvrReq},
      {idTMsgCommFriendProposeReq, &TCommSession::MsgCommFriendProposeReq},
      {idTMsgCommEchoReq, &TCommSession::MsgCommEchoReq},
  });
  return handlers;
}

void TCommSession::Dispatch(uint16_t id) {
  // An ID with no entry in this table falls back to the base session's handling.
  if (!DispatchIn(Handlers(), *this, id)) TSession::Dispatch(id);
}

void TCommSession::MsgEnterSvrReq() {
  TChara* chara = ReadEnterSvrReq();
  if (!chara) {
    Disconnect();
    return;
  }
  Player = chara;
  RecordFramesOf(chara->AccountID());
  chara->SetCommContext(this);
  chara->SetCommLogin(true);
  IWorldBroadcast* world = World().Broadcast();
  // The arrival notice needs both the setting and a world broadcaster; without either it is
  // skipped and entry goes on.
  if (Deps().Settings.InOutNotify && world) world->ToWorld(InOutNotice(kArrivalText, *chara), chara->Context());

  // The cards are built before the answer, and building them can remove entries from
  // chara.FriendList.
  std::vector<TFriendInfo> friends = FriendCards(*chara);
  chara->SendPacketComm(MakePacket<TMsgTransJoinCmsAns>(BriefInfoOf(*chara), friends));
}

std::vector<TFriendInfo> TCommSession::FriendCards(TChara& chara) {
  // Friends playing in other worlds of a shared store are looked up there, the lock released.
  std::map<int32_t, TFriendInfo> elsewhere;
  // This stays true when there is no store or no friend is missing, so a friend not found in this
  // world is then removed.
  bool storeAnswered = true;
  if (TAccountLeases* leases = World().Leases()) {
    std::vector<int32_t> missing;
    for (int32_t id : chara.FriendList)
      if (!chara.Owner().TryGetByCharaID(id)) missing.push_back(id);
    if (!missing.empty()) {
      auto rows = leases->StoredFriends(missing);
      // A failed store query gives nullopt, which is read as no rows but also clears
      // storeAnswered.
      storeAnswered = rows.has_value();
      for (const auto& row : rows.value_or(std::vector<TPgCharaDirectory::TFriendRow>{}))
        if (auto card = StoredCharaCard(row.Document))
          elsewhere[row.CharaID] = {row.CharaID, card->TelNumber, card->Name, row.Online};
    }
  }
  // Friends whose characters are gone leave the list for good; with the store away, nobody is
  // taken for gone.
  std::vector<TFriendInfo> friends;
  std::erase_if(chara.FriendList, [&](int32_t id) {
    if (TChara* f = chara.Owner().TryGetByCharaID(id)) {
      friends.push_back(FriendInfoOf(*f));
      return false;
    }
    auto found = elsewhere.find(id);
    if (found != elsewhere.end()) friends.push_back(found->second);
    // A friend found in neither place is removed only when the store answered. For example, with
    // the list {5,7,9}, 5 in this world, 7 returned by the store and 9 found nowhere, 9 is removed
    // and the cards are 5 and 7. If the store query fails, all three stay and only 5's card is
    // returned.
    return found == elsewhere.end() && storeAnswered;
  });
  return friends;
}

void TCommSession::MsgCommFriendProposeReq() {
  int32_t charaID = ReadFriendProposeRequest(FRecvBuf).CharaID;
  // A character found in this world gets no answer from this handler.
  if (Chara().Owner().TryGetByCharaID(charaID)) return;
  if (TAccountLeases* leases = World().Leases()) {
    auto rows = leases->StoredFriends({charaID});
    // A store failure or a row found also leaves the request unanswered, so "not found" is sent
    // only after a confirmed absence, or when there is no store and no local match.
    if (!rows || !rows->empty()) return;
  }
  SendPacket(MakePacket<TMsgCommFriendProposeAns>(kRcCharaNotFound, std::nullopt));
}

void TCommSession::MsgCommEchoReq() { Chara().SendPacketComm(MakePacket<TMsgCommEchoNtf>()); }

void TCommSession::ReleaseChara() {
  TChara& chara = *Player;
  // AccLogin is cleared even when another connection has taken over.
  chara.AccLogin = false;
  // Another community connection of the same character has taken over: not this one's to end.
  if (chara.CommContext() != static_cast<ICharaConnection*>(this)) return;
  if (Deps().Settings.InOutNotify) {
    try {
      // The departure goes to the server's connections apart from this one. An exception from the
      // broadcast is logged, and the community logout below still runs.
      Server().BroadcastPacket(InOutNotice(kDepartureText, chara), &Context());
    } catch (const std::exception& e) {
      LogErrorFormat("下校通知で例外を検出しました. (%s)", e.what());
    }
  }
  chara.SetCommLogin(false);
}
