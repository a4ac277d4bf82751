/*
 * Keeps one optional failure record under a mutex. The first Failed call creates it, and later
 * calls replace its reason and add to its count. Succeeded returns the record and clears it.
 */
#include "app/save_status.h"

std::optional<TSaveStatus::TFailure> TSaveStatus::Failure() const {
  std::lock_guard lock(FMutex);
  return FFailure;
}

void TSaveStatus::Failed(const std::string& reason, std::chrono::system_clock::time_point now) {
  std::lock_guard lock(FMutex);
  // Since keeps the first failure's time: three failures give Passes 3 with the third one's
  // reason.
  if (!FFailure) FFailure = TFailure{now, {}, 0};
  FFailure->Reason = reason;
  ++FFailure->Passes;
}

std::optional<TSaveStatus::TFailure> TSaveStatus::Succeeded() {
  std::lock_guard lock(FMutex);
  return std::exchange(FFailure, std::nullopt);
}
