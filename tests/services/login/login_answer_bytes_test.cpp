// The login service's answers byte for byte, against bodies built by hand from the layouts and
// never read back through our client's readers (which skip the fixed fill bytes, so a wrong
// padding or a shifted field would pass them).
#include <gtest/gtest.h>

#include <mutex>

#include "base/global_lock.h"
#include "places/game_world.h"
#include "support/expected_bytes.h"
#include "support/in_process_clients.h"
#include "support/in_process_world.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"

namespace {

using namespace client;

constexpr uint8_t kFill = 0xCC;
constexpr size_t kShownEquipPositions = 9;

class LoginAnswerBytes : public testing::Test {
 protected:
  static void SetUpTestSuite() { Server = new TInProcessWorld(TInProcessWorld::TSettingsMap{{"WorldName", "霧山"}}); }
  static void TearDownTestSuite() { delete Server; }

  std::unique_ptr<TInProcessLogin> Connect() {
    auto login = std::make_unique<TInProcessLogin>(*Server);
    login->CheckVersion();
    return login;
  }

  // Sends the request and returns the body of the answer with this ID.
  static std::vector<uint8_t> AnswerBody(TInProcessConnection& connection, const TKelPacket& request,
                                         uint16_t answerID) {
    connection.Send(request);
    auto frame = connection.ReceiveUntil(answerID);
    if (!frame) {
      ADD_FAILURE() << "no answer " << answerID << " to " << request.ID();
      return {};
    }
    return frame->Body;
  }

  // The 356-byte look of the account's character, from its values in the world.
  static TExpectedBytes& AppendDispInfo(TExpectedBytes& bytes, const std::string& accountID) {
    std::lock_guard locked(Server->Lock());
    TCharaDB& charas = Server->World().Charas();
    const TChara& c = charas[size_t(charas.IndexOfAccountID(accountID))];
    bytes.I32(c.ID).I32(c.Grade).Text(u"春子", 26).Fill(kFill, 2).I32(c.School).Fill(kFill, 4);
    bytes.I32(c.TelNumber).I64(c.Taff).I32(c.Sex).I32(c.Face).I32(c.Hair).I32(c.Skin);
    bytes.Text(u"", 26).Fill(kFill, 2).I32(c.Level());
    for (size_t pos = 1; pos <= kShownEquipPositions; ++pos) {
      const TEquippableItem* item = c.Equips.GetItem(int(pos));
      bytes.I32(item ? item->GetItemType() : 0);
    }
    for (size_t pos = 1; pos <= kShownEquipPositions; ++pos) {
      const TEquippableItem* item = c.Equips.GetItem(int(pos));
      bytes.I32(item && item->IsStar() ? 1 : 0);
    }
    // A new character's starting equipment carries no reinforce stones.
    return bytes.Fill(0, 20 * kShownEquipPositions);
  }

  // The refusal form of the authentication answer: the same length as the success form.
  static std::vector<uint8_t> RefusedAuthentication(int32_t result) {
    TExpectedBytes bytes;
    bytes.I32(result).Fill(0, 22).Fill(0, 66).Fill(kFill, 4).Fill(kFill, 4).Fill(0, 26).Fill(kFill, 2);
    return bytes.Fill(kFill, 140).Fill(0, 184).Bytes();
  }

