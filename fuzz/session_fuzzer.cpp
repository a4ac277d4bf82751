// Sessions of every service in one process, fed sequences of frames whose IDs are drawn from the
// message catalogue, so every handler of every service is reached, including handlers added
// later, without changing this harness. The input picks the service, where the connection
// starts (no entry yet, entered, entered with the field loaded; the frames themselves take the
// character into lobbies, rooms and episodes), a character of a small pool, then frames:
//   [choice][length][body...]  choice < 250: the n-th client request of the service (modulo);
//                              250..254: a world frame runs; 255: a raw 16-bit ID follows.
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "base/log.h"
#include "places/game_world.h"
#include "protocol/catalogue.h"
#include "protocol/message_ids.h"
#include "protocol/messages/login_requests.h"
#include "protocol/messages/world_requests.h"
#include "support/in_process_clients.h"
#include "support/in_process_world.h"
#include "world/accounts/chara_db.h"
#include "world/chara/chara.h"

namespace {

using namespace client;

constexpr int kPoolSize = 6;

struct TService {
  const char* Name;
  TServiceKind Kind;  // 0: the admin service, whose IDs are taken raw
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
      if (kind)
        for (const TMessageInfo& info : MessageCatalogue())
          if (info.Direction == TMessageDirection::mdClientToServer && (info.Services & kind))
            service.Requests.push_back(info.ID);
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
    return new THarness();
  }();
  return *harness;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  THarness& h = Harness();
  if (size < 3) return 0;
  const TService& service = h.Services[data[0] % h.Services.size()];
  int start = data[1] % 3;
  int32_t charaID = h.CharaIDs[data[2] % h.CharaIDs.size()];
  std::span<const uint8_t> rest(data + 3, size - 3);

  auto connection = h.World.Connect(service.Name);
  std::unique_ptr<TInProcessConnection> comm;
  bool enters = start > 0 && service.Kind != skLogin && service.Kind != 0;
  if (enters) {
    connection->Send(TMsgEnterSvrReq(charaID, h.RenewKey(charaID)));
    if (start == 2 && service.Kind != skComm) connection->Send(TMsgGameFieldLoadingDoneReq());
    connection->ReceiveAll();
  } else if (start > 0 && service.Kind == skLogin) {
    connection->Send(TMsgCheckVersionNtf(kClientVersion));
  }

  size_t pos = 0;
  std::vector<uint8_t> frame;
  while (pos < rest.size() && connection->IsOpen()) {
    uint8_t choice = rest[pos++];
    uint16_t id;
    if (choice >= 250 && choice < 255) {
      h.World.RunFrame();
      continue;
    }
    if (choice == 255 || service.Requests.empty()) {
      if (pos + 2 > rest.size()) break;
      id = uint16_t(rest[pos] | rest[pos + 1] << 8);
      pos += 2;
    } else {
      id = service.Requests[choice % service.Requests.size()];
    }
    size_t length = pos < rest.size() ? rest[pos++] : 0;
    length = std::min(length, rest.size() - pos);
    frame.assign({uint8_t(id), uint8_t(id >> 8)});
    frame.insert(frame.end(), rest.begin() + pos, rest.begin() + pos + length);
    pos += length;
    connection->Feed(frame);
    connection->ReceiveAll();  // keep the recorder from growing
  }
  connection.reset();  // the disconnect handling: the character leaves the world
  return 0;
}
