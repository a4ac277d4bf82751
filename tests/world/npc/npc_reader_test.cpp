// NPCs from XML, what their actions send, and the field score files.
#include <gtest/gtest.h>

#include <fstream>

#include "data/data_test_support.h"
#include "places/score/score_loader.h"
#include "support/temp_dir.h"
#include "world/npc/npc_test_support.h"

namespace {

using TNpcReaderTest = TNpcFixture;

// Every case shares this head, whose init names the action "start" as the first one run.
constexpr const char* kHead = "<npc id='7' shell='70' x='3' y='4' dir='2' init='start'>";

TEST_F(TNpcReaderTest, WhatLoadsAndWhatDropsTheNpc) {
  struct TCase {
    const char* Name;
    const char* Body;
    bool Loads;
  };
  const TCase cases[] = {
      {"plain dialog", "<dialog name='start' cutin='0' text='a'><selection next='x' text='b'/></dialog>", true},
      {"set without value", "<dialog name='start' cutin='0' text='a'><selection op='set' varname='v' text='b'/></dialog>", false},
      {"inc without varname", "<dialog name='start' cutin='0' text='a'><selection op='inc' text='b'/></dialog>", false},
      {"unknown op is none", "<dialog name='start' cutin='0' text='a'><selection op='mul' text='b'/></dialog>", true},
      {"unclosed reference", "<message name='start' text='hi ${x'/>", false},
      {"bad script type name", "<script name='start'><getcharinfo type='weight' varname='w'/></script>", false},
      {"missing action name", "<sell/>", false},
      {"bus without school", "<bus name='b' idDestField='1' xDest='1' yDest='1'/>", false},
      {"unknown elements are ignored", "<dance name='d'/><buy name='b'><coitem type='1' price='5'/><other/></buy>", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Loads) EXPECT_NO_THROW(Npc(std::string(kHead) + c.Body + "</npc>"));
    else EXPECT_ANY_THROW(Npc(std::string(kHead) + c.Body + "</npc>"));
  }
  // IDs follow each action's position in the element list, counting from 1: the later "m" would be
  // 3, but lookup by name finds the first.
  auto npc = Npc(std::string(kHead) +
                 "<message name='m' text='first'/><script name='s'/><message name='m' text='second'/><sell name='x'/></npc>");
  EXPECT_EQ(npc->Actions.size(), 4u);
  EXPECT_EQ(npc->ActionByName("m")->ID, 1) << "the first of two names is used";
  EXPECT_EQ(npc->ActionByName("s")->ID, 0) << "a script keeps ID 0";
  EXPECT_EQ(npc->ActionByName("x")->ID, 4);
}

// Only type 100 is sold. Type 101 shares base 100, so it is not a first level. Type 200 has
// SkillType 1. Type 999 has no row at all.
TEST_F(TNpcReaderTest, SkillShopSellsOnlyFirstLevelsOfActiveSkills) {
  pugi::xml_document document;
  document.load_string("<npc id='1' shell='1' x='1' y='1' dir='0' init='s'><buyskill name='s'>"
                       "<skill type='100' price='5'/><skill type='101' price='5'/><skill type='200' price='5'/>"
                       "<skill type='999' price='5'/></buyskill></npc>");
  TGameData data;
  for (auto [type, base, skillType] : {std::tuple{100, 100, 0}, {101, 100, 0}, {200, 200, 1}}) {
    auto row = std::make_unique<TSkillDesc2Data>();
    row->ItemType = type;
    row->BaseID = base;
    row->SkillType = skillType;
    data.SkillLevels.Add(std::move(row));
  }
  auto npc = ReadNpc(document.document_element(), data);
  auto* shop = dynamic_cast<const TNpcSkill*>(npc->ActionByName("s"));
  ASSERT_EQ(shop->SkillList.size(), 1u);
  EXPECT_EQ(shop->SkillList[0].IdAtk, 100);
}

TEST_F(TNpcReaderTest, TalkRunsTheGraphAndTakesOnlyTheShownDialogsAnswers) {
  Field.NpcList.Add(Npc(std::string(kHead) +
                        "<dialog name='start' cutin='${cut}' text='Hi ${who}'>"
                        "<selection next='second' text='go' op='set' varname='step' value='1'/>"
                        "<selection next='start' text='again' op='inc' varname='count'/></dialog>"
                        "<dialog name='second' cutin='0' text='two'><selection next='done' text='ok' op='set' varname='step' value='2'/></dialog>"
                        "<message name='done' text='bye'/></npc>"));
  // The first talk stops at the undefined ${cut}, and the error line names the variable.
  NpcTalk(Chara, 7, Env);
  EXPECT_EQ(RedLines(), std::vector<std::string>{"NpcScriptError: 未定義の変数です. (cut)"});
  Chara.Variables.Add("cut", std::string("2"));
  Chara.Variables.Add("who", std::string("Aoi"));
  Sent().Clear();
  NpcTalk(Chara, 7, Env);
  ASSERT_EQ(Sent().IDs(), std::vector<uint16_t>{idTMsgGameNpcDialogExResponseNtf});

  // The second dialog (ID 2) was never shown: its answer is refused after the event notice.
  Sent().Clear();
  // An answer for dialog 2 still sends the event notice but changes no variable.
  NpcDialogAnswer(Chara, 2, 1, Env);
  EXPECT_EQ(Sent().IDs(), std::vector<uint16_t>{idTMsgGameNpcDialogEventNtf});
  EXPECT_EQ(Var("step"), "<none>");
  // 0 and numbers past the selections pick nothing; 101 picks the first.
  for (int32_t none : {0, 3, 100}) NpcDialogAnswer(Chara, 1, none, Env);
  EXPECT_EQ(Var("step"), "<none>");
  Sent().Clear();
  // Answers 1 and 101 both pick the first selection. It sets step to 1 and shows dialog "second",
  // so the event notice comes with the next dialog.
  NpcDialogAnswer(Chara, 1, 101, Env);
  EXPECT_EQ(Var("step"), "1");
  EXPECT_EQ(Sent().IDs(), (std::vector<uint16_t>{idTMsgGameNpcDialogEventNtf, idTMsgGameNpcDialogExResponseNtf}));
  NpcDialogAnswer(Chara, 1, 1, Env);  // the first dialog is no longer the one shown
  EXPECT_EQ(Var("step"), "1");
  Sent().Clear();
  // The selection of dialog 2 sets step to 2 and leads to the message action "done".
  NpcDialogAnswer(Chara, 2, 1, Env);
  EXPECT_EQ(Var("step"), "2");
  EXPECT_EQ(Sent().IDs(), (std::vector<uint16_t>{idTMsgGameNpcDialogEventNtf, idTMsgGameMessageNtf}));

  // Rebuilding the field's NPCs leaves the character's links expired, never dangling.
  NpcTalk(Chara, 7, Env);
  // Clearing the list destroys the NPCs, so the later answer and talk for ID 7 send nothing.
  Field.NpcList.Clear();
  Sent().Clear();
  NpcDialogAnswer(Chara, 1, 1, Env);
  EXPECT_TRUE(Sent().Sent.empty());
  NpcTalk(Chara, 7, Env);
  EXPECT_TRUE(Sent().Sent.empty());
}

TEST_F(TNpcReaderTest, MissingInitialActionAnswersActionEnd) {
  // init names "start", which is not defined here, so the talk ends at once with an action end
  // notice.
  Field.NpcList.Add(Npc(std::string(kHead) + "<message name='other' text='x'/></npc>"));
  NpcTalk(Chara, 7, Env);
  EXPECT_EQ(Sent().IDs(), std::vector<uint16_t>{idTMsgGameNpcActionEndNtf});
}

TEST_F(TNpcReaderTest, ScoreFilesLoadInNameOrderAndDropOnlyWhatIsBad) {
  TTempDir dir;
  auto write = [&](const char* name, const std::string& body) {
    std::ofstream(dir.Path() / name) << "<?xml version='1.0' encoding='UTF-8'?><score>" << body << "</score>";
  };
  // Sharing these attributes lets each object's fields be checked the same way; x 1.5 must come
  // through as the exact float.
  const std::string common = "subid='1' idCli='2' shell='3' x='1.5' y='2' ";
  write("b.xml", "<warpgate id='1' x='1' y='1' shell='1' idCli='1' dir='0' idDestField='91' xDest='3' yDest='4'/>"
                 "<warpgate id='1' x='2' y='2' shell='1' idCli='1' dir='0' idDestField='91' xDest='3' yDest='4'/>"
                 "<warpgate x='2' y='2' shell='1' idCli='1' dir='0' idDestField='91' xDest='3' yDest='4'><id>5</id></warpgate>"
                 "<locker " + common + "/><hairdresser " + common + "dir='1'/>");
  // a.xml is read first. Its NPC 2 has an unclosed reference and is dropped alone, its product
  // with type 'x' is dropped alone, and the vending machine and episode gate still load.
  write("a.xml", "<npc id='1' shell='1' x='1' y='1' dir='0' init='m'><message name='m' text='a'/></npc>"
                 "<npc id='2' shell='1' x='1' y='1' dir='0' init='m'><message name='m' text='${'/></npc>"
                 "<vmachine " + common + "dir='0' totalAmount='10' price='50'><product type='1' amount='2' secret='0'/>"
                 "<product type='x' amount='2' secret='0'/></vmachine>"
                 "<episodegate " + common + "dir='0'><e id='41' grade='1'/></episodegate>");
  write("c.xml", "<npc id='3' shell='1' x='1' y='1' dir='0' init='m'><message name='m' text='c'/></npc>");
  // Only .xml files are read, so NPC 9 never appears.
  write("skip.txt", "<npc id='9' shell='1' x='1' y='1' dir='0' init='m'/>");
  TGameData data;
  TCapturedRun run = CaptureRun([&] { LoadScore(Field, dir.Path(), data); });

  ASSERT_EQ(Field.NpcList.Count(), 2u);
  EXPECT_EQ(Field.NpcList[0]->ID, 1);
  EXPECT_EQ(Field.NpcList[1]->ID, 3) << "c.xml still loads after b.xml was abandoned";
  EXPECT_EQ(Field.NpcList[0]->Field(), &Field);
  EXPECT_EQ(Field.WarpGateList.size(), 2u) << "the duplicate is dropped; an id child element counts";
  ASSERT_EQ(Field.FieldObjectList.Count(), 2u) << "the vending machine and the gate; the locker ends b.xml";
  auto& machine = dynamic_cast<TVMachine&>(Field.FieldObjectList[0]);
  EXPECT_EQ(machine.ProductList.size(), 1u);
  EXPECT_EQ(machine.X, 1.5f);
  EXPECT_EQ(Field.FieldObjectList[1].ObjectType, 2);
  // The failing file is reported by its full path followed by this suffix, and exactly one line
  // carries the suffix.
  std::string fileLine = (dir.Path() / "").string() + "b.xml" + "の読み込みに失敗";
  EXPECT_EQ(std::count_if(run.ErrorLines.begin(), run.ErrorLines.end(),
                          [&](const std::string& line) { return line.find("の読み込みに失敗") != std::string::npos; }),
            1);
  EXPECT_TRUE(std::any_of(run.ErrorLines.begin(), run.ErrorLines.end(),
                          [&](const std::string& line) { return line.starts_with(fileLine); }))
      << ::testing::PrintToString(run.ErrorLines);
}

}  // namespace
