// The generated Wireshark dissector under tshark, on captures written by our client's capture
// mode: sessions against the real server (names, directions, chosen field values, no malformed
// frame, a golden decode), and a made-up stream that splits and packs frames across segments.
// tshark runs with an empty configuration folder; the tests skip when it is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "base/code_page.h"
#include "base/password_digest.h"
#include "client/login_client.h"
#include "client/room_client.h"
#include "client/world_client.h"
#include "protocol/messages/admin_layout.h"
#include "protocol/messages/admin_messages.h"
#include "protocol/messages/chat_packets.h"
#include "protocol/messages/lobby_requests.h"
#include "protocol/messages/login_messages.h"
#include "protocol/messages/move_requests.h"
#include "protocol/messages/world_requests.h"
#include "protocol/pcap_capture.h"
#include "protocol/result_codes.h"
#include "protocol/wire_layout.h"
#include "support/temp_dir.h"
#include "support/test_server.h"

namespace {

using namespace client;

// Reads the command's standard output through a pipe until EOF; the shell's stderr is not
// captured. If popen fails, the result is an empty string.
std::string Run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// Trailing separators add no empty last part, but inner ones do: "a;;b" gives "a", "", "b", and an
// empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// tshark with the generated dissector and nothing of the machine's own settings.
class TShark {
 public:
  // FDir is already built when this body runs, so the script and the empty home folder live inside
  // it and disappear with the object.
  TShark() {
    FLua = FDir / "morvane.lua";
    FHome = FDir / "home";
    std::filesystem::create_directories(FHome);
    // Generation runs when the fixture is constructed, before SetUp can skip; its success is only
    // checked in SetUp.
    FGenerated = std::system(("'" TOOLS_BIN_DIR "/make-dissector' '" + FLua.string() + "'").c_str()) == 0;
  }
  static bool Installed() { return std::system("command -v tshark >/dev/null 2>&1") == 0; }
  bool Generated() const { return FGenerated; }

  // The ports of a test server's services, as the dissector's preferences.
  void UsePorts(const TTestServer& server) {
    static const std::pair<const char*, const char*> kPrefs[] = {{"login_port", "Login"},
                                                                 {"school_port", "School"},
                                                                 {"attraction_port", "Attraction"},
                                                                 {"community_port", "Comm"},
                                                                 {"admin_port", "Admin"}};
    // Cleared so that ports from an earlier server do not stay in effect next to the new ones.
    FOptions.clear();
    for (const auto& [pref, service] : kPrefs)
      FOptions += std::string(" -o morvane.") + pref + ":" + std::to_string(server.Port(service));
  }
  void AddOptions(const std::string& options) { FOptions += " " + options; }

  std::string Decode(const std::filesystem::path& capture, const std::string& arguments) const {
    std::string errors = (FDir / "stderr.txt").string();
    // HOME and XDG_CONFIG_HOME point at the empty folder so that no personal tshark preferences
    // apply, and -n turns off name resolution, which keeps addresses and ports numeric.
    std::string out = Run("HOME='" + FHome.string() + "' XDG_CONFIG_HOME='" + FHome.string() +
                          "' tshark -n -r '" + capture.string() + "' -X lua_script:'" + FLua.string() + "'" +
                          FOptions + " " + arguments + " 2>'" + errors + "'");
    std::string stderrText = ReadFile(errors);
    // Any mention of Lua on stderr is taken as a script error and fails the test, though the
    // output is still returned.
    EXPECT_EQ(stderrText.find("Lua"), std::string::npos) << stderrText;
    return out;
  }

