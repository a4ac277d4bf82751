// The monitoring endpoint of the real server: /metrics read by the reference Prometheus parser,
// the HTTP bounds answered with the server still serving, the status page in a headless
// browser, and no port at all by default.
#include <gtest/gtest.h>
#include <unistd.h>

#include <asio.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/loopback.h"
#include "support/server_players.h"
#include "support/shell_command.h"
#include "support/temp_dir.h"

namespace {

// Everything the server answers to `request` on a fresh connection, until it closes.
std::string Exchange(uint16_t port, const std::string& request) {
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), port});
  std::error_code ec;
  // A write error is ignored so that an answer the server sends before it stops reading, as for
  // the huge request, is still read.
  asio::write(socket, asio::buffer(request), ec);
  std::string answer;
  char chunk[4096];
  while (true) {
    // The loop ends only when the read fails, normally at end of file when the server closes, so a
    // server that kept the connection open would make this wait.
    size_t n = socket.read_some(asio::buffer(chunk), ec);
    // Bytes are appended before the error is checked, so a last partial chunk is kept.
    answer.append(chunk, n);
    if (ec) break;
  }
  return answer;
}

int StatusOf(const std::string& answer) {
  // "HTTP/1.1 404 Not Found" gives 404; anything else, an empty answer from a dropped connection
  // included, gives -1.
  return answer.starts_with("HTTP/1.1 ") ? std::stoi(answer.substr(9, 3)) : -1;
}

std::string BodyOf(const std::string& answer) {
  size_t end = answer.find("\r\n\r\n");
  // The body starts after the first blank line; an answer without one has no body.
  return end == std::string::npos ? "" : answer.substr(end + 4);
}

std::string Get(uint16_t port, const std::string& path) {
  return Exchange(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

// What a command writes on its standard output; fails the test on a non-zero exit.
std::string RunCommand(const std::string& command) {
  TShellRun run = RunShell(command);
  EXPECT_EQ(run.Code, 0) << command << "\n" << run.Output;
  return run.Output;
}

// The samples of a metrics text as the reference parser reads them: "name{k=v,...}" -> value,
// and "TYPE name" -> type.
std::map<std::string, std::string> ParsedMetrics(const std::filesystem::path& dir, const std::string& text) {
  WriteFile(dir / "metrics.txt", text);
  // The reference parser prints one "key value" line per sample; both paths are single-quoted for
  // the shell.
  std::istringstream lines(RunCommand("/usr/bin/python3 '" + std::string(SOURCE_DIR) + "/tests/app/parse_metrics.py' < '" +
                                      (dir / "metrics.txt").string() + "'"));
  std::map<std::string, std::string> parsed;
  std::string line;
  while (std::getline(lines, line)) {
    // The value follows the last space, so keys with a space such as "TYPE name" stay whole; a
    // line with no space maps to itself, because npos + 1 wraps to 0.
    size_t split = line.rfind(' ');
    parsed[line.substr(0, split)] = line.substr(split + 1);
  }
  return parsed;
}

// The TCP ports the process listens on.
std::set<uint16_t> ListeningPorts(pid_t pid) {
  std::set<std::string> inodes;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    std::error_code ec;
    std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
    // A socket descriptor links to "socket:[12345]"; dropping the 8-character prefix and the
    // closing bracket leaves the inode "12345".
    if (target.starts_with("socket:[")) inodes.insert(target.substr(8, target.size() - 9));
  }
  std::set<uint16_t> ports;
  // Both the IPv4 and the IPv6 tables are read, so a port listened on in either is found.
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::istringstream rows(ReadFile(table));
    std::string row;
    std::getline(rows, row);  // the column names
    while (std::getline(rows, row)) {
      std::istringstream fields(row);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
      // State 0A is a listening socket; the local address "0100007F:1F90" yields the hex port
      // after the colon, 8080.
      if (state == "0A" && inodes.contains(inode))
        ports.insert(uint16_t(std::stoul(local.substr(local.find(':') + 1), nullptr, 16)));
    }
  }
  return ports;
}

