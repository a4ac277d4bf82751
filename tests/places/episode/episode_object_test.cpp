// Episode objects in an instance's field: pushing, carrying and breaking them, each checked
// against the character's position and what it already carries.
#include <gtest/gtest.h>

#include "places/episode/episode_fixture.h"
#include "places/episode/episode_object_actions.h"
#include "protocol/message_ids.h"
#include "world/field/episode_object.h"

// Answers are read straight from the character's recording connection; every test here passes 8 as
// the body offset of the result code.
class EpisodeObjectTest : public TEpisodeFixture {
 protected:
  // The RC of the last answer with that ID the character received, or -1.
  int32_t LastRC(TChara& chara, uint16_t id, size_t rcOffset) {
    // Later matching answers overwrite rc, so the loop returns the last one; -1 means no answer
    // with that ID arrived.
    int32_t rc = -1;
    for (const auto& p : ConnectionOf(chara).Sent)
      if (p->ID() == id) rc = TRecordingConnection::BodyInt32(p, rcOffset);
    return rc;
  }
};

TEST_F(EpisodeObjectTest, PushMovesOnlyAnOrthogonallyAdjacentObjectOntoAFreeCell) {
  struct TCase {
    const char* name;
    TMapPoint chara;
    bool blocked;  // somebody stands on the target cell
    bool moves;
    TMapPoint object;  // where the object ends
  };
  // The box starts on (10, 10) and moves one cell away from the pusher along their shared line:
  // pushed from (10, 11) it goes to (10, 9), and from (9, 10) it goes to (11, 10).
  const TCase cases[] = {
      {"from below", {10, 11}, false, true, {10, 9}},
      {"from the left", {9, 10}, false, true, {11, 10}},
      {"diagonal", {9, 9}, false, false, {10, 10}},
      {"two cells away", {10, 12}, false, false, {10, 10}},
      {"target taken", {10, 11}, true, false, {10, 10}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto episode = MakeEpisode();
    // The case's index (&c - cases) gives each character a unique name within the one fixture.
    TChara& pusher = Join(*episode, std::string("p") + std::to_string(&c - cases), c.chara.X, c.chara.Y);
    // The blocker takes (10, 9), the cell a push from below would move the box into.
    if (c.blocked) Join(*episode, std::string("b") + std::to_string(&c - cases), 10, 9);
    TEpisodeObject& box = episode->A->AddPushableEpisodeObj(3, 10, 10);
    PushObject(*episode, box, pusher);
    EXPECT_EQ((TMapPoint{uint16_t(box.CellX()), uint16_t(box.CellY())}), c.object);
    // Result code 1 when the box moved and 0 when the push was refused; the Pushed hook runs only
    // on success.
    EXPECT_EQ(LastRC(pusher, idTMsgGamePushObjectAns, 8), c.moves ? 1 : 0);
    EXPECT_EQ(episode->Pushed.size(), c.moves ? 1u : 0u);
    if (c.moves) {
      EXPECT_EQ(pusher.Point(), (TMapPoint{10, 10})) << "the pusher steps into the cell left";
    }
  }
}

TEST_F(EpisodeObjectTest, ADestructibleObjectOfThreeHpFallsToTheThirdHit) {
  auto episode = MakeEpisode();
  TChara& hitter = Join(*episode, "hitter", 10, 11);
  // Object 4 on (10, 10) with 3 HP, so each 1-damage hit takes one HP.
  TEpisodeObject& target = episode->A->AddDestroyableEpisodeObj(4, 10, 10, 3);
  for (int hit = 1; hit <= 3; ++hit) {
    EXPECT_EQ(episode->A->EpisodeObjectList().count(4), 1u) << "before hit " << hit;
    DamageObject(*episode, target, 1, hitter);
  }
  EXPECT_EQ(episode->A->EpisodeObjectList().count(4), 0u);
  EXPECT_EQ(episode->Destroyed, (std::vector<int32_t>{4}));
  // A fourth hit on the removed object runs no second Destroyed hook and sends no second destroy
  // notice.
  DamageObject(*episode, target, 1, hitter);
  EXPECT_EQ(episode->Destroyed.size(), 1u);
  auto ids = ConnectionOf(hitter).IDs();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), idTMsgGameDestroyObjectNtf), 1);
}

TEST_F(EpisodeObjectTest, TakeUpIsRefusedWhileCarryingOrOutOfReachAndTakeDownOnlyByTheCarrier) {
  auto episode = MakeEpisode();
  TChara& carrier = Join(*episode, "carrier", 10, 10);
  TChara& other = Join(*episode, "other", 12, 12);
  // first lies east of the carrier and second lies west of it, both adjacent; far is at (30, 30),
  // out of reach of other on (12, 12).
  TEpisodeObject& first = episode->A->AddTakeableEpisodeObj(1, 11, 10);
  TEpisodeObject& second = episode->A->AddTakeableEpisodeObj(2, 9, 10);
  TEpisodeObject& far = episode->A->AddTakeableEpisodeObj(3, 30, 30);

  TakeUpObject(*episode, far, other);
  EXPECT_EQ(LastRC(other, idTMsgGameTakeUpObjectAns, 8), 0);
  TakeUpObject(*episode, first, carrier);
  EXPECT_EQ(carrier.KeepObject, &first);
  TakeUpObject(*episode, second, carrier);
  EXPECT_EQ(LastRC(carrier, idTMsgGameTakeUpObjectAns, 8), 0) << "one object at a time";
  EXPECT_EQ(carrier.KeepObject, &first);
  EXPECT_EQ(second.Keeper, nullptr);
  EXPECT_EQ(episode->TakenUp, (std::vector<int32_t>{1}));

  // other never took it, so the drop is refused and the carrier keeps it.
  TakeDownObject(*episode, first, other, 12, 11, false);
  EXPECT_EQ(first.Keeper, &carrier) << "only the carrier puts it down";
  // (12, 12) is occupied by other, so the drop is refused there.
  TakeDownObject(*episode, first, carrier, 12, 12, false);
  EXPECT_EQ(first.Keeper, &carrier) << "not on a character";
  // (10, 12) is free, so the drop goes through: both sides of the link are cleared and the object
  // lands on row 12.
  TakeDownObject(*episode, first, carrier, 10, 12, false);
  EXPECT_EQ(first.Keeper, nullptr);
  EXPECT_EQ(carrier.KeepObject, nullptr);
  EXPECT_EQ(first.CellY(), 12);
}