  // Every morvane frame's values of these fields, in capture order (frames of one segment after
  // each other).
  std::vector<std::map<std::string, std::string>> Frames(const std::filesystem::path& capture,
                                                         const std::vector<std::string>& fields) const {
    // One line per packet, tab-separated columns, and every occurrence of a field joined with ';'
    // inside its column.
    std::string arguments = "-Y morvane -T fields -E separator=/t -E occurrence=a -E aggregator=';'";
    for (const std::string& f : fields) arguments += " -e " + f;
    std::vector<std::map<std::string, std::string>> frames;
    for (const std::string& line : Split(Decode(capture, arguments), '\n')) {
      std::vector<std::string> columns = Split(line, '\t');
      // Missing trailing columns become empty strings, so every field index below has a column.
      columns.resize(fields.size());
      // The first field (the message name) has one value per frame of the segment.
      std::vector<std::vector<std::string>> values;
      for (const std::string& c : columns) values.push_back(Split(c, ';'));
      // values[0] holds one name per morvane frame in the packet; a line whose name column is
      // empty yields no frames.
      for (size_t i = 0; i < values[0].size(); ++i) {
        std::map<std::string, std::string> frame;
        for (size_t f = 0; f < fields.size(); ++f)
          if (values[0].size() == values[f].size()) frame[fields[f]] = values[f][i];
        frames.push_back(std::move(frame));
      }
    }
    return frames;
  }

  // All values of one field across the capture.
  std::vector<std::string> Values(const std::filesystem::path& capture, const std::string& field) const {
    std::vector<std::string> all;
    // The display filter keeps only packets carrying the field, and each packet's values are split
    // into separate entries.
    for (const std::string& line : Split(Decode(capture, "-Y " + field + " -T fields -E aggregator=';' -e " + field), '\n'))
      for (const std::string& v : Split(line, ';')) all.push_back(v);
    return all;
  }

  size_t CountMatching(const std::filesystem::path& capture, const std::string& filter) const {
    // One output line per matching frame number, and an empty output splits into no parts, so no
    // match counts 0.
    return Split(Decode(capture, "-Y '" + filter + "' -T fields -e frame.number"), '\n').size();
  }

  const TTempDir& Dir() const { return FDir; }

 private:
  TTempDir FDir;
  std::filesystem::path FLua, FHome;
  std::string FOptions;
  bool FGenerated = false;
};

// Each test has the generated dissector; a session test starts its server through StartDecoded.
class Dissector : public testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body is skipped; when tshark is present, a failed
    // generation fails the test instead.
    if (!TShark::Installed()) GTEST_SKIP() << "tshark is not installed (Debian package tshark)";
    ASSERT_TRUE(Tshark.Generated());
  }
  // Starts the server and has the dissector decode its ports.
  void StartDecoded(TTestServer& server) {
    server.Start();
    // The ports are read after Start because a port clash during start-up can rewrite them.
    Tshark.UsePorts(server);
  }

  TShark Tshark;
};

