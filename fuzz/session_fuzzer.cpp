// Sessions of every service in one process, fed sequences of frames whose IDs are drawn from the
// message catalogue (the admin service's from its own protocol), so every handler of every
// service is reached, including handlers added later, without changing this harness. The input
// picks the service, where the connection starts, a character of a small pool, then whole
// requests and world frames (session_steps.h), which the fuzzer's mutations keep whole.
// Where it starts: no entry yet, entered, or with the character in a place of the world: the
// town, the back hill (a hunt field), an episode gate's lobby, a wait room, the episode the room
// started, a trade with the next character of the pool, the town's shop or an NPC's dialog. The
// character gets there from the town with the requests our client sends (support/
// in_process_places.h) before the input's requests; the place's own connection (the attraction
// service's in the episode, the school service's elsewhere) then takes them, or the community
// service's, entered beside it. The admin service starts logged in with the right password or
// not, the login service past its version check or not. Each input starts from the same place:
// the character in the town's starting cell, on its feet. After each input every connection
// closes, a frame frees the rooms left, and the world's invariants must hold
// (world_invariants.h); a broken one aborts, as a finding, and so does a way into a place that
// fails. A way in costs 0.4 to 2.3 ms under the sanitizers; an input of the tree's corpus holds
// some 70 requests and 14 world frames, and 400 to 700 of them run per CPU second, the fewer the
// busier the machine (bench/RESULTS.md, "Fuzzing speed").
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "base/log.h"
#include "default_flags.h"
#include "fuzz_root.h"
#include "places/game_world.h"
#include "protocol/catalogue.h"
#include "protocol/message_ids.h"
#include "protocol/messages/admin_layout.h"
#include "protocol/messages/admin_messages.h"
#include "protocol/messages/login_requests.h"
#include "protocol/messages/world_requests.h"
#include "support/in_process_clients.h"
#include "support/in_process_places.h"
#include "support/in_process_world.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "world/field/field.h"
#include "world/field/field_list.h"
#include "session_steps.h"
#include "world_invariants.h"

namespace {

using namespace client;
using namespace session_steps;

constexpr int kPoolSize = 6;
constexpr int32_t kEpisode = 41;                                     // offered at the town's first gate
constexpr int32_t kDialogNpc = 101, kShopNpc = 102, kGuideNpc = 111;  // the guide's first answer: the back hill

// Where the input's connection starts (the start byte, modulo the count).
enum TStart : uint8_t {
  stNone,
  stEntered,
  stTown,
  stHuntField,
  stLobby,
  stWaitRoom,
  stEpisode,
  stTrade,
  stShop,
  stDialog,
  kStartCount
};

struct TService {
  const char* Name;
  TServiceKind Kind;  // 0: the admin service
  std::vector<uint16_t> Requests;
};

struct THarness {
  TInProcessWorld World;
  std::vector<TService> Services;
  std::vector<int32_t> CharaIDs;
  int32_t Gate = 0;

  THarness() {
    for (auto [name, kind] : {std::pair{"Login", skLogin}, {"School", skSchool}, {"Attraction", skAttraction},
                              {"Comm", skComm}, {"Admin", TServiceKind(0)}}) {
      TService service{name, kind, {}};
      if (kind) {
        for (const TMessageInfo& info : MessageCatalogue())
          if (info.Direction == TMessageDirection::mdClientToServer && (info.Services & kind))
            service.Requests.push_back(info.ID);
      } else {
        service.Requests = {admin_layout::kLoginReq,        admin_layout::kAccountListReq, admin_layout::kCreateAccountReq,
                            admin_layout::kDeleteAccountReq, admin_layout::kAccountInfoReq, admin_layout::kEditAccountReq,
                            admin_layout::kDamagedMarkReq,  admin_layout::kPlayerCountReq, admin_layout::kAnnounceReq,
                            admin_layout::kKeepAlive};
      }
      Services.push_back(std::move(service));
    }
    for (int i = 0; i < kPoolSize; ++i) {
      client::TInProcessPlayer player(World);
      player.Join("fz" + std::to_string(i));
      CharaIDs.push_back(player.CharaID());
    }
    Gate = client::GateOffering(World, kEpisode);
  }

