/*
 * Frames a TCP stream into admin packets and sends packets as frames. Each incoming packet is a
 * header with a 4-byte body length and, at offset 4, a 2-byte id, both copied in native byte
 * order, followed by the body. DoRead can stop partway and resume on the next readyRead, because
 * FState, FHeaderFill and FBodyFill carry the position; Open resets them. Each finished body,
 * preceded by its id bytes, goes to Dispatch. Socket errors become errno codes and log text,
 * followed by Failed.
 */
#include "session.h"

#include <cerrno>
#include <cstring>

namespace brandel {

TSession::TSession(QObject* parent) : QObject(parent), FSocket(new QTcpSocket(this)) {
  connect(FSocket, &QTcpSocket::connected, this, &TSession::Connected);
  connect(FSocket, &QTcpSocket::disconnected, this, &TSession::Disconnected);
  connect(FSocket, &QTcpSocket::readyRead, this, &TSession::DoRead);
  connect(FSocket, &QTcpSocket::errorOccurred, this, &TSession::OnError);
  // Room for the two id bytes plus the largest body, so that resize never needs to grow the
  // buffer.
  FBody.reserve(2 + kMaxBody);
}

void TSession::Open(const QString& host, uint16_t port) {
  FClosedByOperator = false;
  // Resetting the framing state keeps a reconnect from continuing a partial packet left by the
  // previous connection.
  FState = 0;
  FHeaderFill = 0;
  FSocket->connectToHost(host, port);
}

void TSession::CloseSocket() {
  // The mark lets TClient's Disconnected handler tell a close by the operator apart from one by
  // the server.
  FClosedByOperator = true;
  FSocket->abort();
}

bool TSession::SendPacket(const TKelPacket& packet) {
  // A body that is too long is rejected even before the connection is checked, and a message
  // explains why.
  if (packet.BodySize() > size_t(kMaxBody)) {
    Q_EMIT Message(QStringLiteral("Message too long to send. (ID: %1, %2 bytes)").arg(packet.ID()).arg(packet.BodySize()));
    return false;
  }
  if (!IsConnected()) return false;
  auto frame = packet.Frame();
  FSocket->write(reinterpret_cast<const char*>(frame.data()), qint64(frame.size()));
  return true;
}

void TSession::DoRead() {
  try {
    while (FSocket->bytesAvailable() > 0) {
      if (FState == 0) {
        // A read can return fewer bytes than asked; FHeaderFill keeps the count until the next
        // readyRead.
        FHeaderFill += int(FSocket->read(reinterpret_cast<char*>(FHeader) + FHeaderFill,
                                         qint64(sizeof(FHeader)) - FHeaderFill));
        if (FHeaderFill < int(sizeof(FHeader))) continue;
        FHeaderFill = 0;
        std::memcpy(&FBodyLength, FHeader, 4);
        std::memcpy(&FID, FHeader + 4, 2);
        if (FBodyLength < 0 || FBodyLength > kMaxBody) {
          // A length this console cannot hold: nothing after it can be framed any more.
          Q_EMIT Message(QStringLiteral("Invalid message length. (ID: %1, Length: %2)").arg(FID).arg(FBodyLength));
          Q_EMIT Failed();
          return;
        }
        // The buffer starts with the two id bytes, so the reader sees the id first; ReadID then
        // reads them before Dispatch reads the body.
        FBody.assign({FHeader[4], FHeader[5]});
        FBody.resize(2 + size_t(FBodyLength));
        FBodyFill = 0;
        FState = 1;
      }
      // An empty body skips the read and is dispatched at once.
      if (FState == 1 && FBodyFill < FBodyLength) {
        FBodyFill += int(FSocket->read(reinterpret_cast<char*>(FBody.data()) + 2 + FBodyFill, FBodyLength - FBodyFill));
        if (FBodyFill < FBodyLength) continue;
      }
      // The state is reset before Dispatch, so the next bytes start a new header even when the
      // handler throws.
      FState = 0;
      uint16_t id = FID;
      try {
        TPacketReader reader;
        reader.Assign(FBody);
        reader.ReadID();
        Dispatch(id, reader);
      } catch (const std::exception&) {
        Q_EMIT Message(QStringLiteral("Exception occurred at \"RecvPacket\". (ID: %1)").arg(id));
      }
      // The handler may have closed the connection.
      if (FSocket->state() != QAbstractSocket::ConnectedState) return;
    }
  } catch (const std::exception&) {
    Q_EMIT Message(QStringLiteral("Exception occurred at \"DoRead\"."));
  }
}

// Maps Qt's socket errors to errno values for ErrorText; any error without its own case becomes
// EIO.
int TSession::ErrorCode(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return ECONNREFUSED;
    case QAbstractSocket::RemoteHostClosedError: return ECONNRESET;
    case QAbstractSocket::NetworkError: return ENETRESET;
    case QAbstractSocket::SocketTimeoutError: return ETIMEDOUT;
    case QAbstractSocket::HostNotFoundError: return EHOSTUNREACH;
    case QAbstractSocket::SocketAccessError: return EACCES;
    case QAbstractSocket::SocketResourceError: return ENOBUFS;
    case QAbstractSocket::AddressInUseError: return EADDRINUSE;
    case QAbstractSocket::SocketAddressNotAvailableError: return EADDRNOTAVAIL;
    default: return EIO;
  }
}

QString TSession::ErrorText(int code) {
  switch (code) {
    case ENETRESET:
    case ECONNABORTED:
    case ECONNRESET: return QStringLiteral("Session disconnected. (ErrorCode: %1)").arg(code);
    case ECONNREFUSED: return QStringLiteral("Can't connect to server. (ErrorCode: %1)").arg(code);
    default: return QStringLiteral("Socket error occurred. (ErrorCode: %1)").arg(code);
  }
}

void TSession::OnError(QAbstractSocket::SocketError error) {
  // The server ending the connection in order is no error: the disconnect event handles it.
  if (error == QAbstractSocket::RemoteHostClosedError && FState == 0 && FHeaderFill == 0) return;
  Q_EMIT Message(ErrorText(ErrorCode(error)));
  Q_EMIT Failed();
}

}  // namespace brandel