bool Contains(const std::vector<std::string>& values, const std::string& value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Whether `expected` occurs in `names` in this order (other names between them).
bool InOrder(const std::vector<std::string>& names, const std::vector<std::string>& expected) {
  // Each match consumes the names up to it, so the order must hold and repeated expected names
  // need repeated occurrences: names {A, X, B, A} match {A, B, A} but not {B, A, B}.
  auto at = names.begin();
  for (const std::string& name : expected) {
    at = std::find(at, names.end(), name);
    if (at == names.end()) return false;
    ++at;
  }
  return true;
}

TEST_F(Dissector, DecodesASessionOfOurClientAgainstTheServer) {
  TTestServer server(TTestServer::TSettingsMap{{"AuthPassword", "kanri-7"}});
  StartDecoded(server);
  std::filesystem::path file = Tshark.Dir() / "session.pcap";
  // Set inside the block below, where the clients read them, and checked against the decode after
  // the block.
  int32_t sessionKey = 0, players = -1;
  {
    TPcapCapture capture(file.string());
    TWorldClient alice("127.0.0.1", &capture);
    alice.Join(server.Port("Login"), "alice");
    sessionKey = alice.SessionKey();
    alice.EnterAndLoad();
    alice.School.Send(TMsgGameMoveExReq(alice.Position(), 1, -1));
    alice.School.Send(TMsgGameChatReq("こんにちは、みんな"));
    alice.SyncSchool();

    TFrameClient admin;
    admin.Capture(&capture);
    admin.Connect("127.0.0.1", server.Port("Admin"));
    admin.Send(TMsgAdminLoginReq("kanri-7", true));
    ASSERT_TRUE(admin.ReceiveUntil(admin_layout::kLoginAns));
    admin.Send(TMsgAdminAccountInfoReq("alice", admin_layout::kConsoleParts));
    ASSERT_TRUE(admin.ReceiveUntil(admin_layout::kAccountInfoAns));
    admin.Send(TMsgAdminEmptyReq(admin_layout::kPlayerCountReq));
    auto count = admin.ReceiveUntil(admin_layout::kPlayerCountAns);
    ASSERT_TRUE(count);
    TPacketReader reader = BodyReader(*count);
    // The first int32 of the answer is skipped; the second is the count checked against the decode
    // below.
    reader.ReadInt32();
    players = reader.ReadInt32();
  }

  auto frames = Tshark.Frames(file, {"morvane.name", "morvane.id", "morvane.direction", "morvane.service"});
  std::vector<std::string> names;
  for (auto& f : frames) {
    names.push_back(f["morvane.name"]);
    // Every ID is known under the direction and service it travelled.
    EXPECT_EQ(f["morvane.name"].find("unknown"), std::string::npos) << f["morvane.id"];
    bool c2s = f["morvane.direction"] == "client to server";
    // The admin service has its own message table, so the service name chooses which table is
    // searched together with ID and direction.
    const TWireMessage* m = FindWireMessage(uint16_t(std::stoi(f["morvane.id"])),
                                            c2s ? TMessageDirection::mdClientToServer
                                                : TMessageDirection::mdServerToClient,
                                            f["morvane.service"] == "admin");
    ASSERT_NE(m, nullptr) << f["morvane.id"];
    EXPECT_EQ(m->Name, f["morvane.name"]);
  }
  EXPECT_TRUE(InOrder(names, {"MsgCheckVersionNtf", "TMsgAuthTypeNtf", "TMsgLoginAuthenticationReq",
                              "TMsgLoginAuthenticationAns", "TMsgLoginCreateCharReq", "TMsgLoginCreateCharAns",
                              "TMsgLoginJoinGameReq", "TMsgLoginJoinGameAns", "TMsgEnterSvrReq",
                              "TMsgGameFieldLoadingStartNtf", "TMsgGameFieldLoadingDoneReq", "TMsgGameMoveIntervalNtf",
                              "TMsgGameMoveExReq", "TMsgGameChatReq", "TMsgTimeReq", "TMsgTimeNtf",
                              "TMsgAdminLoginReq", "TMsgAdminLoginAns", "TMsgAdminAccountInfoReq",
                              "TMsgAdminAccountInfoAns", "TMsgAdminPlayerCountReq", "TMsgAdminPlayerCountAns"}))
      << testing::PrintToString(names);

  // The account ID the test expects Join to have sent for alice.
  EXPECT_TRUE(Contains(Tshark.Values(file, "morvane.TMsgLoginAuthenticationReq.AccountID"), "make_alice"));
  EXPECT_TRUE(Contains(Tshark.Values(file, "morvane.TMsgLoginCreateCharReq.Name"), "alice"));
  EXPECT_TRUE(Contains(Tshark.Values(file, "morvane.CharDispInfo.Name"), "alice"));
  EXPECT_TRUE(Contains(Tshark.Values(file, "morvane.TMsgEnterSvrReq.SessionKey"), std::to_string(sessionKey)));
  EXPECT_TRUE(Contains(Tshark.Values(file, "morvane.TMsgLoginJoinGameAns.SchoolPort"),
                       std::to_string(server.Port("School"))));
  EXPECT_TRUE(Contains(Tshark.Values(file, "morvane.TMsgGameMoveExReq.NextY"), "-1"));
  // Her own line (what the server sends besides depends on when the client stopped reading).
  EXPECT_TRUE(Contains(Tshark.Values(file, "morvane.ChatLine.Text"), "こんにちは、みんな"));
  EXPECT_TRUE(Contains(Tshark.Values(file, "morvane.TMsgAdminLoginReq.Password"), "kanri-7"));
  EXPECT_TRUE(Contains(Tshark.Values(file, "morvane.AccountInfo.CharaName"), "alice"));
  // Exactly one count answer must be decoded, and its value must equal the one the client read.
  EXPECT_EQ(Tshark.Values(file, "morvane.TMsgAdminPlayerCountAns.Count"),
            (std::vector<std::string>{std::to_string(players)}));
  // Counts both the dissector's own malformed flag and Wireshark's generic one.
  EXPECT_EQ(Tshark.CountMatching(file, "morvane.malformed || _ws.malformed"), 0u);
}

// Runs morvane-client against the server with its capture written to `file`; its exit code.
int RunCapturedClient(const TTestServer& server, const std::filesystem::path& file, const std::string& command) {
  // system returns a wait status, which is 0 only for a normal exit with code 0, so the callers'
  // comparisons with 0 hold; the client's stdout is discarded.
  return std::system(("'" TOOLS_BIN_DIR "/morvane-client' --port " + std::to_string(server.Port("Login")) +
                      " --capture '" + file.string() + "' " + command + " >/dev/null")
                         .c_str());
}

TEST_F(Dissector, MorvaneClientCapturesATradeAndAnNpcDialog) {
  TTestServer server;
  StartDecoded(server);
  std::filesystem::path file = Tshark.Dir() / "trade.pcap";
  ASSERT_EQ(RunCapturedClient(server, file, "trade kai ren 3"), 0);
  auto frames = Tshark.Frames(file, {"morvane.name", "morvane.service"});
  std::vector<std::string> names;
  std::set<std::string> services;
  for (auto& f : frames) {
    names.push_back(f["morvane.name"]);
    services.insert(f["morvane.service"]);
  }
  EXPECT_TRUE(InOrder(names, {"TMsgGameTradeRequestReq", "TMsgGameTradeResponseReq", "TMsgGameTradeResponseAns",
                              "TMsgGameTradeBasketReq", "TMsgGameTradeOkReq", "TMsgGameTradeCompleteReq",
                              "TMsgGameTradeCompleteNtf"}))
      << testing::PrintToString(names);
  // Only login and school traffic may appear in this capture.
  EXPECT_EQ(services, (std::set<std::string>{"login", "school"}));
  // rfind with position 0 is a starts-with test, so any name beginning with "unknown" counts.
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("unknown", 0) == 0; }),
            0);
  EXPECT_TRUE(Contains(Tshark.Values(file, "morvane.TMsgLoginCreateCharReq.Name"), "ren"));
  EXPECT_EQ(Tshark.CountMatching(file, "morvane.malformed || _ws.malformed"), 0u);

  // kai talks to the town's guide.
  std::filesystem::path talk = Tshark.Dir() / "npc.pcap";
  // The second run uses the same server, so the accounts made by the trade run are still there.
  ASSERT_EQ(RunCapturedClient(server, talk, "npc kai pwkai 101"), 0);
  names.clear();
  for (auto& f : Tshark.Frames(talk, {"morvane.name"})) names.push_back(f["morvane.name"]);
  EXPECT_TRUE(InOrder(names, {"TMsgLoginAuthenticationReq", "TMsgEnterSvrReq", "TMsgGameNpcTalkReq",
                              "TMsgGameNpcDialogExResponseNtf"}))
      << testing::PrintToString(names);
  EXPECT_EQ(Tshark.CountMatching(talk, "morvane.malformed || _ws.malformed"), 0u);
}

