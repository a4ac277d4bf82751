/*
 * Keeps, for each block of a field's grid, the characters and monsters filed there, and sends the
 * show and hide messages when a mover's 5 x 5 block area changes. UpdateAOI moves the mover
 * between block lists, then CrossAreas compares the old and new areas. It runs leave on blocks
 * that dropped out and enter on blocks that came in; for characters these callbacks also keep each
 * block's AreaCharCount. Coordinates outside the grid resolve to one spare block.
 */
#include "world/field/aoi.h"

#include <algorithm>

#include "base/log.h"
#include "protocol/messages/combat_packets.h"
#include "protocol/messages/field_packets.h"
#include "protocol/messages/move_packets.h"
#include "protocol/messages/trigger_action_packets.h"
#include "world/chara/chara.h"
#include "world/chara/wire_records.h"
#include "world/monster/monster.h"

namespace {
// Block offsets of the neighbours Bottom, LeftBottom, Left, LeftTop, Top, RightTop, Right,
// RightBottom.
constexpr int kNeighbourDX[8] = {0, -1, -1, -1, 0, 1, 1, 1};
// Entry i of both arrays forms one offset. Bottom is dy -1 and Top is dy +1 in this naming.
constexpr int kNeighbourDY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Rounds up so a partial strip at the edge still gets a block: 20 cells give (20+7)/8 = 3 blocks.
// Zero or negative sizes give 0 blocks.
int CeilDiv(int value, int by) { return value <= 0 ? 0 : (value + by - 1) / by; }

// Bounds are inclusive, so rectangles that share only an edge row or column count as overlapping.
bool Overlap(const TAOIRect& a, const TAOIRect& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// The three messages that show a character to others.
struct TCharaShow {
  // Move is null when the character is not moving, and SendTo skips it.
  IKelPacket Info, AtkMov, Move;
  explicit TCharaShow(const TChara& c)
      : Info(MakePacket<TMsgGameOtherCharInfoNtf>(OtherCharInfoOf(c), false)),
        AtkMov(MakePacket<TMsgGameAtkMovChangeNtf>(c.ID, c.AtkSpeedF(), c.MoveSpeedF())),
        Move(c.IsMoving ? MakePacket<TMsgGameMoveExNtf>(c.ID, c.Point(), c.NextPoint()) : nullptr) {}
  void SendTo(const TChara& receiver) const {
    receiver.SendPacket(Info);
    receiver.SendPacket(AtkMov);
    if (Move) receiver.SendPacket(Move);
  }
};
}  // namespace

// index must lie in 0..7, since it indexes the offset tables directly.
TAOIBlock* TAOIBlock::Neighbour(int index) const {
  int x = FX + kNeighbourDX[index];
  int y = FY + kNeighbourDY[index];
  if (!FOwner->IsInside(x, y)) return nullptr;
  return &FOwner->GetBlock(x, y);
}

void TAOIBlock::SendPacket(const IKelPacket& packet, const TChara* excluded) const {
  CharaList.SendPacket(packet, excluded);
}

// First the newcomer learns of every other character, and of each living monster with its current
// step if it is moving. Then the newcomer is shown to the others.
void TAOIBlock::CharaAppear(TChara& chara) {
  for (TChara* other : CharaList) {
    if (other == &chara) continue;
    TCharaShow(*other).SendTo(chara);
  }
  for (TMonster* monster : MonsterList) {
    if (monster->IsDead()) continue;
    chara.SendPacket(MakePacket<TMsgGameMonInfoNtf>(MonsterInfoOf(*monster)));
    if (monster->IsMoving()) chara.SendPacket(MakePacket<TMsgGameMonMoveNtf>(MonsterStepOf(*monster)));
  }
  // Checked first so the newcomer's three show messages are built only when someone else is there
  // to receive them.
  bool anyOther = std::any_of(CharaList.begin(), CharaList.end(),
                              [&](TChara* other) { return other != &chara; });
  if (!anyOther) return;
  // Built once and sent to each other character, rather than rebuilt per receiver.
  TCharaShow show(chara);
  for (TChara* other : CharaList)
    if (other != &chara) show.SendTo(*other);
}

void TAOIBlock::CharaDisappear(TChara& chara) {
  for (TChara* other : CharaList) {
    if (other == &chara) continue;
    chara.SendPacket(MakePacket<TMsgGameOtherCharDisappearNtf>(other->ID, true));
  }
  // Unlike CharaAppear, every monster is removed on the client, dead or alive.
  for (TMonster* monster : MonsterList)
    chara.SendPacket(TMsgGameTriggerActionNtf::CreateRemoveMob(monster->Id()));
  if (CharaList.Empty()) return;
  IKelPacket gone = MakePacket<TMsgGameOtherCharDisappearNtf>(chara.ID, true);
  // chara is excluded so it does not receive its own disappearance.
  CharaList.SendPacket(gone, &chara);
}

void TAOIBlock::MonsterAppear(TMonster& monster) {
  // Dead monsters, and blocks with no characters, send nothing.
  if (monster.IsDead() || CharaList.Empty()) return;
  CharaList.SendPacket(MakePacket<TMsgGameMonInfoNtf>(MonsterInfoOf(monster)), nullptr);
  if (monster.IsMoving()) CharaList.SendPacket(MakePacket<TMsgGameMonMoveNtf>(MonsterStepOf(monster)), nullptr);
}

void TAOIBlock::MonsterDisappear(TMonster& monster) {
  if (CharaList.Empty()) return;
  CharaList.SendPacket(TMsgGameTriggerActionNtf::CreateRemoveMob(monster.Id()), nullptr);
}

// Blocks are created row by row so that index y*width+x matches GetBlock. The exact reserve means
// no reallocation, so block addresses stay fixed once built.
TAOI::TAOI(TField* field, int width, int height)
    : FField(field),
      FBlockWidth(CeilDiv(width, kAOIBlockCells)),
      FBlockHeight(CeilDiv(height, kAOIBlockCells)) {
  FBlocks.reserve(size_t(FBlockWidth) * size_t(FBlockHeight));
  for (int y = 0; y < FBlockHeight; ++y)
    for (int x = 0; x < FBlockWidth; ++x) FBlocks.emplace_back(this, x, y);
}

TAOIBlock& TAOI::GetBlock(int blockX, int blockY) {
  // Out-of-grid coordinates log a line and return the shared spare block, so callers always get a
  // reference.
  if (!IsInside(blockX, blockY)) {
    LogLine("範囲外AOIを参照");
    return FTempBlock;
  }
  return FBlocks[size_t(blockY) * size_t(FBlockWidth) + size_t(blockX)];
}

// Example: block (1,0) on a 10 x 10 grid gives Left 0, Top 0, Right 3, Bottom 2. Clamping makes
// areas at the edges smaller than 5 x 5.
TAOIRect TAOI::GetAreaRange(int blockX, int blockY) const {
  return {std::max(0, blockX - kAOIAreaRadius), std::max(0, blockY - kAOIAreaRadius),
          std::min(blockX + kAOIAreaRadius, FBlockWidth - 1),
          std::min(blockY + kAOIAreaRadius, FBlockHeight - 1)};
}

template <class Leave, class Enter>
void TAOI::CrossAreas(const TAOIRect& oldArea, const TAOIRect& newArea, Leave leave, Enter enter) {
  // Without overlap nothing is shared and every block of each side is visited.
  bool overlap = Overlap(oldArea, newArea);
  // Leave always runs before enter, so a moving character receives all disappearances before any
  // appearance.
  for (int y = oldArea.Top; y <= oldArea.Bottom; ++y)
    for (int x = oldArea.Left; x <= oldArea.Right; ++x)
      if (!overlap || !newArea.Contains(x, y)) leave(GetBlock(x, y));
  for (int y = newArea.Top; y <= newArea.Bottom; ++y)
    for (int x = newArea.Left; x <= newArea.Right; ++x)
      if (!overlap || !oldArea.Contains(x, y)) enter(GetBlock(x, y));
}

void TAOI::UpdateAOI(TChara& chara, TMapPoint newPoint) {
  // The old block comes from chara.Point(), so this must run before the character's stored
  // position changes. AOIPoint is updated even when the block is the same.
  TMapPoint oldBlock = BlockOf(chara.Point());
  TMapPoint newBlock = BlockOf(newPoint);
  chara.AOIPoint = newBlock;
  if (newBlock == oldBlock) return;

  // A failed removal is only logged; the character is still added to the new block and the notices
  // still go out.
  if (!GetBlock(oldBlock).CharaList.Remove(&chara)) {
    LogError("[AOIBlock] キャラの削除に失敗");
    LogErrorFormat("           Old: %d, %d New: %d, %d", oldBlock.X, oldBlock.Y, newBlock.X,
                   newBlock.Y);
  }
  GetBlock(newBlock).CharaList.Add(&chara);

  // Leaving blocks lose one AreaCharCount and entering blocks gain one, matching the counting done
  // by TField::Add and TField::Remove.
  CrossAreas(
      GetAreaRange(oldBlock.X, oldBlock.Y), GetAreaRange(newBlock.X, newBlock.Y),
      [&](TAOIBlock& block) {
        block.CharaDisappear(chara);
        --block.AreaCharCount;
      },
      [&](TAOIBlock& block) {
        block.CharaAppear(chara);
        ++block.AreaCharCount;
      });
}

void TAOI::UpdateAOI(TMonster& monster, TMapPoint newPoint, bool onAdd) {
  // Unlike the character version, this stores the position itself and takes the old block from
  // FAOIPoint.
  monster.FPoint = newPoint;
  TMapPoint oldBlock = monster.FAOIPoint;
  TMapPoint newBlock = BlockOf(newPoint);
  if (!onAdd && newBlock == oldBlock) return;

  monster.FAOIPoint = newBlock;
  // With onAdd the monster is only filed into its new block: nothing is removed and no notices are
  // sent.
  if (!onAdd) {
    auto& list = GetBlock(oldBlock).MonsterList;
    auto it = std::find(list.begin(), list.end(), &monster);
    if (it == list.end())
      LogError("[UpdateAOI] Mobの削除に失敗");
    else
      list.erase(it);
  }
  GetBlock(newBlock).MonsterList.push_back(&monster);
  if (onAdd) return;

  CrossAreas(
      GetAreaRange(oldBlock.X, oldBlock.Y), GetAreaRange(newBlock.X, newBlock.Y),
      [&](TAOIBlock& block) { block.MonsterDisappear(monster); },
      [&](TAOIBlock& block) { block.MonsterAppear(monster); });
}
