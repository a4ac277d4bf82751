// TAOI: a field's area-of-interest grid. The map is cut into blocks of 8 x 8 cells; a character
// sees the characters and monsters of the 5 x 5 blocks centred on its own block, and the grid
// sends the appear and disappear notices when someone crosses a block border.
// Owned by its field; used under the global lock.
#pragma once

#include <cstdint>
#include <vector>

#include "base/points.h"
#include "protocol/kel_packet.h"
#include "world/chara/chara_list.h"

class TAOI;
class TChara;
class TField;
class TMonster;

constexpr int kAOIBlockCells = 8;  // a block is 8 x 8 cells
constexpr int kAOIAreaRadius = 2;  // the visible area is 5 x 5 blocks

class TAOIBlock {
 public:
  TAOIBlock(TAOI* owner, int x, int y) : FOwner(owner), FX(x), FY(y) {}

  int X() const { return FX; }
  int Y() const { return FY; }
  // Neighbours 0..7: Bottom, LeftBottom, Left, LeftTop, Top, RightTop, Right, RightBottom; null
  // outside the grid.
  TAOIBlock* Neighbour(int index) const;
  TAOIBlock* Bottom() const { return Neighbour(0); }
  TAOIBlock* LeftBottom() const { return Neighbour(1); }
  TAOIBlock* Left() const { return Neighbour(2); }
  TAOIBlock* LeftTop() const { return Neighbour(3); }
  TAOIBlock* Top() const { return Neighbour(4); }
  TAOIBlock* RightTop() const { return Neighbour(5); }
  TAOIBlock* Right() const { return Neighbour(6); }
  TAOIBlock* RightBottom() const { return Neighbour(7); }

  void SendPacket(const IKelPacket& packet, const TChara* excluded) const;
  // Introduces chara and the block's characters and living monsters to each other.
  void CharaAppear(TChara& chara);
  // Tells chara that everyone of the block is gone, and the others that chara is gone.
  void CharaDisappear(TChara& chara);
  void MonsterAppear(TMonster& monster);
  void MonsterDisappear(TMonster& monster);

  // Characters whose 5 x 5 area contains this block.
  int AreaCharCount = 0;
  TCharaList CharaList{TCListOwnerType::otField};
  std::vector<TMonster*> MonsterList;

 private:
  TAOI* FOwner;
  int FX, FY;
};

// An inclusive rectangle of block coordinates.
struct TAOIRect {
  int Left = 0, Top = 0, Right = -1, Bottom = -1;
  bool Contains(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
};

class TAOI {
 public:
  // A grid over a map of width x height cells.
  TAOI(TField* field, int width, int height);
  TAOI(const TAOI&) = delete;
  TAOI& operator=(const TAOI&) = delete;

  int BlockWidth() const { return FBlockWidth; }
  int BlockHeight() const { return FBlockHeight; }
  TField* Field() const { return FField; }

  static TMapPoint BlockOf(TMapPoint p) {
    return {uint16_t(p.X / kAOIBlockCells), uint16_t(p.Y / kAOIBlockCells)};
  }
  bool IsInside(int blockX, int blockY) const {
    return blockX >= 0 && blockX < FBlockWidth && blockY >= 0 && blockY < FBlockHeight;
  }
  // The block, or outside the grid the spare block (after a console line).
  TAOIBlock& GetBlock(int blockX, int blockY);
  TAOIBlock& GetBlock(TMapPoint block) { return GetBlock(block.X, block.Y); }
  // The 5 x 5 area around a block, cut at the grid's edges.
  TAOIRect GetAreaRange(int blockX, int blockY) const;
  TAOIRect GetAreaRangeOfPoint(TMapPoint p) const {
    TMapPoint b = BlockOf(p);
    return GetAreaRange(b.X, b.Y);
  }

  // The character's position setter calls this before it stores newPoint.
  void UpdateAOI(TChara& chara, TMapPoint newPoint);
  // The monster's position setter; onAdd files a new monster silently.
  void UpdateAOI(TMonster& monster, TMapPoint newPoint, bool onAdd);

  // Every block, row by row (x fastest).
  auto begin() { return FBlocks.begin(); }
  auto end() { return FBlocks.end(); }

 private:
  // Calls leave for the blocks of oldArea outside newArea, then enter for the blocks of newArea
  // outside oldArea, each row by row.
  template <class Leave, class Enter>
  void CrossAreas(const TAOIRect& oldArea, const TAOIRect& newArea, Leave leave, Enter enter);

  TField* FField;
  int FBlockWidth;
  int FBlockHeight;
  std::vector<TAOIBlock> FBlocks;  // [y * FBlockWidth + x]
  TAOIBlock FTempBlock{this, -1000, -1000};
};
