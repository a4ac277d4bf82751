/*
 * Runs the server's world and its five services inside the test process, with client connections
 * that hand frames straight to a session instead of a socket. A world copies a sample root that is
 * prepared once per run, then loads settings, numbers, fortunes, commands, database and accounts
 * in start-up order. Each connection registers itself with its world. After every frame it feeds,
 * the world ends the session of each connection whose recorder was marked disconnected, so a
 * handler that closes another client takes effect at once.
 */
#include "support/in_process_world.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "app/tel_numbers.h"
#include "base/code_page.h"
#include "commands/command_list.h"
#include "commands/fortune_list.h"
#include "net/connection.h"
#include "net/net_context.h"
#include "net/server_base.h"
#include "net/session.h"
#include "places/game_world.h"
#include "services/service_deps.h"

namespace {

// Every in-process world draws the same game, so a failing run can be run again as it was.
constexpr uint32_t kRandomSeed = 20231;

// The sample world laid out once per test run by tools/prepare_root.sh; each world copies it.
const std::filesystem::path& PreparedRoot() {
  // Lives until the process exits, so every world of the run copies the same prepared tree.
  static TTempDir root;
  static std::once_flag prepared;
  // If the script fails, the exception leaves the flag unset, so the next world tries again.
  std::call_once(prepared, [] {
    // Both folders are quoted for the shell and its output is discarded; only the exit status is
    // checked.
    std::string prepare = std::string(SOURCE_DIR) + "/tools/prepare_root.sh '" + TOOLS_BIN_DIR + "' '" +
                          root.Path().string() + "' >/dev/null";
    if (std::system(prepare.c_str()) != 0) throw std::runtime_error("prepare_root.sh failed");
  });
  return root.Path();
}

}  // namespace

// --- TInProcessConnection ---

TInProcessConnection::TInProcessConnection(TInProcessWorld& world, TServerBase& server, std::string peerAddress)
    : FWorld(world), FServer(server), FRecorder(std::move(peerAddress)) {
  // A null session means the server refused the connection; the recorder is then marked closed, so
  // Receive throws once the queue is empty.
  std::lock_guard lock(FWorld.FLock);
  FSession = FServer.AttachSession(FRecorder);
  if (!FSession) FRecorder.Disconnect();
  // Registered even when refused, so the destructor's erase finds it.
  FWorld.FConnections.push_back(this);
}

TInProcessConnection::~TInProcessConnection() {
  Close();
  std::erase(FWorld.FConnections, this);
}

void TInProcessConnection::Send(const TKelPacket& packet) {
  std::span<const uint8_t> frame = packet.Frame();
  // Drops the 4-byte length, so what is fed starts at the 2-byte ID.
  Feed(frame.subspan(4));
}

void TInProcessConnection::Feed(std::span<const uint8_t> idAndBody) {
  // As TConnection::HandleFrame: nothing is handled once the connection is closing.
  if (FRecorder.Connected()) {
    std::lock_guard lock(FWorld.FLock);
    if (FSession) FSession->Receive(idAndBody);
  }
  // Runs after the lock is released, because each EndIfClosing takes the lock itself; it covers
  // this connection and any other connection the handler disconnected.
  FWorld.EndClosingSessions();
}

void TInProcessConnection::SendRaw(const std::vector<uint8_t>& bytes) {
  size_t at = 0;
  // The header is the 4-byte length plus the 2-byte ID, and the length counts only the body: with
  // length 3, five bytes (ID and body) are fed and the position moves on by 9.
  while (bytes.size() - at >= TKelPacket::kHeaderSize) {
    int32_t length;
    // Read in host byte order.
    std::memcpy(&length, bytes.data() + at, 4);
    if (length < 0 || length > TConnection::kMaxFrameBody) {
      FRecorder.Disconnect();
      FWorld.EndClosingSessions();
      return;
    }
    // A frame cut off at the end is dropped without closing the connection.
    if (bytes.size() - at - 4 < size_t(length) + 2) return;
    Feed(std::span<const uint8_t>(bytes.data() + at + 4, size_t(length) + 2));
    at += 4 + size_t(length) + 2;
  }
}

// Queued frames come first, so frames sent before a close can still be read; it throws only when
// the queue is empty and the connection is closed.
std::optional<TFrame> TInProcessConnection::Receive() {
  if (auto frame = FRecorder.Take()) return frame;
  if (!FRecorder.Connected()) throw std::runtime_error("the server closed the connection");
  return std::nullopt;
}

std::optional<TFrame> TInProcessConnection::ReceiveUntil(uint16_t id) {
  // Frames with other IDs are lost; a closed connection with nothing left throws through Receive.
  while (auto frame = Receive())
    if (frame->ID == id) return frame;
  return std::nullopt;
}

bool TInProcessConnection::WaitClosed() {
  FRecorder.DropAll();
  return !FRecorder.Connected();
}

