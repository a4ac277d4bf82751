// The `hunt` command of morvane-client: one new player goes to a hunt field and strikes the
// nearest monster until it dies, printing the fight as the server tells it. Runs on the calling
// thread; throws when the server does not answer as expected.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "protocol/pcap_capture.h"

// 0 after a kill, 1 when the character died or the time ran out. With a capture, the player's
// connections are recorded to it.
int Hunt(const std::string& host, TPcapCapture* capture, uint16_t loginPort, const std::string& name, int32_t fieldID,
         std::chrono::seconds limit);
