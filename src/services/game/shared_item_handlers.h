// The item requests that the school and the attraction services handle alike: using a
// consumable, putting on and taking off equipment, and setting the quick slots. Free functions
// over the sender's character and the request's reader; run under the global lock.
#pragma once

class TChara;
class TPacketReader;

void HandleUseCoItemReq(TChara& chara, TPacketReader& request);
void HandleEquipBeItemReq(TChara& chara, TPacketReader& request);
void HandleStripBeItemReq(TChara& chara, TPacketReader& request);
void HandleQuickSlotSetReq(TChara& chara, TPacketReader& request);
