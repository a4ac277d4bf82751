// Writers of the character and item blocks that many messages share: the character's look, its
// star-item decorations, an equipment item's ID, reinforce slots and weapon kind. Free functions
// over TKelPacket; they only read the character. Called under the global lock.
#pragma once

#include "net/kel_packet.h"

class TChara;
class TEquippableItem;
struct TReinforceSlot;

// Int64 the item's ID, 0 without item.
void WriteBeItemID(TKelPacket& packet, const TEquippableItem* item);
// The five Int32 stone types.
void WriteReinforceSlot(TKelPacket& packet, const TReinforceSlot& slot);
// Word the item's weapon kind, 0 without item.
void WriteWeaponType(TKelPacket& packet, const TEquippableItem* item);
// 88 bytes: name tag background, placard flag and text.
void WriteCharByulItemEffectInfo(TKelPacket& packet, const TChara& chara);
// 356 bytes: the character's look and equipment; all zero for an account without character.
void WriteCharDispInfo(TKelPacket& packet, const TChara& chara);
