/*
 * Encodes the chat notice and reads or writes a client's chat request, which uses the same field
 * order as the notice body. In the request, only the emotion icon, the format arguments and the
 * text carry data. The reader skips the speaker ID, color, name and format number, and the writer
 * fills them with zeros and an empty name.
 */
#include "protocol/messages/chat_packets.h"

#include "protocol/message_ids.h"
#include "protocol/packet_reader.h"

TMsgGameChatNtf::TMsgGameChatNtf(const TChatSpeaker& speaker, TChatTextColor color, int32_t emotIcon,
                                 int32_t formatNum, const std::vector<std::string>& formatArgs,
                                 const std::string& text)
    : TKelPacket(idTMsgGameChatNtf) {
  WriteInt32(speaker.ID);
  WriteInt32(int32_t(color));
  WriteInt32(emotIcon);
  WriteWStr(speaker.Name, 26);
  WriteInt32(formatNum);
  // Format arguments go out as a 16-bit count followed by length-prefixed strings, then the line's
  // text the same way.
  WriteWord(uint16_t(formatArgs.size()));
  for (const std::string& arg : formatArgs) WriteWStrWithLen(arg);
  WriteWStrWithLen(text);
}

TChatRequest ReadChatRequest(TPacketReader& reader) {
  TChatRequest request;
  reader.ReadInt32();
  reader.ReadInt32();
  request.EmotIcon = reader.ReadInt32();
  reader.ReadWStr(26);
  reader.ReadInt32();
  uint16_t argCount = reader.ReadWord();
  for (uint16_t i = 0; i < argCount; ++i) request.Args.push_back(reader.ReadWStrWithLen());
  request.Text = reader.ReadWStrWithLen();
  return request;
}

void WriteChatRequest(TKelPacket& packet, const TChatRequest& rec) {
  packet.WriteInt32(0);
  packet.WriteInt32(0);
  packet.WriteInt32(rec.EmotIcon);
  packet.WriteWStr("", 26);
  packet.WriteInt32(0);
  packet.WriteWord(uint16_t(rec.Args.size()));
  for (const std::string& arg : rec.Args) packet.WriteWStrWithLen(arg);
  packet.WriteWStrWithLen(rec.Text);
}
