// IClock: the millisecond clock that the world's timers and the frame loop run on, a 32-bit
// counter that wraps at 2^32 like TickCount. Made by the entry point (or a test) and handed to
// the world and the main object when they are made. Now from any thread; Sleep from the loop's.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

class IClock {
 public:
  virtual ~IClock() = default;
  virtual uint32_t Now() const = 0;
  // Lets `ms` milliseconds of this clock pass (the frame loop's rest).
  virtual void Sleep(uint32_t ms) const = 0;
};

// The host's clock: TickCount and a plain sleep.
class TSteadyClock final : public IClock {
 public:
  uint32_t Now() const override;
  void Sleep(uint32_t ms) const override;
};

// A clock that runs `rate` times as fast as the host's, from the host's tick at its making, so a
// server on it plays its minutes in seconds. Only the test build of the server offers it.
class TRatedClock final : public IClock {
 public:
  using TSource = std::function<std::chrono::steady_clock::time_point()>;

  explicit TRatedClock(uint32_t rate, TSource source = {});
  uint32_t Now() const override;
  void Sleep(uint32_t ms) const override;

 private:
  uint32_t FRate;
  TSource FSource;
  std::chrono::steady_clock::time_point FStart;
  uint32_t FStartTick;
};