  static TInProcessWorld* Server;
};
TInProcessWorld* LoginAnswerBytes::Server = nullptr;

TEST_F(LoginAnswerBytes, AuthenticationRefusalsHaveTheFilledFormOfTheSuccessLength) {
  struct TCase {
    const char* Name;
    std::string AccountID;
    int32_t Result;
  };
  const TCase cases[] = {
      {"no such account", "nobody", 10002},
      {"registration of a new account", "make_newbie", 10012},
      {"registration of an existing ID", "make_newbie", 10015},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto login = Connect();
    auto body = AnswerBody(login->Connection(), TMsgLoginAuthenticationReq(c.AccountID, "pw"), 30103);
    EXPECT_EQ(body, RefusedAuthentication(c.Result));
    EXPECT_EQ(body.size(), 4u + 22 + 66 + 360);
  }
}

TEST_F(LoginAnswerBytes, CreationLoginJoinAndKickOutAnswers) {
  auto first = Connect();
  first->Authenticate("make_haruko", "pw");
  TCharaRequest rec;
  rec.Name = "春子";

  TExpectedBytes created;
  auto createBody = AnswerBody(first->Connection(), TMsgLoginCreateCharReq(rec), 30121);
  created.I32(1);
  EXPECT_EQ(createBody, AppendDispInfo(created, "haruko").Bytes());

  TExpectedBytes resume, schools;
  EXPECT_EQ(AnswerBody(first->Connection(), TMsgLoginSchoolListReq(7), 30126), resume.I32(1000).Bytes());
  auto schoolBody = first->Connection().ReceiveUntil(30115);
  ASSERT_TRUE(schoolBody);
  schools.I32(1).I32(7).I32(2).I32(1).Text(u"霧山学園", 68).I32(2).Text(u"白波高校", 68);
  for (int32_t id = 3; id <= 10; ++id) schools.I32(id).Fill(0, 68);
  EXPECT_EQ(schoolBody->Body, schools.Bytes());

  TExpectedBytes nameTaken, phone, worlds, worldAns;
  EXPECT_EQ(AnswerBody(first->Connection(), TMsgLoginCheckCharNameReq("春子"), 30117),
            nameTaken.I32(10010).Text(u"春子", 26).Fill(kFill, 2).Bytes());
  EXPECT_EQ(AnswerBody(first->Connection(), TMsgLoginCheckPhoneReq(12345), 30119), phone.I32(1).I32(12345).Bytes());
  EXPECT_EQ(AnswerBody(first->Connection(), TKelPacket(30111), 30112), worldAns.I32(1).I32(1).Bytes());
  auto worldList = first->Connection().ReceiveUntil(30113);
  ASSERT_TRUE(worldList);
  worlds.I32(1).I32(1).Text(u"霧山", 24).I32(91).I32(1);
  for (int entry = 2; entry <= 100; ++entry) worlds.Fill(0, 24).I32(0).I32(0);
  EXPECT_EQ(worldList->Body, worlds.Bytes());

  // The join answer: its clock is the server's own, so only its place is checked here.
  auto join = AnswerBody(first->Connection(), TKelPacket(30106), 30107);
  int32_t key = 0;
  {
    std::lock_guard locked(Server->Lock());
    TCharaDB& charas = Server->World().Charas();
    key = charas[size_t(charas.IndexOfAccountID("haruko"))].SessionKey;
  }
  TExpectedBytes head, tail;
  head.I32(1).I32(1000).I32(91);
  tail.I32(key).U8(127).U8(0).U8(0).U8(1).I32(Server->Port("School")).U8(127).U8(0).U8(0).U8(1);
  tail.I32(Server->Port("Comm")).I32(1000);
  ASSERT_EQ(join.size(), head.Size() + 16 + tail.Size());
  EXPECT_EQ(std::vector<uint8_t>(join.begin(), join.begin() + 12), head.Bytes());
  EXPECT_EQ(std::vector<uint8_t>(join.begin() + 28, join.end()), tail.Bytes());

  // A second login while the first holds the account, then the kick-out: the notice to the
  // first connection, the answer to the second, and the success form of the authentication.
  auto second = Connect();
  EXPECT_EQ(AnswerBody(second->Connection(), TMsgLoginAuthenticationReq("haruko", "pw"), 30103),
            RefusedAuthentication(10005));
  TExpectedBytes kickAns, kickNtf, success;
  EXPECT_EQ(AnswerBody(second->Connection(), TKelPacket(30108), 30109), kickAns.I32(1).Bytes());
  auto notice = first->Connection().ReceiveUntil(30110);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->Body, kickNtf.I32(1).Bytes());

  success.I32(1).Text(u"霧山", 22).Fill(0, 66);
  AppendDispInfo(success, "haruko").Fill(kFill, 4);
  EXPECT_EQ(AnswerBody(second->Connection(), TMsgLoginAuthenticationReq("haruko", "pw"), 30103), success.Bytes());

  TExpectedBytes deleted;
  EXPECT_EQ(AnswerBody(second->Connection(), TKelPacket(30122), 30123), deleted.I32(1).Bytes());
}

}  // namespace
