/*
 * Implements the cell and step checks and the correction rate limit declared in the header,
 * reading the character's held point, field state and map.
 */
#include "services/game/movement_rules.h"

#include <cstdlib>

#include "world/chara/chara.h"
#include "world/field/field.h"

bool IsAcceptableCell(const TChara& chara, TMapPoint cell) {
  TMapPoint held = chara.Point();
  // Distance is measured on each axis separately, on signed ints. For example, with (10,10) held,
  // a report of (18,3) passes (8 and 7), and (19,10) fails.
  if (std::abs(int(cell.X) - int(held.X)) > kMaxReportDistance ||
      std::abs(int(cell.Y) - int(held.Y)) > kMaxReportDistance)
    return false;
  bool inField = chara.FieldState() == TFieldState::fsNormal || chara.FieldState() == TFieldState::fsEpisode;
  if (inField) return chara.Field && chara.Field->MData().CanMove(cell.X, cell.Y);
  // Outside a normal or episode field, only the distance check applies.
  return true;
}

bool IsAcceptableStep(const TChara& chara, const TNextPoint& step) {
  return step.NextX >= -1 && step.NextX <= 1 && step.NextY >= -1 && step.NextY <= 1 &&
         IsAcceptableCell(chara, step.CurPoint);
}

bool TakePosCorrectionTurn(TChara& chara, uint32_t now) {
  // Unsigned difference: the millisecond clock wraps.
  if (chara.LastPosCorrection && now - *chara.LastPosCorrection < kPosCorrectionIntervalMs) return false;
  chara.LastPosCorrection = now;
  return true;
}
