// Events of an episode instance: objects updated every instance frame until they say they are
// finished. The instance holds them by counted reference (a spawner is also held by the monsters
// it made). All under the global lock.
#pragma once

#include <functional>

class IEpisodeEvent {
 public:
  virtual ~IEpisodeEvent() = default;
  virtual bool Finished() const = 0;
  virtual void Update() = 0;
};

class TCustomEpisodeEvent : public IEpisodeEvent {
 public:
  bool Finished() const override { return FFinished; }

 protected:
  bool FFinished = false;
};

// Asks its predicate every update until it answers true.
class TAnonEpisodeEvent : public TCustomEpisodeEvent {
 public:
  explicit TAnonEpisodeEvent(std::function<bool()> predicate) : FPredicate(std::move(predicate)) {}
  void Update() override {
    if (!FFinished && FPredicate()) FFinished = true;
  }

 private:
  std::function<bool()> FPredicate;
};