class MonitorEndpoint : public ServerPlayers {
 protected:
  // MetricsPort is initialised before the constructor body runs, so the setting carries the chosen
  // port.
  MonitorEndpoint() { Settings["MetricsPort"] = std::to_string(MetricsPort); }
  const uint16_t MetricsPort = FreeLoopbackPort();
};

TEST_F(MonitorEndpoint, MetricsParseAndCountThreePlayersInTheWorld) {
  auto a = InTown("mon_a");
  auto b = InTown("mon_b");
  auto c = InTown("mon_c");
  {
    // A frame longer than any the client sends closes its connection, counted by its limit.
    asio::io_context io;
    asio::ip::tcp::socket hostile(io);
    hostile.connect({asio::ip::make_address("127.0.0.1"), Server().Port("Comm")});
    const uint8_t header[6] = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0};
    asio::write(hostile, asio::buffer(header));
    std::error_code closed;
    char byte;
    // The server is expected to close on this header alone, so the one-byte read ends with an
    // error instead of data.
    hostile.read_some(asio::buffer(&byte, 1), closed);
    ASSERT_TRUE(closed);
  }

  std::string answer = Get(MetricsPort, "/metrics");
  ASSERT_EQ(StatusOf(answer), 200) << answer;
  EXPECT_NE(answer.find("Content-Type: text/plain; version=0.0.4"), std::string::npos);
  auto metrics = ParsedMetrics(Server().Root(), BodyOf(answer));
  // The three players joined above; the parser writes a sample without labels as "name{}".
  EXPECT_EQ(metrics["morvane_players_online{}"], "3");
  EXPECT_EQ(metrics["morvane_accounts_loaded{}"], "3");
  EXPECT_EQ(metrics["morvane_connections_open{service=School}"], "3");
  EXPECT_EQ(metrics["morvane_logins_total{}"], "3");
  EXPECT_EQ(metrics["TYPE morvane_frame_seconds"], "histogram");
  EXPECT_TRUE(metrics.contains("morvane_frame_seconds_bucket{le=0.033}"));
  EXPECT_EQ(metrics["TYPE morvane_frames_over_budget"], "counter");
  EXPECT_NE(metrics["morvane_messages_received_total{service=Login}"], "0");
  EXPECT_NE(metrics["morvane_sent_bytes_total{service=School}"], "0");
  EXPECT_EQ(metrics["morvane_connections_closed_by_limit_total{limit=frame_too_long,service=School}"], "0");
  // Only the connection closed above counts, on Comm; School's counter stays at 0.
  EXPECT_EQ(metrics["morvane_connections_closed_by_limit_total{limit=frame_too_long,service=Comm}"], "1");
  EXPECT_NE(metrics["morvane_resident_memory_bytes{}"], "0");
  EXPECT_TRUE(metrics.contains("morvane_save_passes_total{}"));
}

TEST_F(MonitorEndpoint, RefusesWhatItDoesNotServeAndGoesOnServing) {
  // Called for its effect alone, so that the requests below find the server running.
  Server();
  struct TCase {
    const char* What;
    std::string Request;
    int Status;
  } cases[] = {
      {"a method other than GET", "DELETE /metrics HTTP/1.1\r\n\r\n", 405},
      {"a huge request", "GET /metrics HTTP/1.1\r\nX-Filler: " + std::string(64 * 1024, 'a') + "\r\n\r\n", 431},
      {"not HTTP", "hello there\r\n\r\n", 400},
      {"an unknown path", "GET /admin HTTP/1.1\r\n\r\n", 404},
  };
  // Each request goes on a fresh connection, and the server must answer and close it.
  for (const TCase& k : cases) EXPECT_EQ(StatusOf(Exchange(MetricsPort, k.Request)), k.Status) << k.What;

  // Connections beyond the bound are answered 503 while the others stay open.
  asio::io_context io;
  std::vector<asio::ip::tcp::socket> idle;
  for (int i = 0; i < 16; ++i) {
    // Sixteen idle connections are opened and held; the request after them is expected to be
    // refused.
    idle.emplace_back(io).connect({asio::ip::make_address("127.0.0.1"), MetricsPort});
  }
  EXPECT_EQ(StatusOf(Get(MetricsPort, "/metrics")), 503);
  // Closing them frees the slots, but the server may notice late, hence the retries for up to ten
  // seconds below.
  idle.clear();

  // The server still serves, the game's services too.
  int status = 0;
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       status != 200 && std::chrono::steady_clock::now() < deadline;)
    status = StatusOf(Get(MetricsPort, "/metrics"));
  EXPECT_EQ(status, 200);
  // HEAD on the root path is served as well.
  EXPECT_EQ(StatusOf(Exchange(MetricsPort, "HEAD / HTTP/1.1\r\n\r\n")), 200);
  // A new player still reaches the town, so the game's services were not held up.
  InTown("still_up");
}

