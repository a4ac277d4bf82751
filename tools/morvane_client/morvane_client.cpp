// morvane-client: talks to a running server's login service the way the game client does, for
// trying the server by hand and in scripts. One command per run; prints what the server answers.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/login_client.h"
#include "client/world_client.h"
#include "hunt.h"
#include "protocol/messages/item_requests.h"
#include "protocol/messages/npc_requests.h"
#include "protocol/messages/world_requests.h"

namespace {

// Usage prints this text to stderr; --help prints it to stdout.
constexpr const char* kUsage =
    "Usage: morvane-client [--host HOST] [--port PORT] [--client-version N] [--capture FILE]\n"
    "                      COMMAND ARGS...\n"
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
    "  play NAME ACTION...         make the account and character NAME, enter the town and do\n"
    "                              each ACTION in order: equip:ITEMID strip:ITEMID use:ITEMTYPE\n"
    "                              object:OBJECTID (a locker, machine or hair dresser)\n"
    "                              locker:N (open locker N) store:N:TYPE:COUNT (a consumable into\n"
    "                              locker N) buy:SUBID (from the machine in use) hair:STYLE\n"
    "                              product:ID (the item shop)\n"
    "  trade NAME1 NAME2 COUNT     make two characters in the town; NAME1 offers COUNT of its\n"
    "                              strawberry milk (type 10005, every new character has 20) to\n"
    "                              NAME2, both confirm and complete; prints both sides' answers\n"
    "  hunt NAME [FIELD [SECONDS]] make the account and character NAME (armed by the creation\n"
    "                              hook), go to hunt field FIELD (default 91, the back hill) with\n"
    "                              the move command and strike the nearest monster until it dies\n"
    "                              (moving onto its cell when it is out of reach); prints every blow,\n"
    "                              the death with experience and drops, and the experience notice.\n"
    "                              Gives up after SECONDS (default 60) or when the character dies\n"
    "\n"
    "--capture FILE writes every byte sent and received to FILE as a pcap capture (each connection\n"
    "a TCP conversation) for Wireshark and its morvane dissector (`make dissector`).\n"
    "\n"
    "Defaults: --host 127.0.0.1 --port 10000. Exit code 0 when the server answers success,\n"
    "1 when it refuses, 2 for a usage error, 3 when the connection fails.\n";

// Declared ahead because Play and TalkToNpc return Usage() before its definition.
int Usage();

// Prints the ID and body size of every frame until the clock answer, which orders them after
// everything the server did for the requests before it.
void PrintAnswers(TFrameClient& school) {
  // The loop runs until the clock answer arrives. If Receive returns nothing first, the function
  // throws below.
  school.Send(client::TMsgTimeReq());
  while (auto frame = school.Receive()) {
    if (frame->ID == idTMsgTimeNtf) return;
    // Trigger-action notices are skipped without printing.
    if (frame->ID == idTMsgGameTriggerActionNtf) continue;
    std::printf("  <- %u (%zu bytes)", unsigned(frame->ID), frame->Body.size());
    if (frame->ID == idTMsgVMachineBuyAns) {
      auto p = client::ReadVMachineBuyAns(*frame);
      // Only the low 24 bits of the item code, the type, are printed.
      std::printf(" rc %u item %u x%u money %lld", p.RC, p.ItemCode & 0xFFFFFF, p.Amount, (long long)p.Taff);
    } else if (frame->ID == idTMsgLockerMoveItemCompleteNtf) {
      std::printf(" rc %u", client::ReadLockerMoveAns(*frame).RC);
    } else if (frame->ID == idTMsgLockerItemListNtf) {
      auto c = client::ReadLockerItemList(*frame);
      std::printf(" locker %d: %zu equipment, %zu consumables, %zu enhancement items", c.Index,
                  c.BeItemIDs.size(), c.CoItems.size(), c.EnItems.size());
    } else if (frame->ID == idTMsgGameTradeCompleteNtf) {
      auto [own, other] = client::ReadTradeComplete(*frame);
      std::printf(" gave %lld money and %zu lines, got %lld money and %zu lines", (long long)own.Taff,
                  own.Lines.size(), (long long)other.Taff, other.Lines.size());
    }
    std::printf("\n");
  }
  throw std::runtime_error("no answer to the clock request");
}

// Splits on every ':'. For example, "store:1:10005:3" gives {"store","1","10005","3"} and "a::"
// gives {"a","",""}. The result always has at least one part, so p[0] is always valid.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(':', start)) != std::string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

// Each action is sent and followed by PrintAnswers, so every answer is printed before the next
// action starts.
int Play(const std::string& host, TPcapCapture* capture, uint16_t loginPort, const std::string& name, const std::vector<std::string>& actions) {
  client::TWorldClient player(host, capture);
  player.Join(loginPort, name);
  player.EnterAndLoad();
  std::printf("%s entered as character %d\n", name.c_str(), player.CharaID());
  for (const std::string& action : actions) {
    std::vector<std::string> p = Split(action);
    // A missing field, or one that is not a number, reads as 0.
    auto num = [&](size_t i) { return i < p.size() ? std::strtoll(p[i].c_str(), nullptr, 10) : 0LL; };
    std::printf("%s\n", action.c_str());
    if (p[0] == "equip") player.School.Send(client::TMsgGameEquipBeItemReq(num(1)));
    else if (p[0] == "strip") player.School.Send(client::TMsgGameStripBeItemReq(num(1)));
    else if (p[0] == "use") player.School.Send(client::TMsgGameUseCoItemReq(int32_t(num(1))));
    else if (p[0] == "object") player.School.Send(client::TMsgObjectUseReq(int32_t(num(1))));
    else if (p[0] == "locker") player.School.Send(client::TMsgLockerOpenReq(int32_t(num(1))));
    else if (p[0] == "store")
      player.School.Send(client::TMsgLockerMoveItemReq(int32_t(num(1)), 2, 0x3000000u | uint32_t(num(2)), num(3)));
    else if (p[0] == "buy") player.School.Send(client::TMsgVMachineBuyReq(int32_t(num(1))));
    else if (p[0] == "hair") player.School.Send(client::TMsgGameChangeHairReq(int32_t(num(1))));
    else if (p[0] == "product") player.School.Send(client::TMsgGameByulProductBuyReq(int32_t(num(1))));
    else return Usage();
    PrintAnswers(player.School);
  }
  return 0;
}

// Both players enter first. Then the giver asks, the taker accepts, the giver fills the basket,
// and both confirm and complete.
int TradeBetween(const std::string& host, TPcapCapture* capture, uint16_t loginPort, const std::string& giver, const std::string& taker,
                 int64_t count) {
  client::TWorldClient a(host, capture), b(host, capture);
  a.Join(loginPort, giver);
  a.EnterAndLoad();
  b.Join(loginPort, taker);
  b.EnterAndLoad();
  // This prints what each side received after entering and consumes those frames before the trade
  // starts.
  PrintAnswers(a.School);
  PrintAnswers(b.School);
  a.School.Send(client::TMsgGameTradeRequestReq(b.CharaID()));
  // The taker answers 1 only once it has seen the request.
  if (!b.School.ReceiveUntil(idTMsgGameTradeResponseReq)) throw std::runtime_error("no trade request arrived");
  b.School.Send(client::TMsgGameTradeResponseAns(1));
  if (!a.School.ReceiveUntil(idTMsgGameTradeOtherSideAttendNtf)) throw std::runtime_error("the trade was not accepted");
  // Category 3 (consumable) is in the high byte and type 10005 below it.
  constexpr uint32_t kStrawberryMilk = 0x3000000u | 10005;
  a.School.Send(client::TMsgGameTradeBasketReq(kStrawberryMilk, count));
  // Both confirm the basket as it stands once the partner has seen it.
  if (!b.School.ReceiveUntil(idTMsgGameTradeOtherSideBasketInfoNtf)) std::printf("the offer was refused\n");
  // Both sides confirm and complete even after a refused offer, so the completion wait below shows
  // the result.
  for (auto* p : {&a, &b}) p->School.Send(client::TEmptyRequest(idTMsgGameTradeOkReq));
  for (auto* p : {&a, &b}) p->School.Send(client::TEmptyRequest(idTMsgGameTradeCompleteReq));
  int exitCode = 0;
  // A side with no completion sets exit code 1, but the other side is still checked and printed.
  for (auto [name, p] : {std::pair{&giver, &a}, std::pair{&taker, &b}}) {
    auto done = p->School.ReceiveUntil(idTMsgGameTradeCompleteNtf);
    if (!done) {
      std::printf("%s: no completion\n", name->c_str());
      exitCode = 1;
      continue;
    }
    auto [own, other] = client::ReadTradeComplete(*done);
    std::printf("%s: gave %zu lines and %lld money, got %zu lines and %lld money\n", name->c_str(), own.Lines.size(),
                (long long)own.Taff, other.Lines.size(), (long long)other.Taff);
  }
  return exitCode;
}

// Exit code 2 marks a usage error.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// Only the item type of each equipped piece is printed.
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
  // Stays 0 when no dialog frame arrives, so the caller can tell that no dialog was shown.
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

// The arguments are ID, PASSWORD, NPC, then the steps. This logs in to an existing account and
// syncs once before the talk, so entry frames are not printed as NPC output.
int TalkToNpc(const std::string& host, TPcapCapture* capture, uint16_t loginPort, const std::vector<std::string>& args) {
  if (args.size() < 3) return Usage();
  client::TWorldClient world(host, capture);
  world.JoinAs(loginPort, args[0], args[1]);
  world.EnterAndLoad();
  world.SyncSchool();
  world.School.Send(client::TMsgGameNpcTalkReq(std::atoi(args[2].c_str())));
  int32_t dialogID = PrintNpcFrames(world.SyncSchool());
  for (size_t i = 3; i < args.size(); ++i) {
    const std::string& step = args[i];
    int type = 0, count = 1;
    // Patterns are tried in order and each needs all of its fields. "buyeq:7" fails "buy:%d:%d" at
    // the 'e', and "buy:5" matches neither buy pattern, so it is sent as a dialog selection of
    // atoi's 0.
    if (std::sscanf(step.c_str(), "buy:%d:%d", &type, &count) == 2)
      world.School.Send(client::TMsgGameNpcBuyReq({{ItemCode(3, type), count}}));
    else if (std::sscanf(step.c_str(), "buyeq:%d", &type) == 1)
      world.School.Send(client::TMsgGameNpcBuyReq({{ItemCode(2, type), 1}}));
    else if (std::sscanf(step.c_str(), "sell:%d:%d", &type, &count) == 2)
      world.School.Send(client::TMsgGameNpcSellReq({{ItemCode(3, type), count}}));
    else
      world.School.Send(client::TMsgGameNpcDialogSelectReq(dialogID, std::atoi(step.c_str())));
    // A step that shows no new dialog keeps the previous dialog ID for the next selection.
    int32_t shown = PrintNpcFrames(world.SyncSchool());
    if (shown) dialogID = shown;
  }
  // The end request is sent without waiting for an answer; the command always returns 0 here.
  world.School.Send(client::TMsgGameNpcTalkEndReq());
  return 0;
}

// Server code 1 means success and becomes exit code 0; any other code becomes 1.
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
  // A 10012 answer leaves exitCode at 1 but still returns true, so the commands after it can use
  // the session.
  return ans.Result == 1 || ans.Result == 10012;
}

