/*
 * Stress traffic for the soak mode: each pass connects to a random configured port and does one of
 * four things chosen at random. It sends raw bytes, sends catalogue requests with random bodies,
 * floods small frames, or parks the connection silently. All choices come from an mt19937 seeded
 * by config.Seed. Each failure to connect, send or receive counts as refused.
 */
#include "hostile.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <random>
#include <thread>

#include "client/frame_client.h"
#include "protocol/catalogue.h"
#include "protocol/kel_packet.h"

namespace {

// Client requests of the catalogue, for frames the server will dispatch.
const std::vector<uint16_t>& RequestIDs() {
  // Built once, on first use, from the message catalogue.
  static const std::vector<uint16_t> ids = [] {
    std::vector<uint16_t> list;
    for (const TMessageInfo& info : MessageCatalogue())
      if (info.Direction == TMessageDirection::mdClientToServer) list.push_back(info.ID);
    return list;
  }();
  return ids;
}

// Six-byte header: the body length as four little-endian bytes, then the ID as two. A 3-byte body
// with ID 0x0102 gives 03 00 00 00 02 01 before the body.
std::vector<uint8_t> Frame(uint16_t id, const std::vector<uint8_t>& body) {
  uint32_t n = uint32_t(body.size());
  std::vector<uint8_t> bytes(6 + body.size());
  for (int i = 0; i < 4; ++i) bytes[size_t(i)] = uint8_t(n >> (8 * i));
  bytes[4] = uint8_t(id);
  bytes[5] = uint8_t(id >> 8);
  std::copy(body.begin(), body.end(), bytes.begin() + 6);
  return bytes;
}

}  // namespace

void RunHostile(const THostileConfig& config, std::chrono::steady_clock::time_point until, THostileCounts& counts) {
  std::mt19937 random(config.Seed);
  // pick(n) gives a value in [0, n); n must be positive, so config.Ports must not be empty.
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  auto bytes = [&](size_t n) {
    std::vector<uint8_t> b(n);
    for (auto& x : b) x = uint8_t(random());
    return b;
  };
  // Parked clients stay open while held here; popping the front destroys the oldest.
  std::deque<std::unique_ptr<TFrameClient>> halfOpen;
  while (std::chrono::steady_clock::now() < until) {
    uint16_t port = config.Ports[size_t(pick(int(config.Ports.size())))];
    auto client = std::make_unique<TFrameClient>();
    try {
      client->Connect(config.Host, port, config.SourceAddress);
      ++counts.Connections;
      switch (pick(4)) {
        case 0:  // random bytes, several "frames" worth
          // One to eight chunks, each of 1 to 300 random bytes.
          for (int i = 0; i < 1 + pick(8); ++i) {
            client->SendRaw(bytes(size_t(1 + pick(300))));
            ++counts.Frames;
          }
          break;
        case 1: {  // catalogue requests with random bodies, some bytes of the header flipped
          for (int i = 0; i < 1 + pick(16); ++i) {
            const auto& ids = RequestIDs();
            std::vector<uint8_t> frame = Frame(ids[size_t(pick(int(ids.size())))], bytes(size_t(pick(120))));
            // One frame in four gets a single bit flipped at a random position, header included.
            if (pick(4) == 0) frame[size_t(pick(int(frame.size())))] ^= uint8_t(1 << pick(8));
            client->SendRaw(frame);
            ++counts.Frames;
          }
          break;
        }
        case 2: {  // a flood of small frames on one connection
          std::vector<uint8_t> flood;
          const auto& ids = RequestIDs();
          // 500 frames with bodies of 0 to 7 bytes, joined and sent in one write.
          for (int i = 0; i < 500; ++i) {
            auto frame = Frame(ids[size_t(pick(int(ids.size())))], bytes(size_t(pick(8))));
            flood.insert(flood.end(), frame.begin(), frame.end());
          }
          client->SendRaw(flood);
          counts.Frames += 500;
          break;
        }
        case 3:  // half-open: a header or nothing, then silence
          // Three bytes, fewer than a full six-byte header.
          if (pick(2)) client->SendRaw({64, 0, 0});
          halfOpen.push_back(std::move(client));
          while (int(halfOpen.size()) > config.MaxHalfOpen) halfOpen.pop_front();
          // Skips the read, so a parked connection is never read.
          continue;
      }
      // Read whatever came back without waiting on it; a closed connection is the server's answer.
      try {
        // Waits only 1 ms; a throw here means the server closed the connection.
        client->Receive(std::chrono::milliseconds(1));
      } catch (const std::exception&) {
        ++counts.Refused;
      }
    } catch (const std::exception&) {
      ++counts.Refused;
      // A short pause after a failure keeps the loop from spinning on refused connects.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}
