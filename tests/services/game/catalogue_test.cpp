// The message catalogue and the dispatch tables built from it.
#include "protocol/catalogue.h"

#include <gtest/gtest.h>

#include "services/game/attraction_session.h"
#include "services/game/comm_session.h"
#include "services/game/school_session.h"
#include "services/login/login_session.h"

namespace {

TEST(Catalogue, EntriesAreOrderedAndEachIdAndDirectionIsListedOnce) {
  auto all = MessageCatalogue();
  ASSERT_FALSE(all.empty());
  for (size_t i = 1; i < all.size(); ++i) {
    SCOPED_TRACE(all[i].ID);
    EXPECT_LE(all[i - 1].ID, all[i].ID);
    if (all[i - 1].ID == all[i].ID) {
      EXPECT_NE(all[i - 1].Direction, all[i].Direction);
    }
  }
  for (const TMessageInfo& m : all) {
    EXPECT_GE(m.ID, 20001);
    EXPECT_LE(m.ID, 42009);
    EXPECT_NE(m.Services, 0);
  }
}

TEST(Catalogue, EachServiceAcceptsOnlyTheRequestsListedForIt) {
  struct Case {
    uint16_t ID;
    uint8_t AcceptedBy;
  };
  const Case cases[] = {
      {20001, skAllGame},                            // the version notice, everywhere
      {21009, skSchool | skAttraction | skComm},     // entering a service; not the login service
      {31075, skSchool | skAttraction},              // chat
      {30312, skSchool},                             // a lobby request
      {30102, skLogin},                              // authentication
      {21108, skSchool},                             // an answer that the client sends
      {42009, 0},                                    // only ever sent by the server
      {31076, 0},                                    // ditto
      {30000, 0},                                    // not a message
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ID);
    for (TServiceKind s : {skLogin, skSchool, skAttraction, skComm})
      EXPECT_EQ(ServiceAccepts(s, c.ID), (c.AcceptedBy & s) != 0) << ServiceKindName(s);
  }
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
}

}  // namespace
