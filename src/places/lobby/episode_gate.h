// TEpisodeGate: the fixed object of a field that leads into an episode's lobby. Read from the
// field's score files; owned by the field's object list. The gate owns its lobby (made by the
// lobby code once the gate is read); a rebuilt gate may take over the old gate's lobby with
// std::swap. Used under the global lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "world/field/field_object.h"

class TLobby;
struct TEpisodeData;

class TEpisodeGate : public TFieldObject {
 public:
  TEpisodeGate();
  ~TEpisodeGate() override;
  std::unique_ptr<TLobby> Lobby;
  // An episode offered at the gate, as read from the score file; the lobby code makes its lobby
  // entries from these.
  struct TOffer {
    int32_t ID = 0;
    int32_t Grade = 0;
    const TEpisodeData* Data = nullptr;
  };
  std::vector<TOffer> Episodes;
};
