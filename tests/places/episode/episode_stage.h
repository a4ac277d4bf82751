// TEpisodeStage: one episode instance on the sample world, driven frame by frame in the test's
// process (no sockets, no room): characters join it as the attraction service lets them in,
// load their fields with the service's real sequence, talk, answer, move, push and carry, and
// leave by logging out; monsters are killed directly. The clock is the stage's own, and the way
// back to the school service is recorded. Holds the global lock for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "places/episode/episode_env.h"
#include "protocol/kel_packet.h"
#include "support/in_process_world.h"
#include "world/world_fixture.h"

class TChara;
class TEpisodeInstance;
class TField;

class TEpisodeStage {
 public:
  explicit TEpisodeStage(int32_t episodeID, int32_t teamCount = 1);
  ~TEpisodeStage();

  TEpisodeInstance& Instance() { return *FInstance; }
  TField& Field(int32_t fieldID);

  // Logged in to the episode, sent to its start and done loading that field.
  TChara& Join(const std::string& name, uint8_t team = 0);
  // A warp inside the episode and the field load after it.
  void Warp(TChara& chara, int32_t fieldID, uint16_t x, uint16_t y);
  void MoveTo(TChara& chara, uint16_t x, uint16_t y);
  // The client's talk request, checked as the service checks it.
  void Talk(TChara& chara, int32_t npcID);
  // The client's answer, taken as the service takes it: false when the character was not shown
  // that dialog (or has answered that showing already).
  bool Answer(TChara& chara, int32_t dialogID);
  // A disconnect: the character logs out and so leaves the episode.
  void Leave(TChara& chara);

  void Frames(int count);
  void AdvanceClock(uint32_t milliseconds) { FNow += milliseconds; }
  // Kills up to `count` living monsters of the field (lowest IDs first); the number killed.
  int Kill(int32_t fieldID, int count = 1 << 30);
  int Alive(int32_t fieldID);
  // Frames and kills until `kills` monsters have died (at most `maxFrames` frames); the frames run.
  int KillUntil(int32_t fieldID, int kills, int maxFrames = 20000);

  // How many frames the character received that are byte for byte this message.
  int Received(const TChara& chara, const IKelPacket& expected);
  // How many frames with this message ID the character received.
  int ReceivedID(const TChara& chara, uint16_t id);
  TRecordingConnection& Connection(const TChara& chara);
  const std::vector<int32_t>& SentToSchool() const { return FSentToSchool; }

 private:
  TInProcessWorld FServer;
  std::unique_lock<TGlobalLock> FGuard;
  uint32_t FNow = 1000;
  TEpisodeEnv FEnv;
  std::vector<int32_t> FSentToSchool;
  std::vector<std::unique_ptr<TRecordingConnection>> FConnections;
  std::vector<TChara*> FCharas;
  std::unique_ptr<TEpisodeInstance> FInstance;
};
