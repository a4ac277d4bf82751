// Throwing a player out while it is in the world, by a second login of its account (30108) and
// by the admin service (10051): the character leaves the world and the community service at
// once, with the notices of a disconnect, and a new login succeeds straight after.
#include <gtest/gtest.h>

#include <mutex>

#include "places/game_world.h"
#include "protocol/messages/admin_messages.h"
#include "services/game/world_players.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"

namespace {

using namespace client;
using namespace admin_layout;

constexpr const char* kAdminPassword = "kanri-9Qe";

// Alice stands in town and is on the community service; Bob, beside her, watches.
class KickOut : public WorldPlayers {
 protected:
  void SetUp() override {
    Settings["InOutNotify"] = "1";
    Settings["AuthPassword"] = kAdminPassword;
    Alice = InTown("alice");
    Alice->EnterComm();
    Bob = InTown("bob");
    Bob->EnterComm();
    Sync(*Bob);
    SyncComm(*Bob);
  }

  TChara& AliceChara() { return *World().World().Charas().TryGetByCharaID(Alice->CharaID()); }

  // Alice is out of the world and the community service, her connections are closed, and Bob
  // was told of both, as when her connections end.
  void ExpectAliceLeftAsOnADisconnect() {
    EXPECT_TRUE(Alice->School->WaitClosed());
    EXPECT_TRUE(Alice->Comm->WaitClosed());
    {
      std::lock_guard guard(World().Lock());
      TChara& chara = AliceChara();
      EXPECT_FALSE(chara.CharaLogin());
      EXPECT_FALSE(chara.CommLogin());
      EXPECT_EQ(chara.Context(), nullptr);
      EXPECT_EQ(chara.CommContext(), nullptr);
    }
    std::vector<TFrame> gone = OfID(Sync(*Bob), idTMsgGameOtherCharDisappearNtf);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(ReadLeadingCharaID(gone[0]), Alice->CharaID());
    std::vector<TFrame> lines = OfID(SyncComm(*Bob), idTMsgGameChatNtf);
    ASSERT_EQ(lines.size(), 1u);
    TChatLine departure = ReadChatNtf(lines[0]);
    EXPECT_EQ(departure.FormatNum, 711);
    EXPECT_EQ(departure.Args, std::vector<std::string>{"alice"});
  }

  std::unique_ptr<TInProcessPlayer> Alice, Bob;
};

TEST_F(KickOut, SecondLoginThrowsThePlayerOutOfTheWorldAndTheCommunityAtOnce) {
  auto second = NewLogin();
  ASSERT_EQ(second->Authenticate("alice", "pwalice").Result, 10005);
  {
    std::lock_guard guard(World().Lock());
    AliceChara().SetModified(false);
  }
  EXPECT_EQ(second->KickOut(), 1);
  auto notice = Alice->School->ReceiveUntil(idTMsgLoginKickOutNtf);
  ASSERT_TRUE(notice);
  EXPECT_EQ(BodyReader(*notice).ReadInt32(), 1);
  ExpectAliceLeftAsOnADisconnect();
  {
    std::lock_guard guard(World().Lock());
    EXPECT_TRUE(AliceChara().Modified()) << "written at the next save";
  }
  EXPECT_EQ(second->Authenticate("alice", "pwalice").Result, 1);
}

struct TAdminKick {
  const char* Name;
  TAccountInfo Edit;
  friend void PrintTo(const TAdminKick& c, std::ostream* os) { *os << c.Name; }
};

class AdminKick : public KickOut, public testing::WithParamInterface<TAdminKick> {};

TEST_P(AdminKick, ThrowsThePlayerOutAtOnce) {
  auto admin = World().Connect("Admin");
  admin->Send(TMsgAdminLoginReq(kAdminPassword, true));
  auto loggedIn = admin->ReceiveUntil(kLoginAns);
  ASSERT_TRUE(loggedIn);
  ASSERT_EQ(BodyReader(*loggedIn).ReadInt32(), kRcDone);

  admin->Send(TMsgAdminEditAccountReq(GetParam().Edit));
  auto edited = admin->ReceiveUntil(kEditAccountAns);
  ASSERT_TRUE(edited);
  TPacketReader answer = BodyReader(*edited);
  EXPECT_EQ(answer.ReadInt32(), kRcDone);
  TAccountInfo shown = ReadAccountInfo(answer);
  if (shown.Flags & kPartOnline) {
    EXPECT_FALSE(shown.Online) << "out of the community service when the answer is built";
  }
  ExpectAliceLeftAsOnADisconnect();

  // A barred account is let in again first; then nothing holds the login.
  if (GetParam().Edit.Denied) admin->Send(TMsgAdminEditAccountReq({.AccountID = "alice", .Flags = kPartDenied}));
  EXPECT_EQ(NewLogin()->Authenticate("alice", "pwalice").Result, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, AdminKick,
    testing::Values(TAdminKick{"NotOnline", {.AccountID = "alice", .Flags = kPartOnline, .Online = false}},
                    // Barred while the request says "stays online": the bar throws her out all the same.
                    TAdminKick{"Denied",
                               {.AccountID = "alice", .Flags = kPartDenied | kPartOnline, .Denied = true, .Online = true}}),
    [](const testing::TestParamInfo<TAdminKick>& info) { return std::string(info.param.Name); });

}  // namespace
