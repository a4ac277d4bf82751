// TFieldObject and its kinds: the fixed objects of a field (vending machines, lockers, hair
// dressers; the episode gate is the lobby code's), loaded from the field's score files. Owned by
// the field's TFieldObjectList; used under the global lock.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "protocol/messages/object_packets.h"

class TRandom;

// What a client is told of the object is all of its common part (ID, kind, shell, place ...).
class TFieldObject : public TFieldObjectInfo {
 public:
  TFieldObject() = default;
  TFieldObject(int32_t objectType, int32_t shellID) {
    ObjectType = objectType;
    ShellID = shellID;
  }
  virtual ~TFieldObject() = default;
};

struct TVMachineProduct {
  int32_t ItemType = 0;
  int32_t Amount = 0;
  bool Secret = false;
};

class TVMachine : public TFieldObject {
 public:
  TVMachine() : TFieldObject(3, 42) {}

  // Refills the machine when it is empty and has products.
  void Fill();
  // A product chosen uniformly, or null when the machine is empty or has none.
  const TVMachineProduct* RandomOne(TRandom& random) const;

  std::vector<std::unique_ptr<TVMachineProduct>> ProductList;
  int32_t TotalAmount = 0;
  int32_t MaxTotalAmount = 0;
  int64_t Price = 100;
};

class TLocker : public TFieldObject {
 public:
  TLocker() : TFieldObject(4, 0) {}
};

class THairDresser : public TFieldObject {
 public:
  THairDresser() : TFieldObject(6, 0) {}
};

class TFieldObjectList {
 public:
  void Add(std::unique_ptr<TFieldObject> object) { FItems.push_back(std::move(object)); }
  void Clear() { FItems.clear(); }
  // Takes every object out of the list (for a rebuild that keeps some of them).
  std::vector<std::unique_ptr<TFieldObject>> TakeAll() { return std::exchange(FItems, {}); }
  // First index or -1.
  int IndexOfObjectID(int32_t objectID) const;
  int IndexOfObjectSubID(int32_t subID) const;

  size_t Count() const { return FItems.size(); }
  TFieldObject& operator[](size_t i) const { return *FItems[i]; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<TFieldObject>> FItems;
};