TEST_F(Dissector, DecodesARoomMadeAndStarted) {
  TTestServer server;
  StartDecoded(server);
  std::filesystem::path file = Tshark.Dir() / "room.pcap";
  {
    TPcapCapture capture(file.string());
    TWorldClient player("127.0.0.1", &capture);
    player.Join(server.Port("Login"), "eri");
    player.EnterSchool();
    // FindEpisodeGate gives 0 when the loaded field has no gate, which ends the test here.
    int32_t gate = FindEpisodeGate(player.LoadField());
    ASSERT_NE(gate, 0);
    TRoomClient room(player);
    room.EnterLobby(gate);
    room.MakeRoom("図書館へ", 41, 1);
    room.Start();
    // The attraction port comes from the goto-server notice; the school connection is closed only
    // after the attraction one is entered.
    player.EnterAttraction(room.AwaitGotoSvr().Port);
    player.School.Close();
    player.LoadEpisodeField();
  }
  std::vector<std::string> names;
  std::set<std::string> services;
  for (auto& f : Tshark.Frames(file, {"morvane.name", "morvane.service"})) {
    names.push_back(f["morvane.name"]);
    services.insert(f["morvane.service"]);
  }
  EXPECT_TRUE(InOrder(names, {"TMsgLobbyEnterNtf", "TMsgLobbyMakeRoomReq", "TMsgLobbyMakeRoomAns",
                              "TMsgWaitRoomInfoNtf", "TMsgWaitRoomStartReq", "TMsgGotoSvrNtf", "TMsgEnterSvrReq",
                              "TMsgGameFieldLoadingDoneReq", "TMsgGameFieldInfoDoneNtf"}))
      << testing::PrintToString(names);
  // The attraction service must appear, which shows that the server switch was captured and
  // decoded.
  EXPECT_EQ(services, (std::set<std::string>{"login", "school", "attraction"}));
  EXPECT_EQ(Tshark.Values(file, "morvane.TMsgWaitRoomInfoNtf.Title").front(), "図書館へ");
  EXPECT_EQ(Tshark.Values(file, "morvane.TMsgWaitRoomInfoNtf.EpisodeID").front(), "41");
  EXPECT_TRUE(Contains(Tshark.Values(file, "morvane.EpisodeInfo.EpisodeID"), "41"));
  // Exactly one goto-server notice, carrying the attraction port that the test server chose.
  EXPECT_EQ(Tshark.Values(file, "morvane.TMsgGotoSvrNtf.Port"),
            (std::vector<std::string>{std::to_string(server.Port("Attraction"))}));
  EXPECT_EQ(Tshark.CountMatching(file, "morvane.malformed || _ws.malformed"), 0u);
}

