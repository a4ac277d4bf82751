// brandel::TSession: the console's one TCP connection to the admin service: a send buffer that
// frames one message at a time (Int32 body length, Word ID, body of at most 16384 bytes), and a
// receive state machine that reassembles frames into a 16384-byte body buffer and hands each
// to Dispatch. Owned by TClient; lives and runs on the GUI thread (Qt's event loop).
#pragma once

#include <QObject>
#include <QTcpSocket>

#include <cstdint>
#include <vector>

#include "protocol/kel_packet.h"
#include "protocol/packet_reader.h"

namespace brandel {

class TSession : public QObject {
  Q_OBJECT

 public:
  static constexpr int32_t kMaxBody = 16384;

  explicit TSession(QObject* parent = nullptr);

  void Open(const QString& host, uint16_t port);
  // Closes the socket; the close is the operator's, so it is not followed by Close again.
  void CloseSocket();
  bool ClosedByOperator() const { return FClosedByOperator; }
  bool IsConnected() const { return FSocket->state() == QAbstractSocket::ConnectedState; }

  // Sends one built message when the socket is connected; a body over 16384 bytes is refused
  // with a line (false).
  bool SendPacket(const TKelPacket& packet);

  // This platform's error number for a socket error, and the line the Part's cases give it.
  static int ErrorCode(QAbstractSocket::SocketError error);
  static QString ErrorText(int code);

 Q_SIGNALS:
  void Connected();
  void Disconnected();
  void Message(const QString& text);
  // A socket error was reported (after its line); the owner closes.
  void Failed();

 protected:
  // One whole frame: its ID and body, the reader positioned after the ID.
  virtual void Dispatch(uint16_t id, TPacketReader& body) = 0;

 private:
  void DoRead();
  void OnError(QAbstractSocket::SocketError error);

  QTcpSocket* FSocket;
  bool FClosedByOperator = false;
  // Receive state: 0 reads the 6 header bytes, 1 reads the body.
  int FState = 0;
  uint8_t FHeader[TKelPacket::kHeaderSize] = {};
  int FHeaderFill = 0;
  int32_t FBodyLength = 0;
  uint16_t FID = 0;
  std::vector<uint8_t> FBody;  // 2 bytes of ID, then the body: what TPacketReader takes
  int FBodyFill = 0;
};

}  // namespace brandel
