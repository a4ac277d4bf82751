// The message catalogue, the named IDs made from the same list, and the dispatch tables built
// from the catalogue.
#include "protocol/catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "services/game/attraction_session.h"
#include "services/game/comm_session.h"
#include "protocol/message_ids.h"
#include "services/game/school_session.h"
#include "services/login/login_session.h"

namespace {

// A request and the notice that answers it share one ID and keep a name each.
static_assert(idTMsgGameChatReq == 31075 && idTMsgGameChatNtf == 31075);
static_assert(idMsgCheckVersionNtf == 20001 && idTMsgVMachineUseDanceItemNtf == 42009);

constexpr uint16_t kCheckVersion = 20001;

// The client requests each service takes, as the protocol lists them, with the number the
// protocol states. Every service also takes the version notice 20001: the school, attraction and
// community sessions inherit its handler, so it is not in their lists; the login service answers
// it with a handler of its own and counts it.
struct TServiceRequests {
  TServiceKind Service;
  size_t Count;
  std::vector<uint16_t> IDs;
};

const TServiceRequests kServiceRequests[] = {
    {skSchool, 88,
     {20006, 21009, 21011, 21023, 21026, 21036, 21043, 21045, 21050, 21052, 21054, 21067, 21071,
      21073, 21079, 21086, 21088, 21093, 21095, 21104, 21106, 21108, 21112, 30302, 30304, 30312,
      30314, 30316, 30317, 30319, 30321, 30322, 30328, 30330, 30336, 30338, 30348, 30349, 31001,
      31006, 31009, 31010, 31011, 31013, 31016, 31019, 31021, 31024, 31025, 31026, 31027, 31029,
      31031, 31033, 31035, 31040, 31044, 31046, 31050, 31055, 31067, 31075, 31077, 31079, 31116,
      31118, 31119, 31138, 31140, 31144, 31146, 31170, 31180, 31187, 31189, 31215, 31217, 31219,
      31221, 31223, 31225, 31228, 31236, 41002, 41003, 41007, 42003, 42005}},
    {skAttraction, 30,
     {21009, 21013, 21036, 31001, 31006, 31009, 31010, 31011, 31013, 31016, 31035, 31044, 31046,
      31050, 31051, 31053, 31055, 31067, 31075, 31077, 31079, 31092, 31108, 31110, 31116, 31118,
      31119, 31126, 31166, 31189}},
    {skComm, 3, {21009, 30504, 30553}},
    {skLogin, 10, {20001, 30102, 30106, 30108, 30111, 30114, 30116, 30118, 30120, 30122}},
};

TEST(Catalogue, EachServiceAcceptsExactlyItsListedRequests) {
  std::set<uint16_t> catalogueIDs;
  for (const TMessageInfo& m : MessageCatalogue()) catalogueIDs.insert(m.ID);

  for (const TServiceRequests& service : kServiceRequests) {
    SCOPED_TRACE(ServiceKindName(service.Service));
    std::set<uint16_t> expected(service.IDs.begin(), service.IDs.end());
    ASSERT_EQ(expected.size(), service.IDs.size()) << "an ID is listed twice";
    ASSERT_EQ(expected.size(), service.Count);
    expected.insert(kCheckVersion);

    for (uint16_t id : expected)
      EXPECT_TRUE(ServiceAccepts(service.Service, id)) << "request " << id << " is not accepted";
    for (uint16_t id : catalogueIDs) {
      if (!expected.contains(id)) {
        EXPECT_FALSE(ServiceAccepts(service.Service, id)) << "message " << id << " is accepted";
      }
    }
  }
  // Not a message at all.
  EXPECT_FALSE(ServiceAccepts(skSchool, 30000));
}

TEST(Catalogue, IsSortedWithOneEntryPerIdAndDirectionAndOneNamePerDirection) {
  auto all = MessageCatalogue();
  ASSERT_FALSE(all.empty());
  for (size_t i = 1; i < all.size(); ++i) {
    SCOPED_TRACE(all[i].ID);
    EXPECT_LE(all[i - 1].ID, all[i].ID);
    if (all[i - 1].ID == all[i].ID) {
      EXPECT_NE(all[i - 1].Direction, all[i].Direction);
    }
  }
  std::map<std::pair<TMessageDirection, std::string>, uint16_t> names;
  for (const TMessageInfo& m : all) {
    SCOPED_TRACE(m.ID);
    EXPECT_GE(m.ID, 20001);
    EXPECT_LE(m.ID, 42009);
    EXPECT_NE(m.Services, 0);
    auto [it, fresh] = names.emplace(std::pair{m.Direction, std::string(m.Name)}, m.ID);
    EXPECT_TRUE(fresh) << m.Name << " also names " << it->second;
    EXPECT_EQ(FindMessage(m.ID, m.Direction), &m);
  }
}

TEST(Catalogue, IdsUsedInBothDirectionsAreExactlyTheListedPairs) {
  const std::set<uint16_t> expected = {20006, 21011, 21013, 21026, 21106, 30302, 30328, 30336, 30553,
                                       31026, 31040, 31075, 31118, 31119, 31187, 31189, 41002};
  std::set<uint16_t> both;
  for (const TMessageInfo& m : MessageCatalogue())
    if (m.Direction == TMessageDirection::mdClientToServer &&
        FindMessage(m.ID, TMessageDirection::mdServerToClient))
      both.insert(m.ID);
  for (uint16_t id : expected) EXPECT_TRUE(both.contains(id)) << id << " lacks a direction";
  for (uint16_t id : both) EXPECT_TRUE(expected.contains(id)) << id << " is listed in both directions";
}

// The other direction: a request the catalogue lets through to a service must reach a handler
// there, or the client waits on an answer that never comes. The version notice is handled by
// the session base of every game service; the login service overrides it.
template <class TSession>
void ExpectEveryAcceptedRequestHandled(TServiceKind service, bool handlesVersion) {
  SCOPED_TRACE(ServiceKindName(service));
  const auto& handlers = TSession::Handlers();
  for (const TMessageInfo& m : MessageCatalogue()) {
    if (m.Direction != TMessageDirection::mdClientToServer || !ServiceAccepts(service, m.ID)) continue;
    if (m.ID == kCheckVersion && !handlesVersion) continue;
    EXPECT_TRUE(handlers.contains(m.ID)) << m.Name << " (" << m.ID << ") has no handler";
  }
}

TEST(Catalogue, EveryRequestAServiceAcceptsHasAHandler) {
  ExpectEveryAcceptedRequestHandled<TLoginSession>(skLogin, true);
  ExpectEveryAcceptedRequestHandled<TSchoolSession>(skSchool, false);
  ExpectEveryAcceptedRequestHandled<TAttractionSession>(skAttraction, false);
  ExpectEveryAcceptedRequestHandled<TCommSession>(skComm, false);
}

TEST(Catalogue, DispatchTablesHoldOnlyRequestsOfTheirService) {
  // Building a table checks it; a wrong one throws.
  EXPECT_NO_THROW(TLoginSession::Handlers());
  EXPECT_NO_THROW(TSchoolSession::Handlers());
  EXPECT_NO_THROW(TAttractionSession::Handlers());
  EXPECT_NO_THROW(TCommSession::Handlers());

  struct TProbe {
    void Handle() {}
  };
  EXPECT_THROW(CatalogueHandlers<TProbe>(skAttraction, {{30312, &TProbe::Handle}}), std::logic_error);
  EXPECT_THROW(CatalogueHandlers<TProbe>(skLogin, {{30103, &TProbe::Handle}}), std::logic_error);
  EXPECT_THROW(CatalogueHandlers<TProbe>(skSchool, {{42009, &TProbe::Handle}}), std::logic_error);
}

}  // namespace
