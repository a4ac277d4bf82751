#include "net/session.h"

#include "host/log.h"
#include "host/morvane.h"
#include "net/connection.h"
#include "net/server_base.h"

TSession::TSession(TServerBase& server, TConnection& context) : FServer(&server), FContext(&context) {}

TSession::~TSession() = default;

std::shared_ptr<TConnection> TSession::SharedContext() const { return FContext->shared_from_this(); }

void TSession::Receive(std::span<const uint8_t> idAndBody) {
  FRecvBuf.Assign(idAndBody);
  uint16_t id = 0;
  try {
    id = FRecvBuf.ReadID();
    Dispatch(id);
  } catch (const std::exception& e) {
    LogErrorFormat("%s: Exception occurred in \"ParsePacket(%d)\". (%s)", FServer->Name(), int(id), e.what());
  } catch (...) {
    LogErrorFormat("%s: Exception occurred in \"ParsePacket(%d)\". (%s)", FServer->Name(), int(id), "unknown error");
  }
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

void TSession::BroadcastPacket(const IKelPacket& packet, const TConnection* excluded) {
  Morvane().BroadcastPacket(packet, excluded);
}
