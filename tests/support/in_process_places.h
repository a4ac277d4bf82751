// The way of an in-process player (TInProcessPlayer, its town loaded) into the places of the
// sample world with our client's requests: through an episode gate into its lobby, into a wait
// room it makes or joins, from the room's start into the episode's field, into a trade with a
// player next to it, to an NPC's dialog and shop. Free functions; each step throws when the
// server does not answer as the way expects. One test thread, the global lock not held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/frame.h"
#include "protocol/messages/npc_requests.h"
#include "support/in_process_clients.h"

namespace client {

// The town's episode gate whose lobby offers the episode.
int32_t GateOffering(TInProcessWorld& world, int32_t episodeID);
// Uses the gate: the player stands in its lobby.
void EnterLobby(TInProcessPlayer& player, int32_t gateID);

// Reserves a room from the lobby; its number, 0 when refused.
uint16_t ReserveRoom(TInProcessPlayer& player);
// Reserves a room and makes it for the episode: the owner stands in it, field loaded; the room's
// number.
uint16_t MakeRoom(TInProcessPlayer& owner, const std::string& title, int32_t episodeID, uint8_t teams = 1,
                  const std::string& password = "");
// Reserves a place in the room; the answer's result code (0xFFFF when none came).
uint16_t ReservePlace(TInProcessPlayer& player, uint16_t room);
// Reserves a place and joins the room: the player stands in it, field loaded.
void JoinRoom(TInProcessPlayer& player, uint16_t room, const std::string& password = "");
// The owner starts its room; every member of `party` (the owner among them) goes to the
// attraction service, enters, lets its school connection go and loads the episode's field.
void StartRoom(TInProcessPlayer& owner, const std::vector<TInProcessPlayer*>& party);

// `asking` asks `asked` to trade, who accepts: both stand at an empty trade window.
void OpenTrade(TInProcessPlayer& asking, TInProcessPlayer& asked);

// Talks to the NPC; the dialog it shows.
TNpcDialogView Talk(TInProcessPlayer& player, int32_t npcID);
// Answers the dialog shown with the selection (from 1); every frame the answer brought.
std::vector<TFrame> Answer(TInProcessPlayer& player, int32_t dialogID, int32_t selection);
// Talks to the NPC and takes the first answer of its menu, which opens its shop; the sale list.
TNpcSaleListView OpenShop(TInProcessPlayer& player, int32_t npcID);

}  // namespace client
