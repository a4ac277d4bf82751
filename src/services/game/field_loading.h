// What a client receives once it has loaded the field its character stands in: the fixed
// objects, NPCs and warp gates, the monsters and characters of its area, its own appearance to
// the others, the field's name and music. Shared by the services that move characters between
// fields. Called under the global lock.
#pragma once

class TChara;

// The fixed objects, NPCs and warp gates of the character's field, to the character.
void SendFixedObjects(TChara& chara);
// The field-loaded sequence for the character's place; clears IsFieldLoading.
void SendFieldInfoDoneNotify(TChara& chara);