  int32_t RenewKey(int32_t charaID) {
    std::lock_guard lock(World.Lock());
    TChara* chara = World.World().Charas().TryGetByCharaID(charaID);
    if (!chara) return 0;
    chara->RenewSessionKey();
    return chara->SessionKey;
  }

  // Whether the pool character is still there to enter (the admin service may delete it).
  bool MayEnter(int32_t charaID) {
    std::lock_guard lock(World.Lock());
    return World.World().Charas().TryGetByCharaID(charaID) != nullptr;
  }

  // A pool character, out of the world, with a new key, put back on its feet in the town's
  // starting cell, where its entry takes it: an earlier input may have left it anywhere, fallen.
  std::unique_ptr<client::TInProcessPlayer> Player(int32_t charaID) {
    {
      std::lock_guard lock(World.Lock());
      TChara& chara = *World.World().Charas().TryGetByCharaID(charaID);
      chara.Field = World.World().Fields().FindByID(kStartFieldID);
      chara.SetPoint(kStartPoint);
      chara.SetCurrentHP(chara.MaxHP());
    }
    return std::make_unique<client::TInProcessPlayer>(World, charaID, RenewKey(charaID));
  }

  bool HasRooms() {
    std::lock_guard lock(World.Lock());
    return World.World().Rooms().Count() > 0;
  }

  // Whether the character stands where the start put it.
  bool IsAt(int32_t charaID, TStart start) {
    std::lock_guard lock(World.Lock());
    const TChara& chara = *World.World().Charas().TryGetByCharaID(charaID);
    switch (start) {
      case stHuntField: return chara.Field && chara.Field->IsHuntField();
      case stLobby: return chara.FieldState() == TFieldState::fsLobby;
      case stWaitRoom: return chara.FieldState() == TFieldState::fsRoom;
      case stEpisode: return chara.FieldState() == TFieldState::fsEpisode;
      case stTrade: return chara.Trade != nullptr;
      case stShop: return !chara.EnterShop.expired();
      case stDialog: return !chara.ShownDialog.expired();
      default: return chara.FieldState() == TFieldState::fsNormal;
    }
  }
};

// The connections of one input: the one its requests go to, and those that hold the character
// (and the trade's partner) in its place.
struct TInputConnections {
  std::unique_ptr<TInProcessConnection> Own;
  std::unique_ptr<client::TInProcessPlayer> Player, Partner;
  TInProcessConnection* Requests = nullptr;

