/*
 * Turns a received frame into one handler call. Receive loads the reader, dispatches by ID and
 * keeps any handler exception from escaping. Such exceptions are logged within a per-connection
 * count and a per-process rate.
 */
#include "net/session.h"

#include "base/log.h"
#include "net/error_line_budget.h"
#include "net/frame_recorder.h"
#include "net/server_base.h"

namespace {

TErrorLineBudget& ProcessErrorLines() {
  // One budget is shared by every session in the process, so the per-second bound covers all
  // connections together.
  static TErrorLineBudget budget;
  return budget;
}

}  // namespace

TSession::TSession(TServerBase& server, ISessionConnection& context) : FServer(&server), FContext(&context) {}

TSession::~TSession() = default;

void TSession::Receive(std::span<const uint8_t> idAndBody) {
  FServer->Context().GlobalLock.AssertHeld();
  FRecvBuf.Assign(idAndBody);
  // Kept only while the handler runs, so RecordFramesOf can record the frame being handled.
  FReceived = idAndBody;
  if (FRecorder) FRecorder->Received(idAndBody);
  // Zero is logged when the ID itself cannot be read.
  uint16_t id = 0;
  try {
    id = FRecvBuf.ReadID();
    Dispatch(id);
  } catch (const std::exception& e) {
    LogHandlerError(id, e.what());
  } catch (...) {
    LogHandlerError(id, "unknown error");
  }
  FReceived = {};
}

void TSession::LogHandlerError(uint16_t id, const char* what) {
  if (FLoggedErrors > kMaxLoggedErrors || LogSuppressed()) return;  // spent or silenced: nothing is formatted
  std::string line = fmt::sprintf("%s: Exception occurred in \"ParsePacket(%d)\". (%s)", FServer->Name(), int(id), what);
  std::string notice = fmt::sprintf("%s: Further exceptions on the connection of %s are not logged.", FServer->Name(),
                                    FContext->PeerAddress());
  // Take decides which of the line and the notice are written, and advances FLoggedErrors.
  for (const std::string& text : ProcessErrorLines().Take(FLoggedErrors, line, notice)) LogError(text);
}

void TSession::Dispatch(uint16_t id) {
  if (id == kCheckVersionNtf) return MsgCheckVersionNtf();
  DefaultHandler(id);
}

void TSession::DefaultHandler(uint16_t id) {
  if (id < kMinMessageID || id > kMaxMessageID) Disconnect();
}

void TSession::MsgCheckVersionNtf() { ClientVersion = FRecvBuf.ReadInt32(); }

void TSession::Disconnect() { FContext->Disconnect(); }

void TSession::RecordFramesOf(const std::string& accountID) {
  if (FRecorder) return;
  FRecorder = FContext->RecordFramesOf(accountID);
  // Recording starts with the frame in hand, so the message that named the account is captured
  // too.
  if (FRecorder) FRecorder->Received(FReceived);
}

void TSession::SendPacket(const IKelPacket& packet) {
  if (!Disconnecting) FContext->Send(packet);
}
