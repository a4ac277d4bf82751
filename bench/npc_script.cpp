// The NPC script runner: instructions per second of a busy script, and the longest a single
// request can hold the global lock: the worst script the caps allow (a self-jumping loop, or a
// function calling itself, run until the instruction cap ends it).
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "base/random.h"
#include "data/game_data.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/field_list.h"
#include "world/npc/npc.h"
#include "world/npc/npc_env.h"
#include "world/npc/npc_talk.h"

namespace {

class TCountingConnection : public ICharaConnection {
 public:
  void SendPacket(const IKelPacket&) override { ++Sent; }
  void Disconnect() override {}
  void ReleaseAndDisconnect() override {}
  int64_t Sent = 0;
};

struct TBenchNpcWorld {
  TBenchNpcWorld() {
    TWorldEnv worldEnv;
    worldEnv.StatusOf = [](int level) { return TStatusEntry{10 + level, 20, 30, 40}; };
    worldEnv.NextCharaID = [this] { return nextID++; };
    worldEnv.IssueTelNumber = [](uint16_t ending) { return int32_t(ending); };
    worldEnv.DefaultShout = [] { return false; };
    worldEnv.Fields = &fields;
    worldEnv.Items = &data.Items;
    worldEnv.ItemSerials = &serials;
    worldEnv.Random = &random;
    db = std::make_unique<TCharaDB>(std::move(worldEnv));
    chara = &db->Add("bench", "pw");
    TMakeCharaRec rec;
    rec.Name = "bench";
    rec.Sex = rec.School = rec.BloodType = 1;
    chara->LoadChara(rec);
    chara->SetContext(&connection);
    env.Fields = &fields;
    env.Library = &library;
    env.Random = &random;
    pugi::xml_document lib;
    lib.load_string("<l><function name='again'><inc varname='depth'/><call name='loop.again'/></function></l>");
    library.LoadFromNode("loop", lib.document_element());
  }

  std::shared_ptr<TNpc> Npc(const std::string& script) {
    pugi::xml_document document;
    document.load_string(("<npc id='1' shell='1' x='1' y='1' dir='0' init='main'><script name='main'>" + script +
                          "</script></npc>").c_str());
    return ReadNpc(document.document_element(), data);
  }

  TGameData data;
  TItemSerials serials;
  TRandom random{3};
  TFieldList fields;
  TNpcScoreLibrary library;
  TNpcEnv env;
  std::unique_ptr<TCharaDB> db;
  TChara* chara = nullptr;
  TCountingConnection connection;
  int32_t nextID = 256;
};

// A script of arithmetic, a condition and a switch, run to its end; counts instructions.
void BM_ScriptInstructions(benchmark::State& state) {
  TBenchNpcWorld world;
  std::string body = "<set varname='i' value='0'/>";
  for (int i = 0; i < 100; ++i)
    body += "<add varname='i' value='3'/><ifge varname='i' value='10'><sub varname='i' value='10'/></ifge>"
            "<switch varname='i'><case value='1'><inc varname='i'/></case></switch>";
  auto npc = world.Npc(body);
  for (auto _ : state) RunNpcAction(*world.chara, npc, "main", world.env.Now(), world.env);
  // 1 + 100 x (add, ifge, switch, plus the inner sub or inc on some passes): at least 301.
  state.counters["instructions/s"] = benchmark::Counter(301.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptInstructions)->Unit(benchmark::kMicrosecond);

// The worst single request: a loop that only the instruction cap ends.
void BM_WorstScriptSelfJump(benchmark::State& state) {
  TBenchNpcWorld world;
  auto npc = world.Npc("<inc varname='n'/><jump label='main'/>");
  world.chara->Variables.Add("n", int64_t(0));
  for (auto _ : state) RunNpcAction(*world.chara, npc, "main", world.env.Now(), world.env);
}
BENCHMARK(BM_WorstScriptSelfJump)->Unit(benchmark::kMillisecond);

// The same loop sending a chat line to the player on every pass (messages built and queued).
void BM_WorstScriptSelfJumpSending(benchmark::State& state) {
  TBenchNpcWorld world;
  auto npc = world.Npc("<sysmsg text='loop'/><jump label='main'/>");
  for (auto _ : state) RunNpcAction(*world.chara, npc, "main", world.env.Now(), world.env);
}
BENCHMARK(BM_WorstScriptSelfJumpSending)->Unit(benchmark::kMillisecond);

// The same with a library function calling itself (ends at the block depth).
void BM_WorstScriptRecursiveCall(benchmark::State& state) {
  TBenchNpcWorld world;
  auto npc = world.Npc("<set varname='depth' value='0'/><call name='loop.again'/><jump label='main'/>");
  for (auto _ : state) RunNpcAction(*world.chara, npc, "main", world.env.Now(), world.env);
}
BENCHMARK(BM_WorstScriptRecursiveCall)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
