// TConnection: one accepted TCP connection of a service (the session's "context"): reads frames
// without the global lock, hands each complete frame to its session under the lock, one at a
// time in arrival order, and writes outgoing messages from a bounded queue without the lock.
// What its own handler sends is written when the handler returns; what others send waits for the
// service's next flush (TSendFlusher), so that a crowd's notices leave in few writes.
// Owned by shared pointers (its service's connection list and its pending I/O); all socket work
// runs on the connection's strand. Send and Disconnect may be called from any thread.
#pragma once

#include <asio.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "net/frame_recorder.h"
#include "net/session_connection.h"
#include "protocol/kel_packet.h"

class TServerBase;
class TSession;

class TConnection : public ISessionConnection, public std::enable_shared_from_this<TConnection> {
 public:
  // The largest body a client may send. Client messages are fixed layouts of under 1 KiB except
  // those carrying counted UTF-16 texts (chat, the admin password, announcements), whose 16-bit
  // byte count allows 64 KiB per text; 128 KiB covers a maximal text with the fields around it.
  static constexpr int32_t kMaxFrameBody = 128 * 1024;
  // The most bytes of queued, unsent messages a connection may hold. Entering a crowded field
  // sends some hundred KiB at once; a peer that has stopped reading reaches this bound and is
  // dropped instead of growing the server's memory.
  static constexpr size_t kMaxUnsentBytes = 4 * 1024 * 1024;
  // A send buffer that grew past this (a field's load) is given back once written.
  static constexpr size_t kKeptBufferBytes = 16 * 1024;

  TConnection(TServerBase& server, asio::ip::tcp::socket socket);
  ~TConnection() override;
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  // Runs the connect handling, then starts reading.
  void Start();
  // Queues one frame; sent whole, after every frame queued before it. Nothing is sent once the
  // connection is closing. A queue over kMaxUnsentBytes closes the connection.
  void Send(const IKelPacket& packet) override;
  // Starts writing the queued frames on the connection's strand (the flusher's call). Any thread.
  void StartWriteSoon();
  // Discards unread input and closes the connection; the disconnect handling follows.
  void Disconnect() override;
  bool Connected() const override { return !FClosing.load(); }
  // The peer's IPv4 address as dotted text.
  const std::string& PeerAddress() const override { return FPeerAddress; }
  // Opens the recorder of this connection through the service's capture setting (once).
  TFrameRecorder* RecordFramesOf(const std::string& accountID) override;
  // The session of this connection, or null (refused, or already ended). Use under the global lock.
  TSession* Session() const { return FSession.get(); }
  TServerBase& Server() const { return *FServer; }

 private:
  void Connect();
  // Closes the connection unless a frame has arrived by the first-message timeout.
  void StartFirstMessageTimer();
  // Reads what has arrived (strand), then handles the whole frames among it.
  void ReadMore();
  void HandleInput();
  void HandleFrame(std::span<const uint8_t> idAndBody);
  void ReadFailed(const std::error_code& ec);
  // Runs the session's work under the global lock, then writes what it sent to this connection.
  template <class TWork>
  void RunSessionWork(TWork work);
  // Starts the write of the queued frames unless one is running (strand).
  void StartWrite();
  // Writes queued frames while the socket takes them (strand, while FWriting).
  void WriteNext();
  void WriteFailed();
  void CloseSocket();
  void Finish();

  TServerBase* FServer;
  asio::ip::tcp::socket FSocket;
  std::string FPeerAddress;
  std::unique_ptr<TSession> FSession;
  std::atomic<bool> FClosing{false};
  bool FFinished = false;  // strand only
  bool FHeardFrom = false;  // strand only: a first frame has arrived
  asio::steady_timer FFirstMessageTimer;

  // Received bytes not yet handled: whole frames are handled as soon as a read brings them.
  static constexpr size_t kReadChunk = 4096;
  static constexpr size_t kMaxKeptInput = 64 * 1024;  // a larger buffer is given back once drained
  std::vector<uint8_t> FInput;  // strand only

  std::mutex FSendLock;
  // Queued frames are copied into one buffer: a notice costs a copy of some tens of bytes, and a
  // write sends everything queued since the last one in a single piece.
  std::vector<uint8_t> FQueued;   // frames not yet handed to a write
  std::vector<uint8_t> FInWrite;  // the piece being written (strand, while FWriting)
  size_t FWritten = 0;            // strand: bytes of FInWrite already written
  size_t FUnsent = 0;             // bytes of both
  bool FWriting = false;
  bool FWriteDue = false;  // a write will start: after the running handler, or at the next flush
  bool FAnswered = false;  // strand only: the running handler sent to this connection
  // Set once on the strand under FSendLock, dropped in Finish under it; Send records under it.
  std::unique_ptr<TFrameRecorder> FRecorder;
};