std::string Utf16Bytes(const std::string& text) {
  std::string bytes;
  // Each UTF-16 code unit becomes two bytes, low byte first; 'ヒ' (U+30D2), for example, gives D2
  // then 30.
  for (char16_t u : Utf8ToUtf16(text)) bytes += {char(u & 0xFF), char(u >> 8)};
  return bytes;
}

// Support cases: the server records the connections of the account its setting names, from the
// accepted login on, and no password it was sent.
TEST_F(Dissector, TheServerRecordsTheListedAccountWithoutItsPasswords) {
  // The capture setting names alice only, so bob's connections and the failed guess must produce
  // no files.
  TTestServer server(TTestServer::TSettingsMap{{"CaptureAccounts", "alice"}});
  StartDecoded(server);
  const std::string roomPassword = "ヒミツ7";
  {
    TWorldClient alice;
    alice.Join(server.Port("Login"), "alice");
    alice.EnterAndLoad();
    alice.School.Send(TMsgGameChatReq("記録して"));
    alice.School.Send(TMsgLobbyJoinRoomReq(roomPassword));
    alice.SyncSchool();
    TWorldClient bob;
    bob.Join(server.Port("Login"), "bob");
    bob.EnterAndLoad();
    // A wrong password does not make a connection alice's.
    TLoginClient guess;
    guess.Connect("127.0.0.1", server.Port("Login"));
    guess.CheckVersion();
    // The failed login for alice must not create a capture file, which the count of two files
    // below confirms.
    ASSERT_EQ(guess.Authenticate("alice", "pwguess").Result, kRcWrongPassword);
  }
  // Every connection closed and its file finished.
  server.Signal(SIGTERM);
  ASSERT_EQ(server.WaitExit(), 0);
  // FilesIn sorts by name, so "alice-Login-…" comes before "alice-School-…" because 'L' sorts
  // before 'S'.
  std::vector<std::filesystem::path> files = FilesIn(server.Root() / "save/capture");
  ASSERT_EQ(files.size(), 2u) << testing::PrintToString(files);
  const std::filesystem::path& login = files[0];
  const std::filesystem::path& school = files[1];
  EXPECT_EQ(login.filename().string().rfind("alice-Login-", 0), 0u) << login;
  EXPECT_EQ(school.filename().string().rfind("alice-School-", 0), 0u) << school;

  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    std::string bytes = ReadFile(file);
    // The digest, the plain password and the room password in its UTF-16 form must all be absent
    // from the raw bytes.
    for (const std::string& secret : {PasswordDigest("pwalice"), std::string("pwalice"), Utf16Bytes(roomPassword)})
      EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    EXPECT_EQ(Tshark.CountMatching(file, "morvane.malformed || _ws.malformed"), 0u);
  }
  // Every frame in a file must belong to the file's one service; the names are collected in order.
  auto names = [&](const std::filesystem::path& file, const std::string& service) {
    std::vector<std::string> all;
    for (auto& f : Tshark.Frames(file, {"morvane.name", "morvane.service"})) {
      EXPECT_EQ(f["morvane.service"], service) << f["morvane.name"];
      all.push_back(f["morvane.name"]);
    }
    return all;
  };
  // The login that made the account is the first frame; the account it names is kept.
  std::vector<std::string> loginNames = names(login, "login");
  EXPECT_TRUE(InOrder(loginNames, {"TMsgLoginAuthenticationReq", "TMsgLoginAuthenticationAns", "TMsgLoginCreateCharReq",
                                   "TMsgLoginCreateCharAns", "TMsgLoginJoinGameReq", "TMsgLoginJoinGameAns"}))
      << testing::PrintToString(loginNames);
  EXPECT_EQ(loginNames.front(), "TMsgLoginAuthenticationReq");
  EXPECT_EQ(Tshark.Values(login, "morvane.TMsgLoginAuthenticationReq.AccountID"),
            (std::vector<std::string>{"make_alice"}));
  std::vector<std::string> schoolNames = names(school, "school");
  EXPECT_TRUE(InOrder(schoolNames, {"TMsgEnterSvrReq", "TMsgTimeNtf", "TMsgGameFieldLoadingDoneReq", "TMsgGameChatReq",
                                    "TMsgLobbyJoinRoomReq", "TMsgLobbyJoinRoomAns", "TMsgTimeReq", "TMsgTimeNtf"}))
      << testing::PrintToString(schoolNames);
  // The school capture begins at entry into the server, with nothing from before it.
  EXPECT_EQ(schoolNames.front(), "TMsgEnterSvrReq");
  EXPECT_TRUE(Contains(Tshark.Values(school, "morvane.ChatLine.Text"), "記録して"));
}

