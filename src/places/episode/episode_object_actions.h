// What characters do with the episode objects of an instance's fields: push, take up, put down,
// hit; and the removal of an object. Each checks the object's field, the character's reach and
// the object's state before it changes anything, then tells the field and the instance's hook.
// Under the global lock.
#pragma once

#include <cstdint>

class TChara;
class TEpisodeInstance;
class TEpisodeObject;

// Cells around the character within which it may take up or put down an object.
constexpr int kObjectReach = 2;

// An orthogonally adjacent pushable object moves one cell away from the character, which steps
// into the cell it left; otherwise the character alone gets the refusal.
void PushObject(TEpisodeInstance& instance, TEpisodeObject& object, TChara& chara);
// A takeable object that nobody carries, within reach, by a character carrying nothing.
void TakeUpObject(TEpisodeInstance& instance, TEpisodeObject& object, TChara& chara);
// Forced (the carrier died, was hemmed in or left): put at (x, y), no hook. Unforced: only by
// its carrier, on a free cell within reach.
void TakeDownObject(TEpisodeInstance& instance, TEpisodeObject& object, TChara& chara, int x, int y, bool forced);
// A hit: a value above the HP destroys the object, any other takes one point.
void DamageObject(TEpisodeInstance& instance, TEpisodeObject& object, int32_t value, TChara& chara);
// Off the field's live objects (it stays alive until the field goes); its carrier lets go.
void ReserveDelete(TEpisodeObject& object);
