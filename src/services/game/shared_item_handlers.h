// The item requests that the school and the attraction services handle alike: using a
// consumable, putting on and taking off equipment, and setting the quick slots. Free functions
// over the sender's character and the message being handled, each reading its request once
// through item_use_requests; run under the global lock.
#pragma once

class TChara;
class TPacketReader;

void HandleUseCoItemReq(TChara& chara, TPacketReader& body);
void HandleEquipBeItemReq(TChara& chara, TPacketReader& body);
void HandleStripBeItemReq(TChara& chara, TPacketReader& body);
void HandleQuickSlotSetReq(TChara& chara, TPacketReader& body);
