// The community service, its handlers driven in one process: entry with its answer, the arrival
// and departure notices under "InOutNotify", the friend search and the echo.
#include <gtest/gtest.h>

#include "services/game/world_players.h"

namespace {

using namespace client;

using CommunityService = WorldPlayers;

// The system lines with this client text number among frames.
std::vector<TChatLine> SystemLines(const std::vector<TFrame>& frames, int32_t formatNum) {
  std::vector<TChatLine> lines;
  for (const TFrame& f : frames) {
    if (f.ID != idTMsgGameChatNtf) continue;
    TChatLine line = ReadChatNtf(f);
    if (line.FormatNum == formatNum) lines.push_back(line);
  }
  return lines;
}

TEST_F(CommunityService, WithInOutNotifyOthersAreToldOfArrivalAndDeparture) {
  Settings["InOutNotify"] = "1";
  auto a = InTown("alice");
  a->EnterComm();
  auto b = InTown("bob");
  TFrame joined = b->EnterComm();
  TPacketReader answer = BodyReader(joined);
  EXPECT_EQ(answer.ReadInt32(), 1);
  EXPECT_EQ(answer.ReadWord(), 0) << "no friends";

  std::vector<TChatLine> arrival = SystemLines(Sync(*a), 710);
  ASSERT_EQ(arrival.size(), 1u) << "to the world connections";
  EXPECT_EQ(arrival[0].SpeakerID, -1);
  EXPECT_EQ(arrival[0].Color, 2);
  EXPECT_EQ(arrival[0].Args, std::vector<std::string>{"bob"});
  EXPECT_TRUE(SystemLines(Sync(*b), 710).empty()) << "not to the arriving character's own";

  b->Comm->Close();
  auto departure = a->Comm->ReceiveUntil(idTMsgGameChatNtf);
  ASSERT_TRUE(departure);
  TChatLine line = ReadChatNtf(*departure);
  EXPECT_EQ(line.FormatNum, 711);
  EXPECT_EQ(line.Color, 2);
  EXPECT_EQ(line.Args, std::vector<std::string>{"bob"});
}

TEST_F(CommunityService, WithoutInOutNotifyNothingIsToldAndSearchAndEchoAnswer) {
  auto a = InTown("alice");
  a->EnterComm();
  auto b = InTown("bob");
  b->EnterComm();
  b->Comm->Close();
  EXPECT_TRUE(SystemLines(Sync(*a), 710).empty());
  EXPECT_TRUE(SyncComm(*a).empty()) << "no departure line";

  // A search for an existing character answers nothing; for an unknown one 10045.
  a->Comm->Send(TMsgCommFriendProposeReq(b->CharaID()));
  EXPECT_TRUE(SyncComm(*a).empty());
  a->Comm->Send(TMsgCommFriendProposeReq(999999));
  std::vector<TFrame> answers = SyncComm(*a);
  ASSERT_EQ(IDs(answers), std::vector<uint16_t>{30505});
  TPacketReader r = BodyReader(answers[0]);
  EXPECT_EQ(r.ReadInt32(), 10045);
  EXPECT_EQ(r.ReadInt32(), 0);
}

TEST_F(CommunityService, AWrongSessionKeyClosesOnlyThatConnection) {
  Settings["InOutNotify"] = "1";
  auto a = InTown("alice");
  a->EnterComm();
  auto intruder = World().Connect("Comm");
  intruder->Send(TMsgEnterSvrReq(a->CharaID(), a->SessionKey() ^ 0x55));
  EXPECT_TRUE(intruder->WaitClosed());
  // Alice's own community connection still answers, with no departure line about her.
  EXPECT_TRUE(SyncComm(*a).empty());
}

TEST_F(CommunityService, AnEntryNamingAnotherCharacterClosesAConnectionThatHasOne) {
  auto a = InTown("alice");
  auto b = InTown("bob");
  a->EnterComm();
  b->EnterComm();
  a->Comm->Send(TMsgEnterSvrReq(b->CharaID(), b->SessionKey()));
  EXPECT_TRUE(a->Comm->WaitClosed());
  // Bob's community link is still his own connection: his echo comes back to him.
  EXPECT_NO_THROW(SyncComm(*b));
}

}  // namespace
