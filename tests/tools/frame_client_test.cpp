// Our protocol client's frame reader over a real loopback socket: a zero timeout still takes a
// frame that has already come (the episode bots read what came between their actions that way).
#include "client/frame_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(FrameClient, AZeroTimeoutTakesFramesAlreadyComeAndOnlyThose) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

  TFrameClient client;
  client.Connect("127.0.0.1", ntohs(address.sin_port));
  int peer = accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  // Two frames in one write (body length, ID, body): the first awaited, the second then there.
  const std::vector<uint8_t> frames = {1, 0, 0, 0, 0x34, 0x12, 7, 0, 0, 0, 0, 0x78, 0x56};
  ASSERT_EQ(write(peer, frames.data(), frames.size()), ssize_t(frames.size()));

  auto first = client.Receive(3000ms);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->ID, 0x1234);
  EXPECT_EQ(first->Body, std::vector<uint8_t>{7});
  auto second = client.Receive(0ms);
  ASSERT_TRUE(second) << "the frame had come";
  EXPECT_EQ(second->ID, 0x5678);
  EXPECT_FALSE(client.Receive(0ms)) << "nothing more came";
  close(peer);
  close(listener);
}

}  // namespace