  // Closes them all: the disconnect handling takes the characters out of the world.
  void Close() {
    Own.reset();
    Player.reset();
    Partner.reset();
  }
};

// From the town into the place, with our client's requests.
void GoTo(THarness& h, TStart start, client::TInProcessPlayer& player, client::TInProcessPlayer* partner) {
  player.EnterAndLoad();
  switch (start) {
    case stHuntField:
      client::Answer(player, client::Talk(player, kGuideNpc).DialogID, 1);
      player.LoadField();
      break;
    case stLobby: client::EnterLobby(player, h.Gate); break;
    case stWaitRoom:
    case stEpisode:
      client::EnterLobby(player, h.Gate);
      client::MakeRoom(player, "fuzz", kEpisode);
      if (start == stEpisode) client::StartRoom(player, {&player});
      break;
    case stTrade:
      partner->EnterAndLoad();
      client::OpenTrade(player, *partner);
      break;
    case stShop: client::OpenShop(player, kShopNpc); break;
    case stDialog: client::Talk(player, kDialogNpc); break;
    default: break;
  }
  if (!h.IsAt(player.CharaID(), start)) {
    std::fprintf(stderr, "the way to start %d did not lead there\n", int(start));
    std::abort();
  }
}

// Opens the input's connection where the start byte says.
void Open(THarness& h, const TService& service, TStart start, size_t poolIndex, TInputConnections& c) {
  int32_t charaID = h.CharaIDs[poolIndex];
  int32_t partnerID = h.CharaIDs[(poolIndex + 1) % h.CharaIDs.size()];
  bool inPlace = start >= stTown && h.MayEnter(charaID) && (start != stTrade || h.MayEnter(partnerID)) &&
                 (service.Kind == skSchool || service.Kind == skComm || (service.Kind == skAttraction && start == stEpisode));
  if (inPlace) {
    c.Player = h.Player(charaID);
    if (start == stTrade) c.Partner = h.Player(partnerID);
    GoTo(h, start, *c.Player, c.Partner.get());
    if (service.Kind == skComm) {
      c.Player->EnterComm();
      c.Requests = c.Player->Comm.get();
      return;
    }
    c.Requests = start == stEpisode ? c.Player->Attraction.get() : c.Player->School.get();
    // A school entry while the character plays the episode: the input's own connection.
    if (service.Kind == skAttraction || start != stEpisode) return;
  }
  c.Own = h.World.Connect(service.Name);
  c.Requests = c.Own.get();
  if (start == stNone) return;
  if (service.Kind == skLogin) {
    c.Own->Send(TMsgCheckVersionNtf(kClientVersion));
  } else if (service.Kind == 0) {
    c.Own->Send(TMsgAdminLoginReq(h.World.Settings().AuthPassword, true));
  } else {
    int32_t key = c.Player ? c.Player->SessionKey() : h.RenewKey(charaID);
    c.Own->Send(TMsgEnterSvrReq(charaID, key));
    if (start >= stTown && service.Kind == skAttraction) c.Own->Send(TMsgGameFieldLoadingDoneReq());
  }
  c.Own->DropReceived();
}

THarness& Harness() {
  static THarness* harness = [] {
    SuppressLog();
    FuzzInMemory();
    return new THarness();
  }();
  return *harness;
}

bool TakesRawIDs(uint8_t serviceByte) {
  const auto& services = Harness().Services;
  return services[serviceByte % services.size()].Requests.empty();
}

}  // namespace

// An input here reaches tens of thousands of features, and libFuzzer's entropic schedule keeps
// count of the rare ones for every input it runs: with its default threshold (a feature is rare
// until seen 255 times) that count cost more than half of the time. Features seen 16 times stop
// being rare sooner, for about twice the inputs a second and as many edges reached.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  PrependFuzzerFlags(argc, argv, {"-entropic_feature_frequency_threshold=16"});
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  return Mutate(data, size, maxSize, seed, TakesRawIDs);
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize,
                                            uint8_t* out, size_t maxSize, unsigned int seed) {
  return CrossOver({a, aSize}, {b, bSize}, out, maxSize, seed, TakesRawIDs);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  THarness& h = Harness();
  if (size < 3) return 0;
  const TService& service = h.Services[data[0] % h.Services.size()];
  TStart start = TStart(data[1] % kStartCount);
  std::span<const uint8_t> rest(data + 3, size - 3);

  TInputConnections connections;
  Open(h, service, start, data[2] % h.CharaIDs.size(), connections);
  TInProcessConnection& connection = *connections.Requests;

  bool rawIDs = service.Requests.empty();
  std::vector<uint8_t> frame;
  for (const TStep& step : Split(rest, rawIDs)) {
    if (!connection.IsOpen()) break;
    size_t offset = BodyOffset(step, rawIDs);
    if (offset == 0) {
      h.World.RunFrame();
      continue;
    }
    if (step.size() < offset - 1) break;  // the raw ID is cut off
    uint16_t id = offset == 4 ? uint16_t(step[1] | step[2] << 8) : service.Requests[step[0] % service.Requests.size()];
    frame.assign({uint8_t(id), uint8_t(id >> 8)});
    frame.insert(frame.end(), step.begin() + std::min(offset, step.size()), step.end());
    connection.Feed(frame);
    connection.DropReceived();  // keep the recorder from growing
  }
  connections.Close();
  // A room whose episode was started is freed by the next frame, once its last player is gone.
  if (h.HasRooms()) h.World.RunFrame();
  if (std::string broken = BrokenInvariant(h.World.Lock(), h.World.World()); !broken.empty()) {
    std::fprintf(stderr, "broken invariant: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
