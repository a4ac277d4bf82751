#include "net/session.h"

#include <chrono>
#include <mutex>

#include "base/log.h"
#include "net/server_base.h"

namespace {

// The error lines of handler exceptions in the current second, for every session of the process
// (tests may run several worlds, each with its own global lock: the budget has its own).
struct TErrorLineBudget {
  std::chrono::steady_clock::time_point Second;
  int Lines = 0;
  int Dropped = 0;
};
TErrorLineBudget gErrorLines;
std::mutex gErrorLinesLock;

}  // namespace

TSession::TSession(TServerBase& server, ISessionConnection& context) : FServer(&server), FContext(&context) {}

TSession::~TSession() = default;

void TSession::Receive(std::span<const uint8_t> idAndBody) {
  FServer->Context().GlobalLock.AssertHeld();
  FRecvBuf.Assign(idAndBody);
  uint16_t id = 0;
  try {
    id = FRecvBuf.ReadID();
    Dispatch(id);
  } catch (const std::exception& e) {
    LogHandlerError(id, e.what());
  } catch (...) {
    LogHandlerError(id, "unknown error");
  }
}

void TSession::LogHandlerError(uint16_t id, const char* what) {
  if (FLoggedErrors > kMaxLoggedErrors) return;
  std::lock_guard lock(gErrorLinesLock);
  auto now = std::chrono::steady_clock::now();
  if (now - gErrorLines.Second >= std::chrono::seconds(1)) {
    if (gErrorLines.Dropped > 0)
      LogErrorFormat("Exceptions in %d more messages were not logged.", gErrorLines.Dropped);
    gErrorLines = TErrorLineBudget{now};
  }
  if (gErrorLines.Lines >= kMaxErrorLinesPerSecond) {
    ++gErrorLines.Dropped;
    return;
  }
  ++gErrorLines.Lines;
  if (FLoggedErrors++ == kMaxLoggedErrors) {
    LogErrorFormat("%s: Further exceptions on the connection of %s are not logged.", FServer->Name(),
                   FContext->PeerAddress());
    return;
  }
  LogErrorFormat("%s: Exception occurred in \"ParsePacket(%d)\". (%s)", FServer->Name(), int(id), what);
}

void TSession::Dispatch(uint16_t id) {
  if (id == kCheckVersionNtf) return MsgCheckVersionNtf();
  DefaultHandler(id);
}

void TSession::DefaultHandler(uint16_t id) {
  if (id < kMinMessageID || id > kMaxMessageID) Disconnect();
}

void TSession::MsgCheckVersionNtf() { FClientVersion = FRecvBuf.ReadInt32(); }

void TSession::Disconnect() { FContext->Disconnect(); }

void TSession::SendPacket(const IKelPacket& packet) {
  if (!FDiconnecting) FContext->Send(packet);
}
