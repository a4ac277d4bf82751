// The session harness's inputs as a list of whole steps, and the mutations that keep them whole:
// a byte-level mutation of the whole input would mostly cut a request in two and shift every
// request after it, so that the fuzzer would spend its time on frames no client sends. Layout:
//   [service][start][character] then steps, each
//   [choice][length][body...]  choice < 250: a request of the service's list (modulo);
//   [choice]                   250..254: a world frame runs;
//   [255][id lo][id hi][length][body...]: a raw ID (every choice below 250 too, on a service
//                              without a request list).
// A body cut by the end of the input is shorter than its length byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace session_steps {

constexpr size_t kHeaderSize = 3;
constexpr uint8_t kFrameStep = 250;
constexpr uint8_t kRawID = 255;

using TStep = std::vector<uint8_t>;

inline bool IsFrameStep(uint8_t choice) { return choice >= kFrameStep && choice < kRawID; }

// Where a step's body starts (its length byte just before), or 0 for a world frame.
inline size_t BodyOffset(const TStep& step, bool rawIDs) {
  if (step.empty() || IsFrameStep(step[0])) return 0;
  return step[0] == kRawID || rawIDs ? 4 : 2;
}

inline std::vector<TStep> Split(std::span<const uint8_t> steps, bool rawIDs) {
  std::vector<TStep> list;
  size_t pos = 0;
  while (pos < steps.size()) {
    size_t start = pos;
    uint8_t choice = steps[pos++];
    if (!IsFrameStep(choice)) {
      if (choice == kRawID || rawIDs) pos = std::min(pos + 2, steps.size());
      size_t length = pos < steps.size() ? steps[pos++] : 0;
      pos = std::min(pos + length, steps.size());
    }
    list.emplace_back(steps.begin() + start, steps.begin() + pos);
  }
  return list;
}

// The length byte follows the body, so that a step stays whole after its body changed.
inline void FixLength(TStep& step, bool rawIDs) {
  size_t offset = BodyOffset(step, rawIDs);
  if (offset == 0) return;
  step.resize(std::max(step.size(), offset));
  if (step.size() - offset > 255) step.resize(offset + 255);
  step[offset - 1] = uint8_t(step.size() - offset);
}

inline size_t Join(std::span<const uint8_t> header, const std::vector<TStep>& steps, uint8_t* out, size_t maxSize) {
  if (maxSize < header.size()) return 0;
  size_t size = header.size();
  std::copy(header.begin(), header.end(), out);
  for (const TStep& step : steps) {
    if (size + step.size() > maxSize) break;
    std::copy(step.begin(), step.end(), out + size);
    size += step.size();
  }
  return size;
}

// A request with a body of a few bytes, mostly zeros (counts, indexes and flags the handlers
// read first are small numbers).
inline TStep NewRequest(std::minstd_rand& random, bool rawIDs) {
  TStep step{uint8_t(random() % kFrameStep)};
  if (rawIDs) step.insert(step.end(), {uint8_t(random()), uint8_t(random())});
  size_t offset = step.size() + 1;
  step.resize(offset + random() % 24, 0);
  for (size_t i = offset; i < step.size(); ++i)
    if (random() % 2) step[i] = uint8_t(random() % 4 ? random() % 8 : random());
  FixLength(step, rawIDs);
  return step;
}

// `rawIDs` tells, from the service byte, whether the service takes raw IDs.
template <class TRawIDs>
size_t Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed, TRawIDs rawIDsOf) {
  std::minstd_rand random(seed);
  uint8_t header[kHeaderSize] = {};
  std::copy(data, data + std::min(size, kHeaderSize), header);
  bool rawIDs = rawIDsOf(header[0]);
  std::vector<TStep> steps =
      Split(std::span<const uint8_t>(data, size).subspan(std::min(size, kHeaderSize)), rawIDs);
  size_t at = steps.empty() ? 0 : random() % steps.size();
  switch (random() % 8) {
    case 0: header[random() % kHeaderSize] = uint8_t(random()); break;
    case 1: steps.insert(steps.begin() + at, NewRequest(random, rawIDs)); break;
    case 2: steps.insert(steps.begin() + at, TStep{kFrameStep}); break;
    case 3:
      if (!steps.empty()) steps.erase(steps.begin() + at);
      break;
    case 4:
      if (!steps.empty()) {
        TStep again = steps[at];
        steps.insert(steps.begin() + at, std::move(again));
      }
      break;
    case 5:
      if (steps.size() > 1) std::swap(steps[at], steps[random() % steps.size()]);
      break;
    case 6:  // the same body to another request
      if (!steps.empty() && BodyOffset(steps[at], rawIDs) == 2) steps[at][0] = uint8_t(random() % kFrameStep);
      break;
    default: {
      if (steps.empty() || BodyOffset(steps[at], rawIDs) == 0) {
        steps.insert(steps.begin() + at, NewRequest(random, rawIDs));
        break;
      }
      TStep& step = steps[at];
      size_t offset = BodyOffset(step, rawIDs);
      // A step cut by the end of the input may stop before its body, or even its length byte.
      size_t body = step.size() > offset ? step.size() - offset : 0;
      step.resize(offset + 255);
      step.resize(offset + LLVMFuzzerMutate(step.data() + offset, body, 255));
      FixLength(step, rawIDs);
    }
  }
  return Join(header, steps, data, maxSize);
}

// The header and first steps of one input, then the last steps of the other.
// Both are read with the layout of the first one's service.
template <class TRawIDs>
size_t CrossOver(std::span<const uint8_t> a, std::span<const uint8_t> b, uint8_t* out, size_t maxSize, unsigned seed,
                 TRawIDs rawIDsOf) {
  std::minstd_rand random(seed);
  bool rawIDs = !a.empty() && rawIDsOf(a[0]);
  std::vector<TStep> first = Split(a.subspan(std::min(a.size(), kHeaderSize)), rawIDs);
  std::vector<TStep> second = Split(b.subspan(std::min(b.size(), kHeaderSize)), rawIDs);
  first.resize(first.empty() ? 0 : random() % (first.size() + 1));
  second.erase(second.begin(), second.begin() + (second.empty() ? 0 : random() % second.size()));
  first.insert(first.end(), second.begin(), second.end());
  return Join(a.first(std::min(a.size(), kHeaderSize)), first, out, maxSize);
}

}  // namespace session_steps
