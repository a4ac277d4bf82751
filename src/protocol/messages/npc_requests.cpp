/*
 * Decodes the NPC, shop and skill requests a client sends, encodes the same requests for the
 * client side, and decodes the answers and notices that side receives. Each reader takes fields in
 * wire order from a TPacketReader and fills a plain struct; each client request writes the same
 * layout, so a written request reads back as an equal struct. The buy and sell requests share one
 * block of a leading zero int32 and exactly kNpcTradeLines item lines, which WriteLines writes and
 * ReadNpcTradeRequest reads.
 */
#include "protocol/messages/npc_requests.h"

#include "protocol/messages/login_requests.h"
#include "protocol/packet_reader.h"

namespace {
constexpr uint32_t kClientSelectionBit = 0x80000000u;  // the client sets bit 31 of a selection

// Reads one 12-byte item line, a 4-byte code then an 8-byte value; the signed read is cast back to
// unsigned so the category in the high byte keeps its bit pattern.
TNpcItemLine ReadLine(TPacketReader& r) {
  TNpcItemLine line;
  line.Code = uint32_t(r.ReadInt32());
  line.Value = r.ReadInt64();
  return line;
}
}  // namespace

TNpcTalkRequest ReadNpcTalkRequest(TPacketReader& reader) { return {reader.ReadInt32()}; }

TNpcDialogSelectRequest ReadNpcDialogSelectRequest(TPacketReader& reader) {
  TNpcDialogSelectRequest rec;
  rec.ActionID = reader.ReadInt32();
  // XOR takes the client's bit 31 off, so a wire value of 0x80000003 gives selection 3.
  rec.Selection = int32_t(uint32_t(reader.ReadInt32()) ^ kClientSelectionBit);
  // The quest field is optional: with fewer than 4 bytes left, QuestID stays empty. The client
  // writer always writes it, so its requests read back with QuestID set, 0 when none was given.
  if (reader.Remaining() >= sizeof(int32_t)) rec.QuestID = reader.ReadInt32();
  return rec;
}

TNpcTradeRequest ReadNpcTradeRequest(TPacketReader& reader) {
  // The leading int32 is skipped; the client writers put 0 there.
  reader.ReadInt32();
  TNpcTradeRequest rec;
  // Always exactly 20 lines, 4 + 20 × 12 = 244 bytes in all, whatever the lines hold.
  for (int i = 0; i < kNpcTradeLines; ++i) rec.Lines.push_back(ReadLine(reader));
  return rec;
}

TNpcSellPriceRequest ReadNpcSellPriceRequest(TPacketReader& reader) {
  reader.ReadInt32();
  return {uint32_t(reader.ReadInt32())};
}

TNpcBuySkillRequest ReadNpcBuySkillRequest(TPacketReader& reader) {
  reader.ReadInt32();
  TNpcBuySkillRequest rec;
  // A 16-bit count sizes the list before the types are read into it.
  rec.Types.resize(reader.ReadWord());
  for (int32_t& type : rec.Types) type = reader.ReadInt32();
  return rec;
}

TSkillLevelUpRequest ReadSkillLevelUpRequest(TPacketReader& reader) { return {reader.ReadInt32()}; }

TSkillHotKeySetRequest ReadSkillHotKeySetRequest(TPacketReader& reader) {
  TSkillHotKeySetRequest rec;
  rec.Page = reader.ReadByte();
  rec.Key = reader.ReadByte();
  // Two padding bytes sit between the key and the skill type; the client writer fills them with a
  // zero word.
  reader.ReadSeek(2);
  rec.SkillType = reader.ReadInt32();
  return rec;
}

TSpecialPhoneCallRequest ReadSpecialPhoneCallRequest(TPacketReader& reader) { return {reader.ReadInt32()}; }

