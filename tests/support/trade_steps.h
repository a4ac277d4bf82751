// Steps of the end-to-end trade tests, over our protocol client: entering with the inventory the
// server reports, and a whole trade of strawberry milk (every new character is given 20). Used
// from the test thread; every step fails the test or throws when the server does not answer.
#pragma once

#include <cstdint>

#include "client/world_client.h"
#include "protocol/messages/item_requests.h"

namespace client {

inline constexpr int32_t kMilkType = 10005;
inline constexpr uint32_t kMilk = 0x3000000u | kMilkType;  // as a basket line names it

int32_t MilkOf(const TInventoryView& inventory);
// Enters the school service and loads the field; the inventory of the character information.
TInventoryView EnterWithInventory(TWorldClient& player);
// Waits for the frame with this ID (failing the test when none comes).
void Await(TFrameClient& client, uint16_t id);
// `from` gives `to` this many milks in a whole trade, both in the same field.
void GiveMilk(TWorldClient& from, TWorldClient& to, int32_t count);

}  // namespace client
