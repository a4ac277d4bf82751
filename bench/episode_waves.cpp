// Episode 61's waves with 50 parties at once: 50 instances of the gym clean-up on the sample
// world (in-process, no sockets), four members each, the request answered and half of every
// party in the hall, so the six passage spawners and the hall's five endless ones run. One
// iteration is one frame of every instance (triggers, spawners, monster AI, notices); each
// party catches one ball every 15 frames, so the waves keep coming for the whole minute.
// Counters: the slowest frame, the monsters alive at the peak, and the memory of the process
// before the parties formed and after they all ended.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "places/episode/episode_instance.h"
#include "places/episode/episode_registry.h"
#include "places/game_world.h"
#include "services/game/episode_field_loading.h"
#include "support/in_process_world.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/monster/monster.h"

namespace {

constexpr int kParties = 50, kMembers = 4, kCatchEvery = 15;

class TCountingConnection : public ICharaConnection {
 public:
  void SendPacket(const IKelPacket&) override { ++Sent; }
  void Disconnect() override {}
  void ReleaseAndDisconnect() override {}
  int64_t Sent = 0;
};

long RssKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 10, '\n');
  }
  return 0;
}

void BM_Episode61FiftyParties(benchmark::State& state) {
  TInProcessWorld server;
  std::unique_lock lock(server.Lock());
  long before = RssKiB();
  TEpisodeEnv env = server.World().EpisodeEnv();
  uint32_t now = 1000;
  env.Now = [&now] { return now; };
  std::vector<std::unique_ptr<TCountingConnection>> connections;
  std::vector<TChara*> members;
  std::vector<std::unique_ptr<TEpisodeInstance>> parties;
  for (int p = 0; p < kParties; ++p) {
    TEpisodeRoomInfo info;
    info.EpisodeID = 61;
    auto& instance = parties.emplace_back(CreateEpisodeInstance(nullptr, 61, env, info));
    for (int m = 0; m < kMembers; ++m) {
      TChara& chara = server.World().Charas().Add("gym" + std::to_string(p) + "m" + std::to_string(m), "pw");
      TMakeCharaRec rec;
      rec.Name = "gym" + std::to_string(p * kMembers + m);
      rec.Sex = 1;
      rec.School = 1;
      rec.BloodType = 1;
      chara.LoadChara(rec);
      connections.push_back(std::make_unique<TCountingConnection>());
      chara.SetContext(connections.back().get());
      chara.SetCharaLogin(true);
      instance->AddArriving(chara);
      chara.SetFieldState(TFieldState::fsEpisode);
      instance->EnterCharacter(chara);
      TEpisodeStartPos start = instance->GetEpisodeStartPos(chara);
      chara.Field = nullptr;
      chara.StartMoveToField(start.FieldID, start.X, start.Y, TMoveMethod::mmNormal);
      SendEpisodeFieldInfoDone(chara, *instance);
      members.push_back(&chara);
    }
    TChara& leader = *members[size_t(p * kMembers)];
    if (instance->TakeDialogAnswer(leader, 1)) instance->OnDialogSelected(leader, 1, 0, 0);
    members[size_t(p * kMembers + 2)]->SetPoint({58, 38});
    members[size_t(p * kMembers + 3)]->SetPoint({62, 30});
  }

  size_t peak = 0;
  double slowest = 0;
  int frame = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    now += 33;
    for (auto& instance : parties) instance->Update();
    if (++frame % kCatchEvery == 0) {
      for (auto& instance : parties) {
        TField& gym = instance->FieldList()[0];
        for (auto& [id, monster] : gym.MonsterList()) {
          if (monster->IsDead()) continue;
          monster->Damage(nullptr, monster->CurrentHp());
          gym.Remove(*monster);
          break;
        }
      }
    }
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    size_t alive = 0;
    for (auto& instance : parties) alive += instance->FieldList()[0].MonsterList().size();
    peak = std::max(peak, alive);
    for (TChara* chara : members) chara->SetCurrentHP(chara->MaxHP());
  }
  for (TChara* chara : members) chara->SetCharaLogin(false);
  parties.clear();
  state.counters["slowest_frame_ms"] = slowest;
  state.counters["peak_monsters"] = double(peak);
  state.counters["rss_before_MiB"] = double(before) / 1024.0;
  state.counters["rss_after_MiB"] = double(RssKiB()) / 1024.0;
}

// 1800 frames: one minute of play at 30 frames a second.
BENCHMARK(BM_Episode61FiftyParties)->Iterations(1800)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
