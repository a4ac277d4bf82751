// The school session's chat handler: a line to the area or, for a shouting speaker, to the whole
// world; a line beginning with "/" is a command.
#include <string>
#include <vector>

#include "commands/command_list.h"
#include "places/game_world.h"
#include "protocol/messages/chat_packets.h"
#include "services/game/school_session.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/world_broadcast.h"

void TSchoolSession::MsgGameChatReq() {
  TChara& chara = Chara();
  auto [emotIcon, args, text] = ReadChatRequest(FRecvBuf);

  if (text.empty()) return;
  if (text[0] == '/') {
    Deps().Commands.DispatchCommand(*this, std::string_view(text).substr(1));
    return;
  }
  TChatTextColor color = chara.AuthType() == TAuthType::atGM ? TChatTextColor::ctcPurple : TChatTextColor::ctcBlack;
  auto line = MakePacket<TMsgGameChatNtf>(SpeakerOf(chara), color, emotIcon, 0, args, text);
  // The speaker never receives its own line back.
  if (!chara.Shout) {
    chara.SendPacketToArea(line, &chara);
  } else if (IWorldBroadcast* world = World().Broadcast()) {
    world->ToWorld(line, chara.Context());
  }
}
