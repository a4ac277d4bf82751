// The global lock handed over for the length of a scope, and taken back as often as it was held.
#include "base/global_lock.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

// Taking and releasing the lock on a new thread tells whether some thread other than the caller
// holds it; get() waits for that thread.
bool OtherThreadCanTake(TGlobalLock& lock) {
  return std::async(std::launch::async, [&] {
           if (!lock.try_lock()) return false;
           lock.unlock();
           return true;
         }).get();
}

// This thread holds the lock twice. The scope drops both holds so another thread can take it, and
// takes both back on exit, so one unlock still leaves it held.
TEST(GlobalLock, UnlockedScopeReleasesEveryHoldAndRestoresThem) {
  TGlobalLock lock;
  lock.lock();
  lock.lock();
  {
    TUnlockedScope unlocked(lock);
    EXPECT_FALSE(lock.HeldByThisThread());
    EXPECT_TRUE(OtherThreadCanTake(lock));
  }
  EXPECT_TRUE(lock.HeldByThisThread());
  lock.unlock();
  EXPECT_FALSE(OtherThreadCanTake(lock)) << "held twice again: one release leaves it held";
  lock.unlock();
  EXPECT_TRUE(OtherThreadCanTake(lock));
}

// A scope on a thread without a hold neither releases another thread's hold nor takes the lock on
// exit, whether the lock is held elsewhere or free.
TEST(GlobalLock, UnlockedScopeOnAThreadThatDoesNotHoldItChangesNothing) {
  TGlobalLock lock;
  std::promise<void> taken, done;
  std::thread holder([&] {
    std::lock_guard hold(lock);
    taken.set_value();
    done.get_future().wait();
  });
  taken.get_future().wait();
  {
    TUnlockedScope unlocked(lock);
    EXPECT_FALSE(lock.try_lock()) << "the other thread still holds it";
  }
  done.set_value();
  holder.join();
  {
    TUnlockedScope unlocked(lock);  // held by nobody
  }
  EXPECT_FALSE(lock.HeldByThisThread());
  EXPECT_TRUE(OtherThreadCanTake(lock));
}

}  // namespace
