// The community service's messages, whole frames against buffers written from their layouts.
#include "protocol/messages/community_packets.h"

#include <chrono>
#include <ctime>

#include "world/chara/wire_records.h"
#include "world/messages/packet_fixture.h"

namespace {

class CommunityPackets : public TPacketFixture {};

// The same clock the message reads: std::time may run on a coarser clock that lags behind it.
std::time_t Now() { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); }

// The 16-byte local time record at the end of a frame, checked against the clock around the
// build; its bytes are appended to the expectation.
void TakeLocalTime(const IKelPacket& packet, std::time_t before, std::time_t after, TExpectedBytes& e) {
  auto f = packet->Frame();
  ASSERT_GE(f.size(), 16u);
  const uint8_t* t = f.data() + f.size() - 16;
  auto word = [&](int i) { return int(t[2 * i] | t[2 * i + 1] << 8); };
  std::tm local{};
  local.tm_year = word(0) - 1900;
  local.tm_mon = word(1) - 1;
  local.tm_mday = word(3);
  local.tm_hour = word(4);
  local.tm_min = word(5);
  local.tm_sec = word(6);
  local.tm_isdst = -1;
  std::time_t sent = std::mktime(&local);
  EXPECT_GE(sent, before);
  EXPECT_LE(sent, after);
  EXPECT_EQ(word(2), local.tm_wday) << "day of the week, 0 = Sunday";
  EXPECT_LT(word(7), 1000);
  for (int i = 0; i < 8; ++i) e.U16(uint16_t(word(i)));
}

TEST_F(CommunityPackets, EntryAnswerListsFriendsThenTheFixedBlockTheCardAndTheTime) {
  TChara& aoi = AddChara("葵");
  aoi.TelNumber = 7001;
  aoi.SetCommLogin(true);
  TChara& ren = AddChara("蓮");
  ren.TelNumber = 7002;

  std::time_t before = Now();
  auto answer = MakePacket<TMsgTransJoinCmsAns>(BriefInfoOf(Kiri), std::vector<TFriendInfo>{FriendInfoOf(aoi), FriendInfoOf(ren)});
  std::time_t after = Now();

  TExpectedBytes e;
  e.I32(1).U16(2);
  e.I32(aoi.ID).I32(7001).Text(u"葵", 66).Fill(0xCC, 2).I32(1);
  e.I32(ren.ID).I32(7002).Text(u"蓮", 66).Fill(0xCC, 2).I32(0);
  e.U16(0).U16(0).U16(0).I32(20).I32(20).I32(20).Fill(0, 16).U16(0).U16(0).I32(0).I32(-1);
  e.U8(99).Fill(0xCC, 3).I32(0).I32(0).I32(-1).I32(-1).Fill(0, 68).Fill(0, 16);
  e.I32(Kiri.ID).Text(u"霧島", 66).Fill(0xCC, 2).I32(51234);
  TakeLocalTime(answer, before, after, e);
  ExpectFrames({{"entry answer", answer, 30212, e}});

  // Without friends the list is only its count.
  auto alone = MakePacket<TMsgTransJoinCmsAns>(BriefInfoOf(Kiri), std::vector<TFriendInfo>{});
  EXPECT_EQ(alone->BodySize(), e.Size() - 2 * 80);
}

TEST_F(CommunityPackets, SearchEchoAndDeletionMatchTheirLayouts) {
  ExpectFrames({
      {"search found", MakePacket<TMsgCommFriendProposeAns>(1, FriendInfoOf(Kiri)), 30505,
       TExpectedBytes().I32(1).I32(Kiri.ID).I32(51234).Text(u"霧島", 66).Fill(0xCC, 2).I32(1)},
      {"search without character", MakePacket<TMsgCommFriendProposeAns>(10045, std::nullopt), 30505,
       TExpectedBytes().I32(10045).I32(0).I32(0).Fill(0, 66).Fill(0xCC, 2).I32(0)},
      {"echo", MakePacket<TMsgCommEchoNtf>(), 30553, TExpectedBytes().I32(0)},
      {"friend deleted", MakePacket<TMsgCommFriendDeleteAns>(1, Kiri.ID), 30511, TExpectedBytes().I32(1).I32(Kiri.ID)},
  });
}

}  // namespace
