// TInProcessWorld: the whole server but its sockets and its frame loop, in the test's own
// process: a temporary root laid out from the sample world (as for the real binary), a loaded
// TGameWorld, the command list and the five services (made, never opened) with the world's
// broadcasts wired to them. TInProcessConnection is one client connection to a service: frames
// go to its session and what the session sends is read back, with the same global-lock rules
// as a socket's connection. One test thread uses a world and its connections; the connections
// must go before their world.
//
// A new service is reached by name through Server(); a new kind of client connection needs
// nothing more than Connect(name).
#pragma once

#include <asio.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/global_lock.h"
#include "base/settings.h"
#include "client/frame_client.h"
#include "support/recording_connection.h"
#include "services/service_set.h"
#include "support/temp_dir.h"

class TCommandList;
class TFortuneList;
class TGameWorld;
class TServerBase;
class TSession;
class TTelNumbers;
struct TNetContext;
struct TServiceDeps;
class TInProcessWorld;

class TInProcessConnection {
 public:
  // The connect handling of `server`, under the global lock; a refused connection is closed.
  TInProcessConnection(TInProcessWorld& world, TServerBase& server, std::string peerAddress = "127.0.0.1");
  // Closes the connection (the client's side) when still open.
  ~TInProcessConnection();
  TInProcessConnection(const TInProcessConnection&) = delete;
  TInProcessConnection& operator=(const TInProcessConnection&) = delete;

  // Hands one frame to the session as the network layer does: the frame without its length,
  // under the global lock, ignored once the connection is closing; a connection its handler
  // closed (or another session closed) then ends with its disconnect handling.
  void Send(const TKelPacket& packet);
  void Feed(std::span<const uint8_t> idAndBody);
  // Raw bytes as they would arrive on the socket: cut into frames by their length fields; a
  // length out of range closes the connection, as on a socket; a cut-off tail is dropped.
  void SendRaw(const std::vector<uint8_t>& bytes);

  // The oldest frame the session sent and the test has not read; nothing when there is none.
  // Throws once every frame is read and the connection is closed, like our socket client.
  std::optional<TFrame> Receive();
  // Frames until one with this ID (others are dropped); nothing when none was sent.
  std::optional<TFrame> ReceiveUntil(uint16_t id);
  // Every frame not yet read.
  std::vector<TFrame> ReceiveAll() { return FRecorder.TakeAll(); }
  // Forgets every frame not yet read, unread.
  void DropReceived() { FRecorder.DropAll(); }
  // True when the connection was closed by the server (frames before it are dropped).
  bool WaitClosed();
  // The client closes the connection: the disconnect handling runs under the global lock.
  void Close();
  bool IsOpen() const { return FSession != nullptr; }

  TSession* Session() const { return FSession.get(); }
  TRecordingSessionConnection& Recorder() { return FRecorder; }

 private:
  friend class TInProcessWorld;
  // Runs the disconnect handling when the connection was asked to close; under the global lock.
  void EndIfClosing();

  TInProcessWorld& FWorld;
  TServerBase& FServer;
  TRecordingSessionConnection FRecorder;
  std::unique_ptr<TSession> FSession;
};

class TInProcessWorld {
 public:
  using TSettingsMap = std::map<std::string, std::string>;
  static constexpr const char* kServices[] = {"Admin", "Login", "School", "Attraction", "Comm"};

  // Lays out the root, writes `files` into it (path relative to the root, content), writes
  // morvane.ini with `settings` and loads everything as the server's start-up does.
  explicit TInProcessWorld(const TSettingsMap& settings = {},
                           const std::vector<std::pair<std::string, std::string>>& files = {});
  ~TInProcessWorld();
  TInProcessWorld(const TInProcessWorld&) = delete;
  TInProcessWorld& operator=(const TInProcessWorld&) = delete;

  const std::filesystem::path& Root() const { return FRoot.Path(); }
  // A service by name ("Admin", "Login", "School", "Attraction", "Comm").
  TServerBase& Server(const std::string& service) const;
  uint16_t Port(const std::string& service) const;
  std::unique_ptr<TInProcessConnection> Connect(const std::string& service,
                                                const std::string& peerAddress = "127.0.0.1");

  // One frame of the world as the frame loop runs it: every field, then the episodes.
  void RunFrame();

  TGameWorld& World() const { return *FWorld; }
  TGlobalLock& Lock() { return FLock; }
  const TSettings& Settings() const { return FSettings; }
  TCommandList& Commands() const { return *FCommands; }

 private:
  friend class TInProcessConnection;
  // Ends the sessions of every connection that a handler asked to close (its own or another's).
  void EndClosingSessions();

  TTempDir FRoot;
  TSettings FSettings;
  TGlobalLock FLock;
  TSteadyClock FClock;
  asio::io_context FIo;  // never run: the services are not opened
  std::unique_ptr<TTelNumbers> FTelNumbers;
  std::unique_ptr<TGameWorld> FWorld;
  std::unique_ptr<TFortuneList> FFortunes;
  std::unique_ptr<TCommandList> FCommands;
  std::unique_ptr<TNetContext> FNetContext;
  std::unique_ptr<TServiceDeps> FDeps;
  TServiceSet FServices;
  std::map<std::string, TServerBase*> FServers;  // FServices by name
  std::vector<TInProcessConnection*> FConnections;
};