namespace client {

namespace {
void WriteLines(TKelPacket& packet, const std::vector<TNpcItemLine>& lines) {
  packet.WriteInt32(0);
  // Lines past the input are written as zero lines, and input past 20 lines is not written, so the
  // block is always 20 lines long.
  for (size_t i = 0; i < size_t(kNpcTradeLines); ++i) WriteNpcItemLine(packet, i < lines.size() ? lines[i] : TNpcItemLine{});
}
}  // namespace

TMsgGameNpcTalkReq::TMsgGameNpcTalkReq(int32_t npcID) : TKelPacket(idTMsgGameNpcTalkReq) { WriteInt32(npcID); }

TMsgGameNpcDialogSelectReq::TMsgGameNpcDialogSelectReq(const TNpcDialogSelectRequest& rec)
    : TKelPacket(idTMsgGameNpcDialogSelectReq) {
  WriteInt32(rec.ActionID);
  // Sets bit 31 that the server reader takes off again.
  WriteInt32(int32_t(uint32_t(rec.Selection) | kClientSelectionBit));
  WriteInt32(rec.QuestID.value_or(0));
}

TMsgGameSkillLevelUpReq::TMsgGameSkillLevelUpReq(int32_t skillType) : TKelPacket(idTMsgGameSkillLevelUpReq) {
  WriteInt32(skillType);
}

TMsgGameNpcBuyReq::TMsgGameNpcBuyReq(const std::vector<TNpcItemLine>& lines) : TKelPacket(idTMsgGameNpcBuyReq) {
  WriteLines(*this, lines);
}

TMsgGameNpcSellReq::TMsgGameNpcSellReq(const std::vector<TNpcItemLine>& lines) : TKelPacket(idTMsgGameNpcSellReq) {
  WriteLines(*this, lines);
}

TMsgGameNpcSellPriceReq::TMsgGameNpcSellPriceReq(uint32_t itemCode) : TKelPacket(idTMsgGameNpcSellPriceReq) {
  WriteInt32(0);
  WriteInt32(int32_t(itemCode));
}

TMsgGameNpcBuySkillReq::TMsgGameNpcBuySkillReq(const std::vector<int32_t>& types)
    : TKelPacket(idTMsgGameNpcBuySkillReq) {
  WriteInt32(0);
  WriteWord(uint16_t(types.size()));
  for (int32_t type : types) WriteInt32(type);
}

TMsgGameSkillHotKeySetReq::TMsgGameSkillHotKeySetReq(uint8_t page, uint8_t key, int32_t skillType)
    : TKelPacket(idTMsgGameSkillHotKeySetReq) {
  WriteByte(page);
  WriteByte(key);
  WriteWord(0);
  WriteInt32(skillType);
}

TNpcDialogView ReadNpcDialog(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TNpcDialogView view;
  view.NpcID = r.ReadInt32();
  view.DialogID = r.ReadInt32();
  view.CutIn = r.ReadInt32();
  // The text and each selection are length-prefixed wide strings; the selections follow a 16-bit
  // count.
  view.Text = r.ReadWStrWithLen();
  uint16_t count = r.ReadWord();
  for (uint16_t i = 0; i < count; ++i) view.Selections.push_back(r.ReadWStrWithLen());
  return view;
}

TNpcSaleListView ReadNpcSaleList(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TNpcSaleListView view;
  view.NpcID = r.ReadInt32();
  uint16_t count = r.ReadWord();
  for (uint16_t i = 0; i < count; ++i) {
    TNpcSaleLine line;
    line.Code = uint32_t(r.ReadInt32());
    line.Price = r.ReadInt64();
    view.Lines.push_back(line);
  }
  return view;
}

std::pair<int32_t, int32_t> ReadNpcDialogEvent(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  int32_t npcID = r.ReadInt32();
  return {npcID, r.ReadInt32()};
}

TNpcCreateView ReadNpcCreate(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TNpcCreateView view;
  view.NpcID = r.ReadInt32();
  view.ShellID = r.ReadInt32();
  view.X = r.ReadWord();
  view.Y = r.ReadWord();
  view.Dir = r.ReadInt32();
  return view;
}

TNpcTradeView ReadNpcBuyAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TNpcTradeView view;
  // The answer's RC is read only to move past it.
  r.ReadInt32();  // RC
  for (int i = 0; i < kNpcTradeLines; ++i) view.Lines.push_back(ReadLine(r));
  // The total follows the 20 fixed lines here, while the sell answer puts it first.
  view.Total = r.ReadInt64();
  return view;
}

TNpcTradeView ReadNpcSellAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TNpcTradeView view;
  // Unlike the buy answer, the total comes first and the lines are counted, not fixed at 20.
  view.Total = r.ReadInt64();
  uint16_t count = r.ReadWord();
  for (uint16_t i = 0; i < count; ++i) view.Lines.push_back(ReadLine(r));
  return view;
}

TNpcBuySkillView ReadNpcBuySkillAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TNpcBuySkillView view;
  // The RC comes as an int32 and is narrowed to 16 bits.
  view.RC = uint16_t(r.ReadInt32());
  uint16_t count = r.ReadWord();
  for (uint16_t i = 0; i < count; ++i) view.Learned.push_back(r.ReadInt32());
  view.Total = r.ReadInt64();
  return view;
}

TSkillLevelUpView ReadSkillLevelUpAns(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  TSkillLevelUpView view;
  view.RC = uint16_t(r.ReadInt32());
  view.SkillType = r.ReadInt32();
  view.NewSkillType = r.ReadInt32();
  view.Success = r.ReadInt32() != 0;
  return view;
}

std::pair<std::vector<TNpcItemLine>, std::vector<TNpcItemLine>> ReadNpcItemExchange(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  std::vector<TNpcItemLine> given, received;
  // Three lines per side are always present, whatever the real counts.
  for (int i = 0; i < 3; ++i) given.push_back(ReadLine(r));
  for (int i = 0; i < 3; ++i) received.push_back(ReadLine(r));
  // The real counts follow as two bytes, and resize cuts each side to them. A count of 1 keeps the
  // first line; a count above 3 adds zero lines.
  given.resize(r.ReadByte());
  received.resize(r.ReadByte());
  return {given, received};
}

}  // namespace client
