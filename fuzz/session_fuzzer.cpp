// Sessions of every service in one process, fed sequences of frames whose IDs are drawn from the
// message catalogue (the admin service's from its own protocol), so every handler of every
// service is reached, including handlers added later, without changing this harness. The input
// picks the service, where the connection starts (no entry yet, entered, entered with the field
// loaded; for the admin service, logged in with the right password or not; the frames themselves
// take the character into lobbies, rooms and episodes), a character of a small pool, then whole requests
// and world frames (session_steps.h), which the fuzzer's mutations keep whole. After each input
// the world's invariants must hold (world_invariants.h); a broken one aborts, as a finding.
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
#include "fuzz_root.h"
#include "places/game_world.h"
#include "protocol/catalogue.h"
#include "protocol/message_ids.h"
#include "protocol/messages/admin_layout.h"
#include "protocol/messages/admin_messages.h"
#include "protocol/messages/login_requests.h"
#include "protocol/messages/world_requests.h"
#include "support/in_process_clients.h"
#include "support/in_process_world.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"
#include "session_steps.h"
#include "world_invariants.h"

namespace {

using namespace client;
using namespace session_steps;

constexpr int kPoolSize = 6;

struct TService {
  const char* Name;
  TServiceKind Kind;  // 0: the admin service
  std::vector<uint16_t> Requests;
};

struct THarness {
  TInProcessWorld World;
  std::vector<TService> Services;
  std::vector<int32_t> CharaIDs;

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
  }

  int32_t RenewKey(int32_t charaID) {
    std::lock_guard lock(World.Lock());
    TChara* chara = World.World().Charas().TryGetByCharaID(charaID);
    if (!chara) return 0;
    chara->RenewSessionKey();
    return chara->SessionKey;
  }
};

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
  int start = data[1] % 3;
  int32_t charaID = h.CharaIDs[data[2] % h.CharaIDs.size()];
  std::span<const uint8_t> rest(data + 3, size - 3);

  auto connection = h.World.Connect(service.Name);
  bool enters = start > 0 && service.Kind != skLogin && service.Kind != 0;
  if (enters) {
    connection->Send(TMsgEnterSvrReq(charaID, h.RenewKey(charaID)));
    if (start == 2 && service.Kind != skComm) connection->Send(TMsgGameFieldLoadingDoneReq());
    connection->ReceiveAll();
  } else if (start > 0 && service.Kind == skLogin) {
    connection->Send(TMsgCheckVersionNtf(kClientVersion));
  } else if (start > 0 && service.Kind == 0) {
    connection->Send(TMsgAdminLoginReq(h.World.Settings().AuthPassword, true));
    connection->ReceiveAll();
  }

  bool rawIDs = service.Requests.empty();
  std::vector<uint8_t> frame;
  for (const TStep& step : Split(rest, rawIDs)) {
    if (!connection->IsOpen()) break;
    size_t offset = BodyOffset(step, rawIDs);
    if (offset == 0) {
      h.World.RunFrame();
      continue;
    }
    if (step.size() < offset - 1) break;  // the raw ID is cut off
    uint16_t id = offset == 4 ? uint16_t(step[1] | step[2] << 8) : service.Requests[step[0] % service.Requests.size()];
    frame.assign({uint8_t(id), uint8_t(id >> 8)});
    frame.insert(frame.end(), step.begin() + std::min(offset, step.size()), step.end());
    connection->Feed(frame);
    connection->ReceiveAll();  // keep the recorder from growing
  }
  connection.reset();  // the disconnect handling: the character leaves the world
  if (std::string broken = BrokenInvariant(h.World.Lock(), h.World.World()); !broken.empty()) {
    std::fprintf(stderr, "broken invariant: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
