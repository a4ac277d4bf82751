// The notices that put text on the player's screen from any part of the game: the error box
// (20002), the titled alert box (20004), the message window (31076) and the announcement banner
// (31105). The chat line (31075) is in chat_packets.h. Built under the global lock (or by a
// single handler), immutable afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/kel_packet.h"
#include "protocol/message_ids.h"

// Arguments of a client message text: Word count, then each as WStrWithLen.
void WriteFormatArgs(TKelPacket& packet, const std::vector<std::string>& args);

// 20002: an error box showing client text FormatNum with its arguments, or Text as it is when
// FormatNum is 0.
class TMsgErrMsgNtf : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgErrMsgNtf;
  TMsgErrMsgNtf(int32_t formatNum, const std::vector<std::string>& formatArgs, const std::string& text);
};

// 20004: an alert box with a title and a text, each a client text with arguments or a literal.
class TMsgAlertMsgNtf : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgAlertMsgNtf;
  TMsgAlertMsgNtf(int32_t titleFormat, const std::vector<std::string>& titleArgs, int32_t textFormat,
                  const std::vector<std::string>& textArgs, const std::string& titleMsg,
                  const std::string& textMsg);
};

// 31076: a message window. Type 1 shows a subject, type 2 none.
class TMsgGameMessageNtf : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgGameMessageNtf;
  explicit TMsgGameMessageNtf(const std::string& content) : TMsgGameMessageNtf(std::string(), content, 2) {}
  TMsgGameMessageNtf(const std::string& subject, const std::string& content)
      : TMsgGameMessageNtf(subject, content, subject.empty() ? 2 : 1) {}
  TMsgGameMessageNtf(const std::string& subject, const std::string& content, int32_t messageType);
};

// 31105: an announcement banner.
class TMsgGameAnnounceNtf : public TKelPacket {
 public:
  static constexpr uint16_t kID = idTMsgGameAnnounceNtf;
  explicit TMsgGameAnnounceNtf(const std::string& text) : TMsgGameAnnounceNtf(0, {}, text) {}
  TMsgGameAnnounceNtf(int32_t formatNum, const std::vector<std::string>& formatArgs, const std::string& text);
};
