// Hostile frames against every request of the login, school and community services: empty,
// short, random and extreme bodies, on a connection that has not logged in and on one that has.
// The sessions run in the test's process, so a handler's exception that escapes its session (a
// server's end) fails the batch at once. After each message ID's batch the server must still
// answer, on the sender's own connection when the server kept it open and on a bystander's
// connections to every service.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>

#include "protocol/catalogue.h"
#include "services/game/world_players.h"

namespace {

using namespace client;

// The bodies sent for one message ID. The random ones are seeded by the ID, so a failing batch
// can be replayed on its own.
std::vector<std::vector<uint8_t>> HostileBodies(uint16_t id) {
  std::mt19937 random(id);
  std::vector<std::vector<uint8_t>> bodies{{}, {0x01}, {0xFF, 0xFF, 0xFF}};
  for (int i = 0; i < 4; ++i) {
    std::vector<uint8_t> body(random() % 300);
    for (uint8_t& b : body) b = uint8_t(random());
    bodies.push_back(std::move(body));
  }
  // Every 32-bit field at once 0, -1, the largest and the smallest Int32, and a cell (60000, 60000)
  // far outside any map; their bytes and words are the extreme slots, counts and lengths.
  for (uint32_t value : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xEA60EA60u}) {
    std::vector<uint8_t> body(128);
    for (size_t at = 0; at < body.size(); at += 4) std::memcpy(&body[at], &value, 4);
    bodies.push_back(std::move(body));
  }
  return bodies;
}

// The whole batch as the bytes of consecutive frames.
std::vector<uint8_t> HostileBatch(uint16_t id) {
  std::vector<uint8_t> bytes;
  for (const auto& body : HostileBodies(id)) {
    uint32_t length = uint32_t(body.size());
    const uint8_t* l = reinterpret_cast<const uint8_t*>(&length);
    const uint8_t* i = reinterpret_cast<const uint8_t*>(&id);
    bytes.insert(bytes.end(), l, l + 4);
    bytes.insert(bytes.end(), i, i + 2);
    bytes.insert(bytes.end(), body.begin(), body.end());
  }
  return bytes;
}

// The IDs the catalogue lists as requests of the service, handled or not.
std::vector<uint16_t> RequestIDs(TServiceKind service) {
  std::vector<uint16_t> ids;
  for (const TMessageInfo& info : MessageCatalogue())
    if (info.Direction == TMessageDirection::mdClientToServer && ServiceAccepts(service, info.ID))
      ids.push_back(info.ID);
  return ids;
}

struct TTarget {
  const char* Name;
  TServiceKind Service;
  bool Entered;  // logged in (login service) or entered with a character (school, community)
};

void PrintTo(const TTarget& target, std::ostream* out) { *out << target.Name; }

class HostileFrames : public WorldPlayers, public testing::WithParamInterface<TTarget> {
 protected:
  enum class TProbe { pAnswered, pClosed, pSilent };

  // Sends the probe and waits for its answer; a connection the server closed is no failure (a
  // wrong entry or version closes it on purpose), silence on an open one is.
  static TProbe Probe(TInProcessConnection& connection, const TKelPacket& request, uint16_t answerID) {
    try {
      connection.Send(request);
      return connection.ReceiveUntil(answerID) ? TProbe::pAnswered : TProbe::pSilent;
    } catch (const std::exception&) {
      return TProbe::pClosed;
    }
  }

  // A connection of the target's kind in the target's state.
  void OpenSender() {
    const TTarget& target = GetParam();
    switch (target.Service) {
      case skLogin:
        FLogin.reset();
        FLogin = std::make_unique<TInProcessLogin>(World());
        FLogin->CheckVersion();
        if (target.Entered) {
          // A new account each time: it holds its login, and the batch may delete its character.
          std::string id = "hostile" + std::to_string(++FAccounts);
          ASSERT_EQ(FLogin->Authenticate("make_" + id, "pw").Result, 10012);
          TCharaRequest rec;
          rec.Name = id;
          ASSERT_EQ(FLogin->CreateChara(rec).Result, 1);
        }
        FSender = &FLogin->Connection();
        break;
      default:
        if (!target.Entered) {
          FRaw = World().Connect(target.Service == skSchool ? "School" : "Comm");
          FSender = FRaw.get();
        } else if (target.Service == skSchool) {
          if (!FPlayer) FPlayer = Joined("sender");
          FPlayer->EnterAndLoad();
          FSender = FPlayer->School.get();
        } else {
          if (!FPlayer) FPlayer = InTown("sender");
          FPlayer->EnterComm();
          FSender = FPlayer->Comm.get();
        }
        break;
    }
  }

