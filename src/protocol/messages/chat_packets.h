// 31075 TMsgGameChatNtf: one chat line, spoken by a character or (without speaker) a system line.
// Built from plain values, immutable afterwards. Also a client's chat request, read by the
// services and written by our client.
#pragma once

#include <string>
#include <vector>

#include "protocol/kel_packet.h"

class TPacketReader;

// Who says a chat line: a character, or nobody (ID -1, no name) for a system line.
struct TChatSpeaker {
  int32_t ID = -1;
  std::string Name;
};

enum class TChatTextColor : int32_t { ctcBlack, ctcRed, ctcBlue, ctcYellow, ctcPurple };

class TMsgGameChatNtf : public TKelPacket {
 public:
  TMsgGameChatNtf(const TChatSpeaker& speaker, TChatTextColor color, int32_t emotIcon, int32_t formatNum,
                  const std::vector<std::string>& formatArgs, const std::string& text);
  // A free text line.
  TMsgGameChatNtf(const std::string& text, TChatTextColor color, const TChatSpeaker& speaker = {})
      : TMsgGameChatNtf(speaker, color, 0, 0, {}, text) {}
};

// What a client's chat request says: its emotion icon, format arguments and text.
struct TChatRequest {
  int32_t EmotIcon = 0;
  std::vector<std::string> Args;
  std::string Text;
  bool operator==(const TChatRequest&) const = default;
};
TChatRequest ReadChatRequest(TPacketReader& reader);
void WriteChatRequest(TKelPacket& packet, const TChatRequest& rec);