TEST(ServerCapture, IsOffByDefault) {
  TTestServer server;
  server.Start();
  TWorldClient alice;
  alice.Join(server.Port("Login"), "alice");
  alice.EnterAndLoad();
  // Without CaptureAccounts the capture folder is never created, even after a full login and
  // entry.
  EXPECT_FALSE(std::filesystem::exists(server.Root() / "save/capture"));
}

// The Morvane subtrees of a verbose decode: the lines of one protocol, nothing of the capture's
// times, addresses or ports.
std::string MorvaneTrees(const std::string& verbose) {
  std::string kept;
  bool inside = false;
  for (const std::string& line : Split(verbose, '\n')) {
    // A line starting with "Morvane, " opens a subtree, indented lines continue it, and an empty
    // or unindented line ends it. So a "Frame 3: …" header and its indented lines are dropped.
    if (line.rfind("Morvane, ", 0) == 0) inside = true;
    else if (line.empty() || line[0] != ' ') inside = false;
    if (inside) kept += line + "\n";
  }
  return kept;
}

TEST_F(Dissector, ALoginSessionDecodesAsTheGoldenText) {
  TTestServer server;
  StartDecoded(server);
  std::filesystem::path file = Tshark.Dir() / "login.pcap";
  {
    TPcapCapture capture(file.string());
    TLoginClient login;
    login.Connection().Capture(&capture);
    login.Connect("127.0.0.1", server.Port("Login"));
    login.CheckVersion();
    // The test expects this exact result code for a new account before creating its character.
    ASSERT_EQ(login.Authenticate("make_mina", "pwmina").Result, 10012);
    ASSERT_EQ(login.CheckCharName("ミナ"), 1);
    TCharaRequest chara{.Name = "ミナ", .TelNumber4 = 4321, .Sex = 2, .School = 2, .BirthMonth = 7, .BirthDay = 7};
    ASSERT_EQ(login.CreateChara(chara).Result, 1);
    login.SchoolList(0);
  }
  std::string decoded = MorvaneTrees(Tshark.Decode(file, "-V -O morvane"));
  std::filesystem::path golden = std::filesystem::path(SOURCE_DIR) / "tests/tools/golden/login_session.txt";
  // When the variable is set, the golden file is rewritten from this decode, and the comparison
  // below then passes.
  if (std::getenv("MORVANE_UPDATE_GOLDEN")) WriteFile(golden, decoded);
  std::vector<std::string> expected = Split(ReadFile(golden), '\n'), actual = Split(decoded, '\n');
  // Runs up to the longer length, with "(end)" for missing lines, so extra or missing lines fail
  // at the first difference and ASSERT stops there.
  for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i)
    ASSERT_EQ(i < actual.size() ? actual[i] : "(end)", i < expected.size() ? expected[i] : "(end)")
        << "line " << i + 1 << " of " << golden << " (MORVANE_UPDATE_GOLDEN=1 rewrites it)";
}

