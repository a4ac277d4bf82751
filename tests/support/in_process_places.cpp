/*
 * Free functions that take in-process players through the sample world's places. Most steps send
 * one request, expect a frame of a named ID, then drop whatever else is queued so the next step
 * starts from an empty queue. GateOffering reads the server's objects directly under the world
 * lock instead of asking over a connection. Room steps pair a reservation with the make or join
 * request and then reload the field the player is moved to. StartRoom moves the whole party from
 * School to Attraction.
 */
#include "support/in_process_places.h"

#include <mutex>
#include <stdexcept>

#include "places/game_world.h"
#include "places/lobby/episode_gate.h"
#include "protocol/message_ids.h"
#include "protocol/messages/item_requests.h"
#include "protocol/messages/item_use_requests.h"
#include "protocol/messages/lobby_requests.h"
#include "support/frame_lists.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/field/field_list.h"

namespace client {

namespace {

TFrame Expect(TInProcessConnection& connection, uint16_t id, const char* step) {
  auto frame = connection.ReceiveUntil(id);
  if (!frame) throw std::runtime_error(std::string("no answer to ") + step);
  return *frame;
}

}  // namespace

int32_t GateOffering(TInProcessWorld& world, int32_t episodeID) {
  // The field objects belong to the server, so they are read only while the world lock is held.
  std::lock_guard held(world.Lock());
  // Scans the start field's objects in list order; the first gate whose offers include the episode
  // wins, and the object's ID is returned.
  for (const auto& object : world.World().Fields().FindByID(kStartFieldID)->FieldObjectList)
    if (auto* gate = dynamic_cast<TEpisodeGate*>(object.get()))
      for (const auto& offer : gate->Episodes)
        if (offer.ID == episodeID) return object->ID;
  throw std::runtime_error("no gate of the town offers episode " + std::to_string(episodeID));
}

void EnterLobby(TInProcessPlayer& player, int32_t gateID) {
  player.School->Send(TMsgObjectUseReq(gateID));
  Expect(*player.School, idTMsgLobbyEnterNtf, "the gate's use");
  // Drops the frames the lobby entry left queued, so the next ReceiveUntil cannot match a frame
  // left from this step.
  player.School->DropReceived();
}

uint16_t ReserveRoom(TInProcessPlayer& player) {
  player.School->Send(TMsgLobbyReserveMakeRoomReq());
  auto answer = player.School->ReceiveUntil(idTMsgLobbyReserveMakeRoomAns);
  // No answer counts as refused: 0 either way.
  return answer ? ReadReserveMakeRoomAns(*answer).RoomID : 0;
}

uint16_t MakeRoom(TInProcessPlayer& owner, const std::string& title, int32_t episodeID, uint8_t teams,
                  const std::string& password) {
  uint16_t room = ReserveRoom(owner);
  if (room == 0) throw std::runtime_error("the room reservation was refused");
  owner.School->Send(TMsgLobbyMakeRoomReq(title, episodeID, teams, password));
  // Making the room moves the owner into it, so a field-loading notice and a field load follow
  // before the room number is returned.
  owner.AwaitFieldLoading();
  owner.LoadField();
  owner.School->DropReceived();
  return room;
}

uint16_t ReservePlace(TInProcessPlayer& player, uint16_t room) {
  player.School->Send(TMsgLobbyReserveJoinRoomReq(room));
  auto answer = player.School->ReceiveUntil(idTMsgLobbyReserveJoinRoomAns);
  // 0xFFFF tells no answer apart from any code the server sends; JoinRoom goes on only on 1.
  return answer ? ReadReserveJoinRoomAns(*answer).RC : 0xFFFF;
}

void JoinRoom(TInProcessPlayer& player, uint16_t room, const std::string& password) {
  if (uint16_t rc = ReservePlace(player, room); rc != 1)
    throw std::runtime_error("the place reservation answered " + std::to_string(rc));
  player.School->Send(TMsgLobbyJoinRoomReq(password));
  player.AwaitFieldLoading();
  player.LoadField();
  player.School->DropReceived();
}

void StartRoom(TInProcessPlayer& owner, const std::vector<TInProcessPlayer*>& party) {
  owner.School->Send(TMsgWaitRoomStartReq());
  // For each member in turn: wait for its goto notice, enter the attraction service, then close
  // its school connection.
  for (TInProcessPlayer* player : party) {
    Expect(*player->School, idTMsgGotoSvrNtf, "the room's start");
    player->EnterAttraction();
    player->School->Close();
  }
  // Episode fields are loaded only after every member has entered the attraction service.
  for (TInProcessPlayer* player : party) player->LoadEpisodeField();
}

void OpenTrade(TInProcessPlayer& asking, TInProcessPlayer& asked) {
  asking.School->Send(TMsgGameTradeRequestReq(asked.CharaID()));
  Expect(*asked.School, idTMsgGameTradeResponseReq, "the trade request");
  // 1 accepts the trade.
  asked.School->Send(TMsgGameTradeResponseAns(1));
  Expect(*asking.School, idTMsgGameTradeOtherSideAttendNtf, "the trade's acceptance");
  asking.School->DropReceived();
  asked.School->DropReceived();
}

TNpcDialogView Talk(TInProcessPlayer& player, int32_t npcID) {
  player.School->Send(TMsgGameNpcTalkReq(npcID));
  // Expect reads up to the dialog notice, and DropReceived then discards whatever else arrived
  // with it.
  TNpcDialogView dialog = ReadNpcDialog(Expect(*player.School, idTMsgGameNpcDialogExResponseNtf, "the talk"));
  player.School->DropReceived();
  return dialog;
}

std::vector<TFrame> Answer(TInProcessPlayer& player, int32_t dialogID, int32_t selection) {
  player.School->Send(TMsgGameNpcDialogSelectReq(dialogID, selection));
  // Not filtered: every frame queued after the selection, in order.
  return player.School->ReceiveAll();
}

TNpcSaleListView OpenShop(TInProcessPlayer& player, int32_t npcID) {
  // Selection 1 is the first menu entry; only the first sale-list frame among the answer's frames
  // is read.
  std::vector<TFrame> sale = OfID(Answer(player, Talk(player, npcID).DialogID, 1), idTMsgGameNpcDialogSaleListNtf);
  if (sale.empty()) throw std::runtime_error("the NPC's menu opened no shop");
  return ReadNpcSaleList(sale[0]);
}

}  // namespace client
