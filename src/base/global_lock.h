// TGlobalLock: the one re-entrant lock that guards the whole world, owned by the main object and
// taken only at the network entry points (connect, frame, close) and by the frame loop, the save
// and the shutdown. It knows which thread holds it and how often, so that the world's, the
// sessions' and the commands' entry points can assert that it is held, and so that
// TUnlockedScope can hand it over for a long pure computation.
#pragma once

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

// Thrown by TGlobalLock::AssertHeld: code that needs the lock ran without it.
class TLockNotHeld : public std::logic_error {
 public:
  TLockNotHeld() : std::logic_error("the global lock is not held by this thread") {}
};

class TGlobalLock {
 public:
  void lock() {
    FMutex.lock();
    if (FDepth++ == 0) FOwner.store(std::this_thread::get_id());
  }
  bool try_lock() {
    if (!FMutex.try_lock()) return false;
    if (FDepth++ == 0) FOwner.store(std::this_thread::get_id());
    return true;
  }
  void unlock() {
    if (--FDepth == 0) FOwner.store(std::thread::id());
    FMutex.unlock();
  }

  bool HeldByThisThread() const { return FOwner.load() == std::this_thread::get_id(); }
  // Throws TLockNotHeld unless this thread holds the lock.
  void AssertHeld() const {
    if (!HeldByThisThread()) throw TLockNotHeld();
  }

 private:
  friend class TUnlockedScope;

  std::recursive_mutex FMutex;
  std::atomic<std::thread::id> FOwner{};
  int FDepth = 0;  // how often the owner holds it; touched only by the owner
};

// Releases the global lock, however often this thread holds it, for the life of the scope and
// takes it back as often at the end; a thread that does not hold it changes nothing. For work
// that reads nothing of the world (a password hash): copy what it needs first, and check the
// world again after, since anything may have changed meanwhile. A message handler may do this
// because its connection's next message is not read until the handler returns.
class TUnlockedScope {
 public:
  explicit TUnlockedScope(TGlobalLock& lock) : FLock(lock) {
    if (!FLock.HeldByThisThread()) return;
    FDepth = FLock.FDepth;
    for (int i = 0; i < FDepth; ++i) FLock.unlock();
  }
  ~TUnlockedScope() {
    for (int i = 0; i < FDepth; ++i) FLock.lock();
  }
  TUnlockedScope(const TUnlockedScope&) = delete;
  TUnlockedScope& operator=(const TUnlockedScope&) = delete;

 private:
  TGlobalLock& FLock;
  int FDepth = 0;
};
