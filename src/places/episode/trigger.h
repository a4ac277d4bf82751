// Triggers of an episode instance: a condition (asked once per instance update) and an action
// fired once when it holds; the instance owns its triggers and frees each once fired. Conditions
// and trigger kinds here; all under the global lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/points.h"
#include "protocol/kel_packet.h"

class TEpisodeInstance;
class TSpawner;

class ITriggerCondition {
 public:
  virtual ~ITriggerCondition() = default;
  virtual bool CanFire() = 0;
};

// Fires on the next update.
class TNoTimeCondition : public ITriggerCondition {
 public:
  bool CanFire() override { return true; }
};

// Made with N, fires on the (N + 1)-th update.
class TTimerCondition : public ITriggerCondition {
 public:
  explicit TTimerCondition(uint32_t ticks) : FTick(ticks) {}
  bool CanFire() override;

 private:
  uint32_t FTick;
};

// Fires from the first update at which any character of the instance, on any of its fields,
// stands inside the rectangle (inclusive), and from then on.
class TEnterCondition : public ITriggerCondition {
 public:
  TEnterCondition(TEpisodeInstance& instance, TMapPoint minPoint, TMapPoint maxPoint)
      : FInstance(instance), FMinPoint(minPoint), FMaxPoint(maxPoint) {}
  bool CanFire() override;

 private:
  bool FCanFire = false;
  TEpisodeInstance& FInstance;
  TMapPoint FMinPoint, FMaxPoint;
};

class TTrigger {
 public:
  explicit TTrigger(std::shared_ptr<ITriggerCondition> condition) : FCondition(std::move(condition)) {}
  virtual ~TTrigger() = default;
  bool CanFire() { return FCondition->CanFire(); }
  virtual void Fire() = 0;

 private:
  std::shared_ptr<ITriggerCondition> FCondition;
};

// Starts its spawner: appends it to the instance's events.
class TSpawnTrigger : public TTrigger {
 public:
  TSpawnTrigger(std::shared_ptr<ITriggerCondition> condition, TEpisodeInstance& instance,
                std::shared_ptr<TSpawner> spawner);
  void Fire() override;
  const std::shared_ptr<TSpawner>& Spawner() const { return FSpawner; }

 private:
  TEpisodeInstance& FInstance;
  std::shared_ptr<TSpawner> FSpawner;
};

// The result to every character: the one-team form or, with several teams, the race form.
class TResultTrigger : public TTrigger {
 public:
  TResultTrigger(std::shared_ptr<ITriggerCondition> condition, TEpisodeInstance& instance)
      : TTrigger(std::move(condition)), FInstance(instance) {}
  void Fire() override;

 private:
  TEpisodeInstance& FInstance;
};

// Sends every character of the instance back to the school service.
class TGotoSchoolTrigger : public TTrigger {
 public:
  TGotoSchoolTrigger(std::shared_ptr<ITriggerCondition> condition, TEpisodeInstance& instance)
      : TTrigger(std::move(condition)), FInstance(instance) {}
  void Fire() override;

 private:
  TEpisodeInstance& FInstance;
};

class TSendPacketTrigger : public TTrigger {
 public:
  TSendPacketTrigger(std::shared_ptr<ITriggerCondition> condition, TEpisodeInstance& instance,
                     IKelPacket packet)
      : TTrigger(std::move(condition)), FInstance(instance), FPacket(std::move(packet)) {}
  void Fire() override;

 private:
  TEpisodeInstance& FInstance;
  IKelPacket FPacket;
};

class TCallTrigger : public TTrigger {
 public:
  TCallTrigger(std::shared_ptr<ITriggerCondition> condition, std::function<void()> proc)
      : TTrigger(std::move(condition)), FProc(std::move(proc)) {}
  void Fire() override { FProc(); }

 private:
  std::function<void()> FProc;
};

// Conditions as the episodes write them.
inline std::shared_ptr<ITriggerCondition> NoTime() { return std::make_shared<TNoTimeCondition>(); }
inline std::shared_ptr<ITriggerCondition> AfterTicks(uint32_t ticks) {
  return std::make_shared<TTimerCondition>(ticks);
}
