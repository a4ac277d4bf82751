// 31075 TMsgGameChatNtf: one chat line, spoken by a character or (without speaker) a system line.
// Built under the global lock, immutable afterwards.
#pragma once

#include <string>
#include <vector>

#include "net/kel_packet.h"

class TChara;

enum class TChatTextColor : int32_t { ctcBlack, ctcRed, ctcBlue, ctcYellow, ctcPurple };

class TMsgGameChatNtf : public TKelPacket {
 public:
  TMsgGameChatNtf(const TChara* speaker, TChatTextColor color, int32_t emotIcon, int32_t formatNum,
                  const std::vector<std::string>& formatArgs, const std::string& text);
  // A free text line.
  TMsgGameChatNtf(const std::string& text, TChatTextColor color, const TChara* speaker = nullptr)
      : TMsgGameChatNtf(speaker, color, 0, 0, {}, text) {}
};
