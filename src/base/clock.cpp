/*
 * Gives the frame loop either the host's tick clock or a rated clock. The rated clock scales
 * elapsed host time by FRate, starting from the tick at construction, and shortens its sleeps by
 * the same factor.
 */
#include "base/clock.h"

#include <stdexcept>
#include <thread>

#include "base/tick.h"

uint32_t TSteadyClock::Now() const { return TickCount(); }

void TSteadyClock::Sleep(uint32_t ms) const { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TRatedClock::TRatedClock(uint32_t rate, TSource source)
    : FRate(rate),
      FSource(source ? std::move(source) : TSource([] { return std::chrono::steady_clock::now(); })),
      FStart(FSource()),
      FStartTick(TickCount()) {
  // Checked after the members are set; an empty source falls back to steady_clock.
  if (rate == 0) throw std::invalid_argument("the clock rate must be 1 or more");
}

uint32_t TRatedClock::Now() const {
  // Counted in microseconds of the host, so a fast clock still moves between two host ticks.
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(FSource() - FStart).count();
  // With rate 60, 1500 µs elapsed add 90 ms; the uint32_t sum wraps like TickCount.
  return FStartTick + uint32_t(uint64_t(micros) * FRate / 1000);
}

void TRatedClock::Sleep(uint32_t ms) const {
  // With rate 60, Sleep(1000) waits 16666 µs of host time.
  std::this_thread::sleep_for(std::chrono::microseconds(uint64_t(ms) * 1000 / FRate));
}
