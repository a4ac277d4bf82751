// IFieldGenerator: a hunt field's monster generator as the field drives it. The spawning code
// implements it; the field owns its generator. Used under the global lock.
#pragma once

#include <cstdint>

class IFieldGenerator {
 public:
  virtual ~IFieldGenerator() = default;
  // One frame; forced during the start-up warm-up.
  virtual void Update(bool forced) = 0;
  // A monster that came from spawn point pointIndex left the field.
  virtual void DestroyMonster(int32_t monsterType, int32_t pointIndex) = 0;
};
