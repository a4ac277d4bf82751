// morvane-client: talks to a running server's login service the way the game client does, for
// trying the server by hand and in scripts. One command per run; prints what the server answers.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "client/login_client.h"
#include "client/world_client.h"
#include "protocol/messages/npc_requests.h"
#include "protocol/messages/world_requests.h"

namespace {

constexpr const char* kUsage =
    "Usage: morvane-client [--host HOST] [--port PORT] [--client-version N] COMMAND ARGS...\n"
    "\n"
    "Commands (each starts with the version check):\n"
    "  login ID PASSWORD           authenticate; prints the result and the character card\n"
    "  register ID PASSWORD        register a new account (sends make_ID)\n"
    "  create ID PASSWORD NAME     authenticate, then create the account's character; options:\n"
    "                              --tel N (0..9999) --school 1|2 --sex 1|2 --face N --hair N\n"
    "                              --skin N --birth MONTH/DAY --blood 1..4\n"
    "  delete ID PASSWORD          authenticate, then delete the account's character\n"
    "  worlds                      the world list\n"
    "  schools [WORLD]             the school list (world 0 unless given)\n"
    "  kickout ID PASSWORD         authenticate, then throw out the account's other session\n"
    "  join ID PASSWORD            authenticate, then ask where to join the game\n"
    "  npc ID PASSWORD NPC [STEP...]  enter the town, talk to NPC and take the steps in order:\n"
    "                              a number answers the dialog shown with that selection,\n"
    "                              buy:TYPE:COUNT buys a consumable (buyeq:TYPE equipment),\n"
    "                              sell:TYPE:COUNT sells a consumable; prints what the NPC says\n"
    "\n"
    "Defaults: --host 127.0.0.1 --port 10000. Exit code 0 when the server answers success,\n"
    "1 when it refuses, 2 for a usage error, 3 when the connection fails.\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

void PrintChara(const TCharDispInfo& c) {
  if (!c.HasChara) {
    std::printf("character: none\n");
    return;
  }
  std::printf("character: id %d name \"%s\" school %d sex %d level %d grade %d phone %d money %lld\n", c.ID,
              c.Name.c_str(), c.School, c.Sex, c.Level, c.Grade, c.TelNumber, (long long)c.Taff);
  std::printf("equipment:");
  for (const TEquipItemInfo& item : c.Equips) std::printf(" %d", item.ItemType);
  std::printf("\n");
}

// An item code: the category in the high byte (2 equipment, 3 consumable), the type below.
uint32_t ItemCode(uint8_t category, int type) { return (uint32_t(category) << 24) | (uint32_t(type) & 0xFFFFFF); }

// Prints what an NPC conversation sent and answers the last dialog's ID.
int32_t PrintNpcFrames(const std::vector<TFrame>& frames) {
  int32_t dialogID = 0;
  for (const TFrame& f : frames) {
    switch (f.ID) {
      case idTMsgGameNpcDialogExResponseNtf: {
        client::TNpcDialogView d = client::ReadNpcDialog(f);
        dialogID = d.DialogID;
        std::printf("dialog %d (npc %d): %s\n", d.DialogID, d.NpcID, d.Text.c_str());
        for (size_t i = 0; i < d.Selections.size(); ++i) std::printf("  %zu. %s\n", i + 1, d.Selections[i].c_str());
        break;
      }
      case idTMsgGameNpcDialogSaleListNtf:
        for (const auto& line : client::ReadNpcSaleList(f).Lines)
          std::printf("sale: category %d type %d price %lld\n", int(line.Code >> 24), int(line.Code & 0xFFFFFF),
                      (long long)line.Price);
        break;
      case idTMsgGameChatNtf: std::printf("chat: %s\n", client::ReadChatNtf(f).Text.c_str()); break;
      case idTMsgGameNpcActionEndNtf: std::printf("end\n"); break;
      case idTMsgGameNpcBuyAns: std::printf("bought: paid %lld\n", (long long)client::ReadNpcBuyAns(f).Total); break;
      case idTMsgGameNpcSellAns: std::printf("sold: received %lld\n", (long long)client::ReadNpcSellAns(f).Total); break;
      case idTMsgGameNpcDialogEventNtf: std::printf("event %d\n", client::ReadNpcDialogEvent(f).second); break;
      default: break;
    }
  }
  return dialogID;
}

int TalkToNpc(const std::string& host, uint16_t loginPort, const std::vector<std::string>& args) {
  if (args.size() < 3) return Usage();
  client::TWorldClient world(host);
  world.JoinAs(loginPort, args[0], args[1]);
  world.EnterAndLoad();
  world.SyncSchool();
  world.School.Send(client::TMsgGameNpcTalkReq(std::atoi(args[2].c_str())));
  int32_t dialogID = PrintNpcFrames(world.SyncSchool());
  for (size_t i = 3; i < args.size(); ++i) {
    const std::string& step = args[i];
    int type = 0, count = 1;
    if (std::sscanf(step.c_str(), "buy:%d:%d", &type, &count) == 2)
      world.School.Send(client::TMsgGameNpcBuyReq({{ItemCode(3, type), count}}));
    else if (std::sscanf(step.c_str(), "buyeq:%d", &type) == 1)
      world.School.Send(client::TMsgGameNpcBuyReq({{ItemCode(2, type), 1}}));
    else if (std::sscanf(step.c_str(), "sell:%d:%d", &type, &count) == 2)
      world.School.Send(client::TMsgGameNpcSellReq({{ItemCode(3, type), count}}));
    else
      world.School.Send(client::TMsgGameNpcDialogSelectReq(dialogID, std::atoi(step.c_str())));
    int32_t shown = PrintNpcFrames(world.SyncSchool());
    if (shown) dialogID = shown;
  }
  world.School.Send(client::TMsgGameNpcTalkEndReq());
  return 0;
}

int Result(const char* what, uint16_t rc) {
  std::printf("%s: %u\n", what, rc);
  return rc == 1 ? 0 : 1;
}

// Authentication; true when the session holds the account (success or no character yet).
bool Authenticate(client::TLoginClient& login, const std::string& id, const std::string& password, int& exitCode) {
  auto ans = login.Authenticate(id, password);
  std::printf("authentication: %u%s%s\n", ans.Result, ans.WorldName.empty() ? "" : " world ",
              ans.WorldName.c_str());
  if (ans.Result == 1) PrintChara(ans.Chara);
  exitCode = ans.Result == 1 ? 0 : 1;
  return ans.Result == 1 || ans.Result == 10012;
}

int Run(client::TLoginClient& login, const std::string& command, std::vector<std::string> args,
        std::map<std::string, std::string>& options, int32_t version) {
  auto checked = login.CheckVersion(version);
  if (auto* alert = std::get_if<client::TAlertMsg>(&checked)) {
    std::printf("version refused: alert %d", alert->TextFormat);
    for (const auto& a : alert->TextArgs) std::printf(" \"%s\"", a.c_str());
    std::printf("\n");
    return 1;
  }
  if (command == "worlds") {
    for (const auto& w : login.WorldList())
      if (!w.Name.empty()) std::printf("world: \"%s\" code %d flag %d\n", w.Name.c_str(), w.Code, w.Flag);
    return 0;
  }
  if (command == "schools") {
    auto list = login.SchoolList(args.empty() ? 0 : std::atoi(args[0].c_str()));
    std::printf("world %d, %d schools\n", list.WorldID, list.Count);
    for (const auto& [id, name] : list.Schools)
      if (!name.empty()) std::printf("school %d: \"%s\"\n", id, name.c_str());
    return 0;
  }
  if (args.size() < 2) return Usage();
  int exitCode = 0;
  // A new account answers 10012: it has no character yet.
  if (command == "register") return Authenticate(login, "make_" + args[0], args[1], exitCode) ? 0 : 1;
  bool held = Authenticate(login, args[0], args[1], exitCode);
  if (command == "login") return exitCode;
  if (command == "kickout") return Result("kick out", login.KickOut());
  if (!held) return 1;
  if (command == "delete") return Result("delete", login.DeleteChara());
  if (command == "join") {
    auto ans = login.JoinGame();
    std::printf("join: %u key %d school %s:%d community %s:%d\n", ans.Result, ans.SessionKey,
                client::AddressText(ans.SchoolAddress).c_str(), ans.SchoolPort,
                client::AddressText(ans.CommAddress).c_str(), ans.CommPort);
    return ans.Result == 1 ? 0 : 1;
  }
  if (command == "create") {
    if (args.size() < 3) return Usage();
    client::TCharaRequest rec;
    rec.Name = args[2];
    auto num = [&](const char* key, int def) { return options.count(key) ? std::atoi(options[key].c_str()) : def; };
    rec.TelNumber4 = num("tel", 1234);
    rec.School = num("school", 1);
    rec.Sex = num("sex", 1);
    rec.Face = num("face", 1);
    rec.Hair = num("hair", 1);
    rec.Skin = num("skin", 1);
    rec.BloodType = uint8_t(num("blood", 1));
    if (options.count("birth")) std::sscanf(options["birth"].c_str(), "%hhu/%hhu", &rec.BirthMonth, &rec.BirthDay);
    auto ans = login.CreateChara(rec);
    std::printf("create: %u\n", ans.Result);
    PrintChara(ans.Chara);
    return ans.Result == 1 ? 0 : 1;
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  int port = 10000;
  int32_t version = client::kClientVersion;
  std::map<std::string, std::string> options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg.rfind("--", 0) == 0) {
      if (i + 1 >= argc) return Usage();
      std::string value = argv[++i];
      if (arg == "--host") host = value;
      else if (arg == "--port") port = std::atoi(value.c_str());
      else if (arg == "--client-version") version = int32_t(std::strtol(value.c_str(), nullptr, 10));
      else options[arg.substr(2)] = value;
      continue;
    }
    positional.push_back(arg);
  }
  if (positional.empty() || port <= 0 || port > 65535) return Usage();
  std::string command = positional.front();
  positional.erase(positional.begin());
  if (command == "npc") {
    try {
      return TalkToNpc(host, uint16_t(port), positional);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "morvane-client: %s\n", e.what());
      return 3;
    }
  }
  client::TLoginClient login;
  try {
    login.Connect(host, uint16_t(port));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morvane-client: %s\n", e.what());
    return 3;
  }
  try {
    return Run(login, command, positional, options, version);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morvane-client: %s\n", e.what());
    return 3;
  }
}
