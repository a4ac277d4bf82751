// The school service, its handlers driven in one process: players of our client enter the town,
// see each other appear, walk and leave, chat, shout, sit, wear titles and name clubs; the server
// refuses what a client may not decide.
#include <gtest/gtest.h>

#include "protocol/packet_reader.h"
#include "services/game/world_players.h"

namespace {

using namespace client;

// Reads the frame's body after its leading character ID.
TPacketReader After(const TFrame& frame) {
  TPacketReader r = BodyReader(frame);
  r.ReadInt32();
  return r;
}

std::vector<int32_t> CharaIDs(const std::vector<TFrame>& frames) {
  std::vector<int32_t> ids;
  for (const TFrame& f : frames) ids.push_back(ReadLeadingCharaID(f));
  return ids;
}

using SchoolService = WorldPlayers;

TEST_F(SchoolService, EntryAndFieldLoadingSendTheirMessagesInOrder) {
  auto a = Joined("alice");
  std::vector<TFrame> entry = a->EnterSchool();
  EXPECT_EQ(IDs(entry), (std::vector<uint16_t>{20006, 20005, 31135, 21010, 31058, 31154, 31139, 31066}));

  TPacketReader worldTime = BodyReader(entry[1]);
  EXPECT_EQ(worldTime.ReadByte(), 3) << "season on entry";
  worldTime.ReadSeek(3);
  EXPECT_EQ(worldTime.ReadInt32(), 45000);
  EXPECT_EQ(BodyReader(entry[6]).ReadInt32(), 1) << "title answer RC";
  TPacketReader loading = BodyReader(entry[7]);
  EXPECT_EQ(loading.ReadInt32(), 1) << "a normal field";
  EXPECT_EQ(loading.ReadInt32(), kTownID);
  EXPECT_EQ(loading.ReadMapPoint(), kStart);

  std::vector<TFrame> loaded = a->LoadField();
  std::vector<uint16_t> ids = IDs(loaded);
  // The landmarks of the sequence, in this order (fixed objects and gates come between).
  std::vector<uint16_t> landmarks{21092, 31062, 21003, 31075, 31188};
  auto at = ids.begin();
  for (uint16_t id : landmarks) {
    at = std::find(at, ids.end(), id);
    ASSERT_NE(at, ids.end()) << "missing or out of order: " << id;
  }
  EXPECT_EQ(BodyReader(OfID(loaded, 21092)[0]).ReadInt32(), 1) << "the character's school";
  EXPECT_EQ(OfID(loaded, 31062)[0].Body, std::vector<uint8_t>(4, 0xCC)) << "no field ID in a normal field";
  TChatLine entered = ReadChatNtf(OfID(loaded, 31075).back());  // after the greeting of system.onlogin
  EXPECT_EQ(entered.FormatNum, 4001);
  EXPECT_EQ(entered.Color, 1);
  ASSERT_EQ(entered.Args.size(), 1u);
  EXPECT_FALSE(entered.Args[0].empty()) << "the field's name";
}

TEST_F(SchoolService, OthersAppearWalkAndDisappearWithTheirArea) {
  auto a = InTown("alice");
  auto b = InTown("bob");
  std::vector<TFrame> seen = Sync(*a);
  ASSERT_EQ(CharaIDs(OfID(seen, idTMsgGameOtherCharInfoNtf)), std::vector<int32_t>{b->CharaID()});
  // Bob has finished loading: he appears standing (state 2).
  TPacketReader info = After(OfID(seen, idTMsgGameOtherCharInfoNtf)[0]);
  info.ReadSeek(356);
  EXPECT_EQ(info.ReadMapPoint(), kStart);
  EXPECT_EQ(info.ReadInt32(), 2);

  // Bob walks west in steps of eight cells: Alice sees the steps until he leaves her 5 x 5
  // blocks, then one out-of-range disappearance.
  std::vector<TFrame> walked;
  for (uint16_t x = kStart.X; x > 84; x -= 8) {
    b->School->Send(TMsgGameMoveExReq({x, kStart.Y}, -1, 0));
    Sync(*b);
    for (TFrame& f : Sync(*a)) walked.push_back(std::move(f));
  }
  b->School->Send(TMsgGameMoveExReq({84, kStart.Y}, -1, 0));
  Sync(*b);
  for (TFrame& f : Sync(*a)) walked.push_back(std::move(f));
  std::vector<TFrame> steps = OfID(walked, idTMsgGameMoveExNtf);
  ASSERT_FALSE(steps.empty());
  TPacketReader step = After(steps[0]);
  EXPECT_EQ(step.ReadMapPoint(), kStart);
  EXPECT_EQ(int8_t(step.ReadByte()), -1);
  std::vector<TFrame> gone = OfID(walked, idTMsgGameOtherCharDisappearNtf);
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(ReadLeadingCharaID(gone[0]), b->CharaID());
  EXPECT_EQ(After(gone[0]).ReadInt32(), 3) << "out of range";

  // Back in range he appears again; when his connection ends he disappears for good.
  b->School->Send(TMsgGameMoveExReq({92, kStart.Y}, 1, 0));
  for (uint16_t x = 100; x <= kStart.X; x += 8) b->School->Send(TMsgGameMoveExReq({x, kStart.Y}, 1, 0));
  Sync(*b);
  EXPECT_EQ(CharaIDs(OfID(Sync(*a), idTMsgGameOtherCharInfoNtf)), std::vector<int32_t>{b->CharaID()});
  b->School->Close();
  auto left = a->School->ReceiveUntil(idTMsgGameOtherCharDisappearNtf);
  ASSERT_TRUE(left);
  EXPECT_EQ(ReadLeadingCharaID(*left), b->CharaID());
  EXPECT_EQ(After(*left).ReadInt32(), 1);
}

TEST_F(SchoolService, PositionsAClientMayNotTakeAreIgnored) {
  auto a = InTown("alice");
  auto b = InTown("bob");
  Sync(*a);
  // (122..126, 150..153) is a wall of the town; Bob first walks next to it.
  b->School->Send(TMsgGameMoveExReq({124, 158}, 0, -1));
  Sync(*b);
  ASSERT_EQ(OfID(Sync(*a), idTMsgGameMoveExNtf).size(), 1u);

  struct TCase {
    const char* What;
    TMapPoint From;
    int8_t DX, DY;
    bool BadCell;  // also tried as a place to sit
  } cases[] = {
      {"a blocked cell", {124, 152}, 0, 1, true},
      {"farther than a walk", {124, 140}, 0, 1, true},
      {"far outside the map", {60000, 158}, 0, 1, true},
      {"a step of two cells", {124, 158}, 2, 0, false},
  };
  for (const TCase& c : cases) {
    b->School->Send(TMsgGameMoveExReq(c.From, c.DX, c.DY));
    if (c.BadCell) b->School->Send(TMsgGameCharSitReq(c.From, false));
    Sync(*b);
    std::vector<TFrame> seen = Sync(*a);
    EXPECT_TRUE(OfID(seen, idTMsgGameMoveExNtf).empty()) << c.What;
    EXPECT_TRUE(OfID(seen, idTMsgGameCharSitResultNtf).empty()) << c.What;
  }
  // The server still holds Bob at (124, 158): a step from there is taken, and sitting there too.
  b->School->Send(TMsgGameMoveExReq({124, 158}, 0, 1));
  b->School->Send(TMsgGameCharSitReq({124, 158}, false));
  Sync(*b);
  std::vector<TFrame> seen = Sync(*a);
  ASSERT_EQ(OfID(seen, idTMsgGameMoveExNtf).size(), 1u);
  ASSERT_EQ(OfID(seen, idTMsgGameCharSitResultNtf).size(), 1u);
  TPacketReader sat = BodyReader(OfID(seen, idTMsgGameCharSitResultNtf)[0]);
  sat.ReadSeek(8);
  EXPECT_EQ(sat.ReadMapPoint(), (TMapPoint{124, 158}));
}

TEST_F(SchoolService, ARefusedPositionPutsTheClientBackOnTheServersCellTwiceASecondAtMost) {
  DriveClock();
  auto a = InTown("alice");
  auto b = InTown("bob");
  const TMapPoint held{124, 158};
  b->School->Send(TMsgGameMoveExReq(held, 0, -1));
  Sync(*b);
  Sync(*a);
  // (124, 152) lies in the town's wall; (124, 140) is farther than a walk from where Bob is.
  for (TMapPoint refused : {TMapPoint{124, 152}, TMapPoint{124, 140}}) {
    for (const TPositionReport& report : PositionReportsOf(refused)) {
      NowMs += 500;
      b->School->Send(*report.Packet);
      std::vector<TFrame> corrections = OfID(Sync(*b), idTMsgGamePosCorrectNtf);
      ASSERT_EQ(corrections.size(), 1u) << report.What << " to " << refused.Y;
      EXPECT_EQ(corrections[0].Body, PosCorrectionBody(b->CharaID(), held)) << report.What;
      EXPECT_TRUE(OfID(Sync(*a), idTMsgGamePosCorrectNtf).empty()) << "only the sender is corrected";
    }
  }

  NowMs += 500;
  b->School->Send(TMsgGameMoveEndReq({124, 152}));
  NowMs += 499;
  b->School->Send(TMsgGameMoveEndReq({124, 152}));
  EXPECT_EQ(OfID(Sync(*b), idTMsgGamePosCorrectNtf).size(), 1u) << "a second refusal within 500 ms";
  NowMs += 1;
  b->School->Send(TMsgGameMoveEndReq({124, 152}));
  EXPECT_EQ(OfID(Sync(*b), idTMsgGamePosCorrectNtf).size(), 1u) << "500 ms after the last correction";

  // Back on the server's cell, Bob walks on and Alice sees it.
  b->School->Send(TMsgGameMoveExReq(held, 0, 1));
  EXPECT_TRUE(OfID(Sync(*b), idTMsgGamePosCorrectNtf).empty());
  EXPECT_EQ(OfID(Sync(*a), idTMsgGameMoveExNtf).size(), 1u);
}

TEST_F(SchoolService, ChatReachesTheAreaAndAShoutTheWorldButNeverTheSpeaker) {
  auto a = InTown("alice");
  auto b = InTown("bob");
  auto far = InTown("carol");
  far->School->Send(TMsgGameChatReq("/goto 90 60 165"));
  far->AwaitFieldLoading();
  far->LoadField();
  Sync(*a);

  b->School->Send(TMsgGameChatReq("こんにちは", 3));
  EXPECT_TRUE(OfID(Sync(*b), idTMsgGameChatNtf).empty()) << "the speaker gets nothing back";
  std::vector<TFrame> heard = OfID(Sync(*a), idTMsgGameChatNtf);
  ASSERT_EQ(heard.size(), 1u);
  TChatLine line = ReadChatNtf(heard[0]);
  EXPECT_EQ(line.SpeakerID, b->CharaID());
  EXPECT_EQ(line.SpeakerName, "bob");
  EXPECT_EQ(line.Color, 0);
  EXPECT_EQ(line.EmotIcon, 3);
  EXPECT_EQ(line.Text, "こんにちは");
  EXPECT_TRUE(OfID(Sync(*far), idTMsgGameChatNtf).empty()) << "outside the area";

  b->School->Send(TMsgGameChatReq("/shout"));
  std::vector<TFrame> reply = OfID(Sync(*b), idTMsgGameChatNtf);
  ASSERT_EQ(reply.size(), 1u);
  EXPECT_EQ(ReadChatNtf(reply[0]).Text, "シャウト: 有効");
  b->School->Send(TMsgGameChatReq("みんな"));
  EXPECT_TRUE(OfID(Sync(*b), idTMsgGameChatNtf).empty());
  for (auto* listener : {a.get(), far.get()}) {
    std::vector<TFrame> got = OfID(Sync(*listener), idTMsgGameChatNtf);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(ReadChatNtf(got[0]).Text, "みんな");
  }
}

TEST_F(SchoolService, SitAndStandAreToldOnlyOnChange) {
  auto a = InTown("alice");
  auto b = InTown("bob");
  Sync(*a);
  struct TStep {
    const char* What;
    bool Sit, Second;
    uint16_t ExpectedAtAlice;  // 0: nothing
  } steps[] = {
      {"sit", true, false, idTMsgGameCharSitResultNtf},
      {"sit again", true, false, 0},
      {"the other posture", true, true, idTMsgGameCharSitResultNtf},
      {"stand", false, false, idTMsgGameCharStandNtf},
      {"stand again", false, false, 0},
  };
  for (const TStep& s : steps) {
    if (s.Sit) b->School->Send(TMsgGameCharSitReq(kStart, s.Second));
    else b->School->Send(TMsgGameCharStandReq());
    Sync(*b);
    std::vector<uint16_t> ids = IDs(Sync(*a));
    std::erase_if(ids, [](uint16_t id) { return id != idTMsgGameCharSitResultNtf && id != idTMsgGameCharStandNtf; });
    EXPECT_EQ(ids, s.ExpectedAtAlice ? std::vector<uint16_t>{s.ExpectedAtAlice} : std::vector<uint16_t>{}) << s.What;
  }
}

TEST_F(SchoolService, TitlesClubNamesAndMotions) {
  auto a = InTown("alice");
  auto b = InTown("bob");
  Sync(*a);

  b->School->Send(TMsgGameEquipTitleReq(7));
  b->School->Send(TMsgGameStripTitleReq());
  Sync(*b);
  std::vector<TFrame> seen = Sync(*a);
  ASSERT_EQ(OfID(seen, idTMsgGameEquipTitleAns).size(), 1u);
  std::vector<TFrame> stripped = OfID(seen, idTMsgGameStripTitleAns);
  ASSERT_EQ(stripped.size(), 1u);
  TPacketReader strip = BodyReader(stripped[0]);
  EXPECT_EQ(strip.ReadInt32(), 1);
  EXPECT_EQ(strip.ReadInt32(), b->CharaID());
  EXPECT_EQ(strip.ReadInt32(), 7) << "the strip notice carries the old title";

  b->School->Send(TMsgGameGuildChangeNameReq("十二文字の同好会名前です", true));  // 12 characters
  Sync(*b);
  EXPECT_EQ(OfID(Sync(*a), idTMsgGameGuildChangeNameNtf).size(), 1u);
  b->School->Send(TMsgGameGuildChangeNameReq("十三文字の同好会名前ですよ", true));  // 13 characters
  std::vector<TFrame> refused = OfID(Sync(*b), idTMsgGameChatNtf);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(ReadChatNtf(refused[0]).Text, "同好会の名称として使える文字数は12文字までです.");
  EXPECT_EQ(ReadChatNtf(refused[0]).Color, 1);
  EXPECT_TRUE(OfID(Sync(*a), idTMsgGameGuildChangeNameNtf).empty());

  // A motion naming Alice as the actor is relayed as Bob's own.
  b->School->Send(TMsgGameBDataToAOIReq(a->CharaID(), 4, 9));
  Sync(*b);
  std::vector<TFrame> motions = OfID(Sync(*a), 31187);
  ASSERT_EQ(motions.size(), 1u);
  TPacketReader motion = BodyReader(motions[0]);
  motion.ReadInt32();
  EXPECT_EQ(motion.ReadInt32(), b->CharaID());
  motion.ReadInt32();
  EXPECT_EQ(motion.ReadInt32(), 4);
  EXPECT_EQ(motion.ReadInt32(), 9);
}

TEST_F(SchoolService, AWrongSessionKeyClosesOnlyThatConnection) {
  auto a = InTown("alice");
  auto b = InTown("bob");
  Sync(*a);

  auto intruder = World().Connect("School");
  intruder->Send(TMsgEnterSvrReq(a->CharaID(), a->SessionKey() + 1));
  EXPECT_TRUE(intruder->WaitClosed());

  // Alice is still in the world on her own connection: Bob's words reach her, and nobody saw
  // her leave.
  b->School->Send(TMsgGameChatReq("まだいる?"));
  Sync(*b);
  std::vector<TFrame> seen = Sync(*a);
  EXPECT_EQ(OfID(seen, idTMsgGameChatNtf).size(), 1u);
  EXPECT_TRUE(OfID(Sync(*b), idTMsgGameOtherCharDisappearNtf).empty());
}

TEST_F(SchoolService, AnEntryNamingAnotherCharacterClosesAConnectionThatHasOne) {
  auto a = InTown("alice");
  auto b = InTown("bob");
  auto c = InTown("carol");
  Sync(*c);

  // Alice's owner also knows Bob's key; her connection may not switch to him.
  a->School->Send(TMsgEnterSvrReq(b->CharaID(), b->SessionKey()));
  EXPECT_TRUE(a->School->WaitClosed());

  // Alice leaves the world with her connection; Bob stays on his own.
  std::vector<TFrame> gone;
  for (int attempt = 0; attempt < 50 && gone.empty(); ++attempt)
    gone = OfID(Sync(*c), idTMsgGameOtherCharDisappearNtf);
  ASSERT_EQ(CharaIDs(gone), std::vector<int32_t>{a->CharaID()});
  c->School->Send(TMsgGameChatReq("ボブ?"));
  Sync(*c);
  EXPECT_EQ(OfID(Sync(*b), idTMsgGameChatNtf).size(), 1u);
}

}  // namespace
