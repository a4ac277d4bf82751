// Helpers of the NPC tests: a small world (TWorldFixture) with an NPC environment whose clock the
// test drives, NPCs and library functions read from XML snippets, and readers of what the
// character was sent (red chat lines, message IDs).
#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "data/game_data.h"
#include "protocol/message_ids.h"
#include "protocol/messages/world_requests.h"
#include "world/npc/npc.h"
#include "world/npc/npc_env.h"
#include "world/npc/npc_talk.h"
#include "world/world_fixture.h"

class TNpcFixture : public TWorldFixture {
 protected:
  TNpcFixture() : Field(AddField(90, 20, 20)), Chara(AddChara("npc_tester")) {
    Env.Fields = &Fields;
    Env.Library = &Library;
    Env.Random = &Random;
    Env.Clock = [this] { return Now; };
    Env.WorldTime = [this] { return WorldTime; };
    Env.SetWorldTime = [this](uint8_t value) { WorldTime = value; };
    Env.PlayerCount = [] { return 7; };
    Enter(Chara, Field, 5, 5);
  }

  // Reads an NPC from XML; throws as the loader would.
  std::shared_ptr<TNpc> Npc(const std::string& xml) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str())) << xml;
    TGameData data;
    return ReadNpc(document.document_element(), data);
  }
  // An NPC whose initial action is a script with the given body, run once for the character.
  void RunScript(const std::string& body) {
    auto npc = Npc("<npc id='1' shell='1' x='1' y='1' dir='0' init='main'><script name='main'>" + body +
                   "</script></npc>");
    Sent().Clear();
    RunNpcAction(Chara, npc, "main", Now, Env);
  }
  void AddLibrary(const std::string& nameSpace, const std::string& xml) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(xml.c_str()));
    Library.LoadFromNode(nameSpace, document.document_element());
  }

  TRecordingConnection& Sent() { return ConnectionOf(Chara); }
  // The texts of the red chat lines sent (the text is the body's last counted string).
  std::vector<std::string> RedLines() {
    std::vector<std::string> lines;
    for (const auto& packet : Sent().Sent) {
      if (packet->ID() != idTMsgGameChatNtf) continue;
      TFrame frame{packet->ID(), std::vector<uint8_t>(packet->Frame().begin() + TKelPacket::kHeaderSize,
                                                      packet->Frame().end())};
      lines.push_back(client::ReadChatNtf(frame).Text);
    }
    return lines;
  }
  std::string Var(const std::string& name) {
    const TScriptValue* value = Chara.Variables.GetValue(name);
    return value ? value->StrValue() : "<none>";
  }

  TField& Field;
  TChara& Chara;
  TNpcScoreLibrary Library;
  TNpcEnv Env;
  uint32_t Now = 100000;
  uint8_t WorldTime = 1;
};
