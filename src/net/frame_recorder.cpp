/*
 * Writes one connection's frames in both directions into a capture conversation, blanking secret
 * fields first. The constructor opens the conversation, which relies on FCapture being declared
 * before FConversation, and the destructor closes it. Both recording methods work on copies and
 * leave the caller's bytes untouched.
 */
#include "net/frame_recorder.h"

#include <algorithm>
#include <vector>

#include "protocol/kel_packet.h"
#include "protocol/secret_fields.h"

namespace {

constexpr size_t kLengthBytes = TKelPacket::kHeaderSize - 2;  // the body length before the ID

}  // namespace

TFrameRecorder::TFrameRecorder(const std::string& path, const TEndpoints& endpoints)
    : FCapture(path, TPcapCapture::TFileMode::fmPrivateNew),
      FConversation(FCapture.Open(endpoints.ClientAddress, endpoints.ClientPort, endpoints.ServerAddress,
                                  endpoints.ServerPort)) {}

TFrameRecorder::~TFrameRecorder() { FCapture.Close(FConversation); }

void TFrameRecorder::Received(std::span<const uint8_t> idAndBody) {
  std::vector<uint8_t> frame(kLengthBytes + idAndBody.size());
  // The announced length leaves out the two bytes before the body, so 10 bytes in give 8, stored
  // low byte first below. Fewer than two bytes give 0.
  uint32_t bodyLength = uint32_t(idAndBody.size() >= 2 ? idAndBody.size() - 2 : 0);
  for (size_t i = 0; i < kLengthBytes; ++i) frame[i] = uint8_t(bodyLength >> (8 * i));
  std::copy(idAndBody.begin(), idAndBody.end(), frame.begin() + kLengthBytes);
  BlankSecretFields(std::span(frame).subspan(kLengthBytes), TMessageDirection::mdClientToServer, false);
  FCapture.Record(FConversation, true, frame);
}

void TFrameRecorder::Sent(std::span<const uint8_t> frame) {
  std::vector<uint8_t> copy(frame.begin(), frame.end());
  if (copy.size() >= kLengthBytes)
    BlankSecretFields(std::span(copy).subspan(kLengthBytes), TMessageDirection::mdServerToClient, false);
  FCapture.Record(FConversation, false, copy);
}