TEST(MonitorStatusPage, ShowsPlayersPlotAndRankingInAHeadlessBrowser) {
  const uint16_t port = FreeLoopbackPort();
  TTestServer server({{"MetricsPort", std::to_string(port)}});
  // The plot is of finished minutes of the server's clock; this one runs a minute in 0.6 s.
  server.SetClockRate(100);
  server.Start();
  client::TWorldClient a, b;
  for (auto [player, name] : {std::pair{&a, "page_a"}, std::pair{&b, "page_b"}}) {
    player->Join(server.Port("Login"), name);
    player->EnterAndLoad();
  }
  auto minutes = [](const std::string& status) {
    size_t n = 0;
    // Each finished minute in the status JSON carries one "longest_ms" key, so counting the keys
    // counts the minutes.
    for (size_t at = status.find("\"longest_ms\""); at != std::string::npos; at = status.find("\"longest_ms\"", at + 1)) ++n;
    return n;
  };
  // Three finished minutes give the plot at least three points; the wait fails after 30 seconds.
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       minutes(BodyOf(Get(port, "/status.json"))) < 3;)
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no finished frame minutes";

  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
  // The browser's own messages on standard error are dropped, so only the page reaches the output.
  const std::string browser = "chromium --headless --no-sandbox --disable-gpu --hide-scrollbars 2>/dev/null ";
  std::string dom = RunCommand(browser + "--dump-dom " + url);
  EXPECT_NE(dom.find("id=\"players\">2<"), std::string::npos) << dom;
  size_t mean = dom.find("data-series=\"mean\"");
  ASSERT_NE(mean, std::string::npos) << dom;
  // The points attribute comes before data-series in the same element, so it is searched backwards
  // from there.
  size_t points = dom.rfind("points=\"", mean);
  std::string line = dom.substr(points + 8, dom.find('"', points + 8) - points - 8);
  // Each point is "x,y", so at least three commas means at least three plotted minutes.
  EXPECT_GE(std::count(line.begin(), line.end(), ','), 3) << line;
  EXPECT_NE(dom.find("<td>page_a</td>"), std::string::npos);
  EXPECT_NE(dom.find("<td>page_b</td>"), std::string::npos);
  // The page offers nothing to submit.
  EXPECT_EQ(dom.find("<form"), std::string::npos);

  std::filesystem::path shot = server.Root() / "status_page.png";
  RunCommand(browser + "--window-size=720,700 --screenshot='" + shot.string() + "' " + url);
  // A PNG file begins with the byte 0x89 followed by "PNG".
  ASSERT_TRUE(ReadFile(shot).starts_with("\x89PNG")) << "no screenshot";
  // The picture in the documentation is made by a run with this variable naming where it goes.
  if (const char* keep = std::getenv("STATUS_PAGE_SCREENSHOT"))
    std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
}

TEST(MonitorEndpointDefault, OpensNoPort) {
  TTestServer server;
  server.Start();
  std::set<uint16_t> expected;
  // Exactly the five game services listen; without a MetricsPort setting no further port may
  // appear.
  for (const char* service : {"Admin", "Login", "School", "Attraction", "Comm"}) expected.insert(server.Port(service));
  EXPECT_EQ(ListeningPorts(server.Pid()), expected);
}

}  // namespace