  // The sender's own probe after a batch of `id`: a request its service answers in the target's
  // state, not of the batch's own ID (whose answers may still be queued). The community service
  // answers nothing before entry; a friend proposal to nobody is answered with "not found".
  TProbe ProbeSender(uint16_t id) {
    struct TProbeRequest {
      std::shared_ptr<TKelPacket> Request;
      uint16_t AnswerID;
    };
    std::vector<TProbeRequest> probes;
    const TTarget& target = GetParam();
    if (target.Service == skLogin)
      probes = {{std::make_shared<TMsgLoginCheckPhoneReq>(7), idTMsgLoginCheckPhoneAns},
                {std::make_shared<TKelPacket>(30111), idTMsgLoginWorldListAns}};
    else if (target.Service == skSchool)
      probes = {{std::make_shared<TMsgTimeReq>(), idTMsgTimeNtf}, {std::make_shared<TKelPacket>(21026), 21026}};
    else if (target.Entered)
      probes = {{std::make_shared<TMsgCommEchoReq>(), idTMsgCommEchoNtf},
                {std::make_shared<TMsgCommFriendProposeReq>(-5), 30505}};
    else
      return TProbe::pAnswered;
    const TProbeRequest& probe = probes[0].Request->ID() != id ? probes[0] : probes[1];
    return Probe(*FSender, *probe.Request, probe.AnswerID);
  }

  std::unique_ptr<TInProcessLogin> FLogin;
  std::unique_ptr<TInProcessPlayer> FPlayer;
  std::unique_ptr<TInProcessConnection> FRaw;
  TInProcessConnection* FSender = nullptr;
  int FAccounts = 0;
};

TEST_P(HostileFrames, EveryRequestSurvivesGarbageAndTheServerStillAnswers) {
  const TTarget& target = GetParam();
  // A bystander in the world with a community connection and a login connection of its own.
  auto bystander = InTown("bystander");
  bystander->EnterComm();
  TInProcessLogin bystanderLogin(World());

  std::vector<uint16_t> ids = RequestIDs(target.Service);
  ASSERT_FALSE(ids.empty());
  OpenSender();
  for (uint16_t id : ids) {
    SCOPED_TRACE("message " + std::to_string(id));
    // The login service's authenticated state does not outlive a batch of authentication
    // requests or deletions: every batch starts from a fresh login.
    if (target.Service == skLogin && target.Entered) OpenSender();
    ASSERT_NO_THROW(FSender->SendRaw(HostileBatch(id))) << "an exception left the session";
    TProbe own = ProbeSender(id);
    ASSERT_NE(own, TProbe::pSilent) << "the sender's connection hangs";
    ASSERT_EQ(Probe(bystanderLogin.Connection(), TMsgLoginCheckPhoneReq(7), idTMsgLoginCheckPhoneAns), TProbe::pAnswered);
    ASSERT_NO_THROW(Sync(*bystander));
    ASSERT_NO_THROW(SyncComm(*bystander));
    if (own == TProbe::pClosed) OpenSender();
  }
  // Somebody new can still come all the way into the world.
  auto late = InTown("latecomer");
  EXPECT_NO_THROW(late->EnterComm());
}

INSTANTIATE_TEST_SUITE_P(Services, HostileFrames,
                         testing::Values(TTarget{"LoginFresh", skLogin, false}, TTarget{"LoginAuthenticated", skLogin, true},
                                         TTarget{"SchoolFresh", skSchool, false},
                                         TTarget{"SchoolEntered", skSchool, true},
                                         TTarget{"CommFresh", skComm, false}, TTarget{"CommEntered", skComm, true}),
                         [](const testing::TestParamInfo<TTarget>& info) { return std::string(info.param.Name); });

}  // namespace
