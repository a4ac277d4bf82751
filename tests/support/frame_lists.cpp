/*
 * Linear scans that copy matching frames, or just their IDs, into new vectors in received order;
 * an empty input gives an empty result.
 */
#include "support/frame_lists.h"

std::vector<TFrame> OfID(const std::vector<TFrame>& frames, uint16_t id) {
  std::vector<TFrame> found;
  for (const TFrame& f : frames)
    if (f.ID == id) found.push_back(f);
  return found;
}

std::vector<uint16_t> IDs(const std::vector<TFrame>& frames) {
  std::vector<uint16_t> ids;
  for (const TFrame& f : frames) ids.push_back(f.ID);
  return ids;
}