void TInProcessConnection::Close() {
  FRecorder.Disconnect();
  EndIfClosing();
}

void TInProcessConnection::EndIfClosing() {
  // Does nothing without a session or while the recorder is still connected.
  if (!FSession || FRecorder.Connected()) return;
  // As TConnection::Finish: the session ends under the global lock.
  std::lock_guard lock(FWorld.FLock);
  FServer.EndSession(std::move(FSession));
}

// --- TInProcessWorld ---

TInProcessWorld::TInProcessWorld(const TSettingsMap& settings,
                                 const std::vector<std::pair<std::string, std::string>>& files) {
  // The copy goes into this world's own temporary root; the given files are written afterwards, so
  // they replace sample files at the same path.
  std::filesystem::copy(PreparedRoot(), Root(), std::filesystem::copy_options::recursive);
  for (const auto& [path, content] : files) {
    std::filesystem::create_directories((Root() / path).parent_path());
    WriteFile(Root() / path, content);
  }
  // Ports are only advertised (the services are never opened), so the defaults serve.
  std::string ini = "[Server]\r\n";
  // Lines end in CRLF and are converted to the server's code page before the file is written and
  // loaded.
  for (const auto& [key, value] : settings) ini += key + "=" + value + "\r\n";
  WriteFile(Root() / "morvane.ini", Utf8ToCp932(ini));
  FSettings.Load(Root() / "morvane.ini");

  std::filesystem::path telFile = Root() / "save" / "TelNumber.txt";
  FTelNumbers = std::make_unique<TTelNumbers>();
  FTelNumbers->Load(telFile);
  // The callback issues a number and saves it to TelNumber.txt through this object, so FTelNumbers
  // must outlive FWorld.
  FWorld = std::make_unique<TGameWorld>(FLock, FSettings, [this, telFile](uint16_t ending) {
    return int32_t(FTelNumbers->IssueSaved(ending, telFile));
  }, FClock, kRandomSeed);
  // Fortunes load before the command list, which takes a pointer to them.
  FFortunes = std::make_unique<TFortuneList>();
  FFortunes->Load(Root() / "db" / "kuji.txt");
  FCommands = std::make_unique<TCommandList>(*FWorld, FFortunes.get());
  FCommands->LoadFromFile(Root() / "save" / "Cmd.txt");
  FWorld->LoadDatabase(Root());
  FWorld->LoadAccounts(Root());

  FNetContext = std::make_unique<TNetContext>(TNetContext{FIo, FLock, FSettings.LocalTest, TAdvertisedAddresses{}});
  FDeps = std::make_unique<TServiceDeps>(TServiceDeps{*FWorld, FSettings, *FCommands});
  FServices = TServiceSet::Create(*FNetContext, *FDeps);
  FServers["Admin"] = FServices.Admin.get();
  FServers["Login"] = FServices.Login.get();
  FServers["School"] = FServices.School.get();
  FServers["Attraction"] = FServices.Attraction.get();
  FServers["Comm"] = FServices.Comm.get();
  std::lock_guard lock(FLock);
  // The clock restarts only after all loading, under the lock.
  FWorld->ResetClock();
}

TInProcessWorld::~TInProcessWorld() {
  // Connections a test left open end here, before the services that own their sessions.
  for (TInProcessConnection* connection : std::vector(FConnections)) connection->Close();
  {
    std::lock_guard lock(FLock);
    // The world stops broadcasting before the services that receive its broadcasts are destroyed.
    FWorld->SetBroadcast(nullptr);
  }
  // As the server's shutdown: a shared store's keeper takes the lock while it stops.
  FWorld->Release();
  // Services go before the commands, and the commands before the world they refer to.
  FServers.clear();
  FServices = {};
  FCommands.reset();
  FWorld.reset();
}

// An unknown name throws std::out_of_range from map::at.
TServerBase& TInProcessWorld::Server(const std::string& service) const { return *FServers.at(service); }

uint16_t TInProcessWorld::Port(const std::string& service) const { return Server(service).Port(); }

std::unique_ptr<TInProcessConnection> TInProcessWorld::Connect(const std::string& service,
                                                               const std::string& peerAddress) {
  return std::make_unique<TInProcessConnection>(*this, Server(service), peerAddress);
}

void TInProcessWorld::RunFrame() {
  std::lock_guard lock(FLock);
  // Every field is updated with the flag false, then the episodes, all in one hold of the lock.
  for (int i = 0; i < FWorld->FieldCount(); ++i) FWorld->UpdateField(i, false);
  FWorld->UpdateEpisodes();
}

void TInProcessWorld::EndClosingSessions() {
  // Checks every registered connection; EndIfClosing skips those still connected or without a
  // session.
  for (TInProcessConnection* connection : std::vector(FConnections)) connection->EndIfClosing();
}