std::vector<uint8_t> FrameBytes(const TKelPacket& packet) { return {packet.Frame().begin(), packet.Frame().end()}; }

TEST_F(Dissector, SplitsTheStreamIntoFramesAcrossAndWithinSegments) {
  std::filesystem::path file = Tshark.Dir() / "stream.pcap";
  constexpr uint16_t kOddPort = 23456;
  // The frame gets one extra zero byte and its first byte raised by one; the test expects it to be
  // the only malformed frame.
  std::vector<uint8_t> tooLong = FrameBytes(TMsgGameChatNtf("余り", TChatTextColor::ctcBlack));
  tooLong.push_back(0);
  tooLong[0] += 1;
  {
    TPcapCapture capture(file.string());
    int c = capture.Open(0x7F000001, 40000, 0x7F000001, kOddPort);
    // Two whole frames and the head of a third in one segment, the rest of it in the next.
    std::vector<uint8_t> bytes = FrameBytes(TMsgGameChatNtf("一", TChatTextColor::ctcBlack));
    for (const auto& more : {FrameBytes(TMsgGameChatNtf("二", TChatTextColor::ctcRed)),
                             FrameBytes(TMsgLoginWorldListNtf(std::vector<TListedWorld>{{"白波", 1}}))})
      bytes.insert(bytes.end(), more.begin(), more.end());
    // The cut at byte 200 falls inside the third frame, so the dissector must join it across the
    // two segments.
    capture.Record(c, false, std::span(bytes).first(200));
    capture.Record(c, false, std::span(bytes).subspan(200));
    capture.Record(c, false, tooLong);
    capture.Record(c, true, FrameBytes(TMsgGameChatReq("三")));
    capture.Close(c);
  }
  // The port is none of the services': the frames are decoded when asked for with Decode As.
  EXPECT_EQ(Tshark.CountMatching(file, "morvane"), 0u);
  Tshark.AddOptions("-d tcp.port==" + std::to_string(kOddPort) + ",morvane");
  auto frames = Tshark.Frames(file, {"morvane.name", "morvane.direction"});
  std::vector<std::string> names;
  for (auto& f : frames) names.push_back(f["morvane.name"] + " " + f["morvane.direction"]);
  // Five frames: the three split frames, the malformed one and the client's request, in capture
  // order.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "TMsgGameChatNtf server to client", "TMsgGameChatNtf server to client",
                       "TMsgLoginWorldListNtf server to client", "TMsgGameChatNtf server to client",
                       "TMsgGameChatReq client to server"}));
  // The malformed frame still yields its chat text "余り", between the second and third lines.
  EXPECT_EQ(Tshark.Values(file, "morvane.ChatLine.Text"),
            (std::vector<std::string>{"一", "二", "余り", "三"}));
  EXPECT_EQ(Tshark.Values(file, "morvane.WorldEntry.Name").front(), "白波");
  // Only the frame one byte longer than its layout is malformed.
  EXPECT_EQ(Tshark.Values(file, "morvane.malformed").size(), 1u);
}

}  // namespace