int Run(client::TLoginClient& login, const std::string& command, std::vector<std::string> args,
        std::map<std::string, std::string>& options, int32_t version) {
  // Every command starts with the version check; an alert answer means refusal, and the run stops
  // with 1.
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
  // Every command below needs ID and PASSWORD.
  if (args.size() < 2) return Usage();
  int exitCode = 0;
  // A new account answers 10012: it has no character yet.
  if (command == "register") return Authenticate(login, "make_" + args[0], args[1], exitCode) ? 0 : 1;
  // held is true for result 1 or 10012.
  bool held = Authenticate(login, args[0], args[1], exitCode);
  if (command == "login") return exitCode;
  // kickout runs whatever the authentication result was.
  if (command == "kickout") return Result("kick out", login.KickOut());
  if (!held) return 1;
  // delete and the commands below run only when the session holds the account.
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
    TCharaRequest rec;
    rec.Name = args[2];
    // Reads an --option through atoi, for example --school 2 gives 2. Checking count first keeps
    // operator[] from adding missing keys.
    auto num = [&](const char* key, int def) { return options.count(key) ? std::atoi(options[key].c_str()) : def; };
    rec.TelNumber4 = num("tel", 1234);
    rec.School = num("school", 1);
    rec.Sex = num("sex", 1);
    rec.Face = num("face", 1);
    rec.Hair = num("hair", 1);
    rec.Skin = num("skin", 1);
    rec.BloodType = uint8_t(num("blood", 1));
    // MONTH/DAY goes into the two byte fields. Without --birth, those fields keep their
    // TCharaRequest values.
    if (options.count("birth")) std::sscanf(options["birth"].c_str(), "%hhu/%hhu", &rec.BirthMonth, &rec.BirthDay);
    auto ans = login.CreateChara(rec);
    std::printf("create: %u\n", ans.Result);
    PrintChara(ans.Chara);
    return ans.Result == 1 ? 0 : 1;
  }
  // An unknown command with two or more arguments reaches here only after authentication has been
  // sent.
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
    // Every argument that starts with "--" takes the next argument as its value. Unknown options
    // go into options without the dashes, for example "--tel 42" gives options["tel"] = "42".
    if (arg.rfind("--", 0) == 0) {
      // An option at the end with no value is a usage error.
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
  // A port that is not a number reads as 0 through atoi and is refused here.
  if (positional.empty() || port <= 0 || port > 65535) return Usage();
  std::unique_ptr<TPcapCapture> capture;
  try {
    // A capture file that cannot be opened exits with 2, before any connection is made.
    if (options.count("capture")) capture = std::make_unique<TPcapCapture>(options["capture"]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morvane-client: %s\n", e.what());
    return 2;
  }
  std::string command = positional.front();
  positional.erase(positional.begin());
  // These commands connect through world clients of their own rather than the login client below;
  // any exception they throw exits with 3.
  if (command == "npc" || command == "play" || command == "trade" || command == "hunt") {
    try {
      if (command == "npc") return TalkToNpc(host, capture.get(), uint16_t(port), positional);
      if (command == "play" && !positional.empty())
        return Play(host, capture.get(), uint16_t(port), positional[0], {positional.begin() + 1, positional.end()});
      if (command == "trade" && positional.size() == 3)
        return TradeBetween(host, capture.get(), uint16_t(port), positional[0], positional[1], std::strtoll(positional[2].c_str(), nullptr, 10));
      if (command == "hunt" && !positional.empty() && positional.size() <= 3) {
        // FIELD defaults to 91 and SECONDS to 60. A field of 0 or less, or seconds outside
        // 1..3600, is a usage error.
        int32_t field = positional.size() > 1 ? std::atoi(positional[1].c_str()) : 91;
        int seconds = positional.size() > 2 ? std::atoi(positional[2].c_str()) : 60;
        if (field <= 0 || seconds <= 0 || seconds > 3600) return Usage();
        return Hunt(host, capture.get(), uint16_t(port), positional[0], field, std::chrono::seconds(seconds));
      }
      // A known command with the wrong number of arguments ends here.
      return Usage();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "morvane-client: %s\n", e.what());
      return 3;
    }
  }
  client::TLoginClient login;
  // The capture is attached before Connect so that the whole conversation is recorded; it may be
  // null.
  login.Connection().Capture(capture.get());
  try {
    // A failed connection exits with 3, as documented in kUsage.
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
