/*
 * Encodes the on-screen text notices. The error box, the announcement and the alert each pair a
 * client text number with its arguments through WriteFormatArgs. The alert's layout is the one
 * client::ParseAlertMsg reads back.
 */
#include "protocol/messages/notice_packets.h"

void WriteFormatArgs(TKelPacket& packet, const std::vector<std::string>& args) {
  // Writes a Word count, then each argument as a length-prefixed string. An empty list writes only
  // the count of 0.
  packet.WriteWord(uint16_t(args.size()));
  for (const std::string& arg : args) packet.WriteWStrWithLen(arg);
}

TMsgErrMsgNtf::TMsgErrMsgNtf(int32_t formatNum, const std::vector<std::string>& formatArgs,
                             const std::string& text)
    : TKelPacket(kID) {
  WriteInt32(formatNum);
  WriteFormatArgs(*this, formatArgs);
  WriteWStrWithLen(text);
}

TMsgAlertMsgNtf::TMsgAlertMsgNtf(int32_t titleFormat, const std::vector<std::string>& titleArgs,
                                 int32_t textFormat, const std::vector<std::string>& textArgs,
                                 const std::string& titleMsg, const std::string& textMsg)
    : TKelPacket(kID) {
  WriteInt32(titleFormat);
  WriteFormatArgs(*this, titleArgs);
  WriteInt32(textFormat);
  WriteFormatArgs(*this, textArgs);
  WriteWStrWithLen(titleMsg);
  WriteWStrWithLen(textMsg);
}

TMsgGameMessageNtf::TMsgGameMessageNtf(const std::string& subject, const std::string& content,
                                       int32_t messageType)
    : TKelPacket(kID) {
  WriteInt32(messageType);
  // Four zero fields (Int32, Word, Int32, Word) sit between the type and the two texts.
  WriteInt32(0);
  WriteWord(0);
  WriteInt32(0);
  WriteWord(0);
  WriteWStrWithLen(subject);
  WriteWStrWithLen(content);
}

TMsgGameAnnounceNtf::TMsgGameAnnounceNtf(int32_t formatNum, const std::vector<std::string>& formatArgs,
                                         const std::string& text)
    : TKelPacket(kID) {
  WriteInt32(formatNum);
  WriteFormatArgs(*this, formatArgs);
  WriteWStrWithLen(text);
}
