// The wire layouts against the code: the server's writers produce bodies the layouts account for
// byte by byte with the values written, the readers read bodies made from the layouts, and the
// tables hold together (counts and flags name earlier integer fields).
#include "protocol/wire_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "base/password_digest.h"
#include "protocol/messages/admin_answers.h"
#include "protocol/messages/admin_messages.h"
#include "protocol/messages/chat_packets.h"
#include "protocol/messages/entry_packets.h"
#include "protocol/messages/lobby_packets.h"
#include "protocol/messages/lobby_requests.h"
#include "protocol/messages/login_messages.h"
#include "protocol/messages/login_requests.h"
#include "protocol/messages/move_packets.h"
#include "protocol/messages/move_requests.h"
#include "protocol/messages/notice_packets.h"
#include "protocol/messages/time_messages.h"
#include "protocol/messages/world_requests.h"
#include "protocol/wire_walk.h"

namespace {

using TValues = std::vector<std::pair<std::string, TWireScalar>>;
// Short names for the two directions; together with the admin flag and the ID they select a
// message's layout.
constexpr auto kC2S = TMessageDirection::mdClientToServer;
constexpr auto kS2C = TMessageDirection::mdServerToClient;

// A card whose values are distinct enough that each can be found at its own path in the reading.
// Taff is above the 32-bit range, so the expected 5000000000 only comes back if its field is wider
// than 32 bits.
TCharDispInfo SampleCard() {
  TCharDispInfo c;
  c.HasChara = true;
  c.ID = 300;
  c.Grade = 2;
  c.Name = "霧山太郎";
  c.School = 1;
  c.TelNumber = 1234;
  c.Taff = 5000000000;
  c.Nick = "部長";
  c.Level = 7;
  // Slots 2 and 8 are set so that the reading must place them by index, as ItemType[2] and
  // Reinforce[8].Stone[4].
  c.Equips[2].ItemType = 0x02000123;
  c.Equips[2].IsStar = true;
  c.Equips[8].Stones = {1, 2, 3, 4, 5};
  return c;
}

// A room whose ID and title vary between calls, so two rooms in one list can be told apart.
TRoomInfo SampleRoom(uint16_t id, const std::string& title) {
  TRoomInfo r;
  r.ID = id;
  r.LobbyID = 3;
  r.Status = 1;
  r.Title = title;
  r.EpisodeID = 41;
  r.MaxUserCount = 4;
  r.CurrentUser = 2;
  r.HasPassword = true;
  r.IsWaiting = true;
  r.ClearRate = 80;
  return r;
}

// An account record with a non-default value in each part the account line carries.
TAccountInfoRecord SampleAccount() {
  TAccountInfoRecord a;
  a.AccountID = "kai";
  a.HasChara = true;
  a.CharaName = "霧山太郎";
  a.Denied = true;
  a.AuthType = 2;
  a.CommLogin = true;
  a.FieldID = 90;
  a.Point = {33, 44};
  return a;
}

// Make builds the packet. Direction and Admin are needed along with the ID to find the layout,
// since one ID can be listed for each direction. Only the paths in Expected are compared, not
// every field that was read.
struct TWriterCase {
  const char* What;
  std::function<IKelPacket()> Make;
  TMessageDirection Direction;
  bool Admin;
  TValues Expected;
};

// Several cases pin what a writer leaves empty as well as what it fills: the answer without a card
// has an empty WorldName, the world list has an empty 100th entry, and the refused account line
// has zero Flags.
const TWriterCase kWriterCases[] = {
    {"authentication answer with a card",
     [] {
       // static keeps the card alive after the lambda returns, so the address handed to MakePacket
       // never refers to a dead local.
       static const TCharDispInfo card = SampleCard();
       return MakePacket<TMsgLoginAuthenticationAns>(1, &card, "白波");
     },
     kS2C, false,
     {{"Result", int64_t(1)}, {"WorldName", "白波"}, {"Chara.ID", int64_t(300)}, {"Chara.Name", "霧山太郎"},
      {"Chara.Taff", int64_t(5000000000)}, {"Chara.Nick", "部長"}, {"Chara.Level", int64_t(7)},
      {"Chara.ItemType[2]", int64_t(0x02000123)}, {"Chara.IsStar[2]", int64_t(1)},
      {"Chara.Reinforce[8].Stone[4]", int64_t(5)}}},
    {"authentication answer without a card",
     [] { return MakePacket<TMsgLoginAuthenticationAns>(10012, nullptr, "白波"); }, kS2C, false,
     {{"Result", int64_t(10012)}, {"WorldName", ""}}},
    {"join answer",
     [] { return MakePacket<TMsgLoginJoinGameAns>(0x0100007F, 4242, 10002, 10004); }, kS2C, false,
     {{"SessionKey", int64_t(4242)}, {"SchoolAddress", int64_t(0x0100007F)}, {"SchoolPort", int64_t(10002)},
      {"CommPort", int64_t(10004)}}},
    {"world list", [] { return MakePacket<TMsgLoginWorldListNtf>(std::vector<TListedWorld>{{"白波", 7}}); }, kS2C,
     false, {{"World[0].Name", "白波"}, {"World[0].Code", int64_t(91)}, {"World[0].ID", int64_t(7)}, {"World[99].Name", ""}}},
    {"school list", [] { return MakePacket<TMsgLoginSchoolListNtf>(0); }, kS2C, false,
     {{"SchoolCount", int64_t(2)}, {"School[1].ID", int64_t(2)}, {"School[1].Name", "白波高校"}}},
    {"name check answer", [] { return MakePacket<TMsgLoginCheckCharNameAns>(1, "ミナ"); }, kS2C, false,
     {{"Name", "ミナ"}}},
    {"creation answer", [] { return MakePacket<TMsgLoginCreateCharAns>(1, SampleCard()); }, kS2C, false,
     {{"Chara.TelNumber", int64_t(1234)}}},
    {"authentication request",
     [] { return MakePacket<client::TMsgLoginAuthenticationReq>("kai", "secret"); }, kC2S, false,
     {{"AccountID", "kai"}, {"Password", PasswordDigest("secret")}}},
    {"creation request",
     [] {
       // Face, Hair, Skin and BirthDay stay at their defaults; the layout must still consume their
       // bytes for the reading to be exact.
       TCharaRequest r{.Name = "ミナ", .TelNumber4 = 777, .Sex = 2, .School = 2, .BirthMonth = 12, .BloodType = 4};
       return MakePacket<client::TMsgLoginCreateCharReq>(r);
     },
     kC2S, false,
     {{"Name", "ミナ"}, {"TelNumber", int64_t(777)}, {"Sex", int64_t(2)}, {"BirthMonth", int64_t(12)},
      {"BloodType", int64_t(4)}}},
    {"alert", [] { return MakePacket<TMsgAlertMsgNtf>(5, std::vector<std::string>{"x", "yz"}, 6,
                                                       std::vector<std::string>{}, "題", "本文"); },
     kS2C, false,
     {{"TitleArgCount", int64_t(2)}, {"TitleArg[1]", "yz"}, {"TextFormat", int64_t(6)}, {"TextMsg", "本文"}}},
    {"entry request", [] { return MakePacket<client::TMsgEnterSvrReq>(300, 4242); }, kC2S, false,
     {{"CharaID", int64_t(300)}, {"SessionKey", int64_t(4242)}}},
    {"service change", [] { return MakePacket<TMsgGotoSvrNtf>(0x0100007F, 10003); }, kS2C, false,
     {{"Port", int64_t(10003)}}},
    {"world clock", [] { return MakePacket<TMsgWorldTimeNtf>(3, 2); }, kS2C, false,
     {{"Season", int64_t(3)}, {"Clock", int64_t(2)}, {"Time", int64_t(45000)}}},
    {"step request", [] { return MakePacket<client::TMsgGameMoveExReq>(TMapPoint{10, 20}, -1, 1); }, kC2S, false,
     {{"Point.X", int64_t(10)}, {"Point.Y", int64_t(20)}, {"NextX", int64_t(-1)}, {"NextY", int64_t(1)}}},
    {"step notice",
     [] { return MakePacket<TMsgGameMoveExNtf>(300, TMapPoint{10, 20}, TNextPoint{{10, 20}, 1, -1, 0}); }, kS2C,
     false, {{"CharaID", int64_t(300)}, {"NextX", int64_t(1)}, {"NextY", int64_t(-1)}}},
    {"chat request", [] { return MakePacket<client::TMsgGameChatReq>("こんにちは", 3); }, kC2S, false,
     {{"EmotIcon", int64_t(3)}, {"ArgCount", int64_t(0)}, {"Text", "こんにちは"}}},
    {"chat notice",
     [] {
       // The argument count must come before the arguments, because ExpectCountsAndFlagsResolve
       // allows counts to name only earlier fields.
       return MakePacket<TMsgGameChatNtf>(TChatSpeaker{300, "ミナ"}, TChatTextColor::ctcRed, 1, 9,
                                          std::vector<std::string>{"a", "bb"}, "やあ");
     },
     kS2C, false,
     {{"SpeakerID", int64_t(300)}, {"Color", int64_t(1)}, {"SpeakerName", "ミナ"}, {"Arg[1]", "bb"},
      {"Text", "やあ"}}},
    {"lobby page",
     [] {
       // The second room has an empty title, yet its ID, episode and rate must still read
       // correctly. That only happens when the first room takes exactly the size the layout gives
       // it. SampleRoom sets no Factor2, so its 1.0 comes from the writer or from the type.
       return MakePacket<TMsgLobbyPageInfoNtf>(2, std::vector<TRoomInfo>{SampleRoom(7, "一緒に"), SampleRoom(8, "")});
     },
     kS2C, false,
     {{"Page", int64_t(2)}, {"RoomCount", int64_t(2)}, {"Room[0].Title", "一緒に"}, {"Room[1].ID", int64_t(8)},
      {"Room[1].EpisodeID", int64_t(41)}, {"Room[1].ClearRate", int64_t(80)}, {"Room[1].Factor2", 1.0}}},
    {"lobby entry", [] { return MakePacket<TMsgLobbyEnterNtf>(std::vector<int32_t>{41, 44}); }, kS2C, false,
     {{"Episode[1].EpisodeID", int64_t(44)}, {"PageSize", int64_t(100)}, {"FirstEpisodeID", int64_t(41)}}},
    {"player card",
     [] { return MakePacket<TMsgLobbyEnterPcNtf>(TPCInfo{300, "ミナ", 2, 3, 1, 1234}); }, kS2C, false,
     {{"Chara.Name", "ミナ"}, {"Chara.Grade", int64_t(3)}, {"Chara.TelNumber", int64_t(1234)}}},
    {"wait room",
     [] { return MakePacket<TMsgWaitRoomInfoNtf>(TWaitRoomInfo{7, 3, "部屋", 41, true, 1, 4, 2, 80, "pw"}); },
     kS2C, false, {{"Title", "部屋"}, {"MaxUserCount", int64_t(4)}, {"Password", "pw"}}},
    {"room made", [] { return MakePacket<client::TMsgLobbyMakeRoomReq>("図書館へ", 41, 2, "pw"); }, kC2S, false,
     {{"Title", "図書館へ"}, {"EpisodeID", int64_t(41)}, {"TeamCount", int64_t(2)}, {"Password", "pw"}}},
    {"room joined", [] { return MakePacket<client::TMsgLobbyJoinRoomReq>("pw"); }, kC2S, false,
     {{"Password", "pw"}}},
    {"room edited", [] { return MakePacket<client::TMsgWaitRoomEditReq>(44, "部屋", 3, "pw"); }, kC2S, false,
     {{"EpisodeID", int64_t(44)}, {"Title", "部屋"}, {"TeamCount", int64_t(3)}, {"Password", "pw"}}},
    {"admin login", [] { return MakePacket<TMsgAdminLoginReq>("管理-7", true); }, kC2S, true,
     {{"Password", "管理-7"}, {"EnablePushNotification", int64_t(1)}}},
    {"account list",
     [] {
       // The span views ids, which outlives the MakePacket call. Count must equal the two entries,
       // and true is written as Last 1.
       std::vector<std::string> ids{"kai", "ミナ"};
       return MakePacket<TMsgAdminAccountListAns>(1, true, std::span<const std::string>(ids));
     },
     kS2C, true, {{"Last", int64_t(1)}, {"Count", int64_t(2)}, {"AccountID[1]", "ミナ"}}},
    {"account line, every part",
     [] { return MakePacket<TMsgAdminAccountInfoAns>(admin_layout::kAccountInfoAns, 0x3F, SampleAccount()); }, kS2C,
     true,
     {{"Account.Flags", int64_t(0x3F)}, {"Account.Password", ""}, {"Account.CharaName", "霧山太郎"},
      {"Account.AuthType", int64_t(2)}, {"Account.Online", int64_t(1)}, {"Account.Point.Y", int64_t(44)}}},
    {"account line, some parts",
     [] { return MakePacket<TMsgAdminAccountInfoAns>(admin_layout::kEditAccountAns, 0x0C, SampleAccount()); }, kS2C,
     true, {{"Account.Denied", int64_t(1)}, {"Account.AuthType", int64_t(2)}}},
    {"account line refused",
     [] { return MakePacket<TMsgAdminAccountInfoAns>(admin_layout::kAccountInfoAns, uint16_t(1001), "nobody"); },
     kS2C, true, {{"Result", int64_t(1001)}, {"Account.AccountID", "nobody"}, {"Account.Flags", int64_t(0)}}},
    {"account edit",
     [] {
       // Flags 0x23 selects the password, name and location parts, so the layout must read those
       // and skip the rest.
       return MakePacket<TMsgAdminEditAccountReq>(TAccountInfo{.AccountID = "kai", .Flags = 0x23,
                                                               .Password = "0123456789abcdef0123456789abcdef",
                                                               .CharName = "ミナ", .FieldID = 91, .Point = {5, 6}});
     },
     kC2S, true,
     {{"Account.Password", "0123456789abcdef0123456789abcdef"}, {"Account.CharaName", "ミナ"},
      {"Account.FieldID", int64_t(91)}, {"Account.Point.X", int64_t(5)}}},
    {"damaged mark", [] { return MakePacket<TMsgAdminDamagedMarkAns>(1, "kai", true); }, kS2C, true,
     {{"AccountID", "kai"}, {"Damaged", int64_t(1)}}},
    {"player count", [] { return MakePacket<TMsgAdminPlayerCountAns>(1, 12); }, kS2C, true, {{"Count", int64_t(12)}}},
    {"announcement", [] { return MakePacket<TMsgAdminAnnounceReq>("放課後に体育館へ"); }, kC2S, true,
     {{"Text", "放課後に体育館へ"}}},
};

// A view of the body inside the frame, valid only while the packet lives.
std::span<const uint8_t> Body(const TKelPacket& packet) { return packet.Frame().subspan(TKelPacket::kHeaderSize); }

// For each writer case the message's layout is looked up and walked over the body. The reading
// must consume exactly the body's bytes, and each expected path must hold the value that was
// written.
TEST(WireLayout, WritersProduceWhatTheLayoutsDescribe) {
  for (const TWriterCase& c : kWriterCases) {
    SCOPED_TRACE(c.What);
    IKelPacket packet = c.Make();
    // A null result means the table has no entry for this ID, direction and protocol.
    const TWireMessage* message = FindWireMessage(packet->ID(), c.Direction, c.Admin);
    ASSERT_NE(message, nullptr);
    // Body is checked separately, because a message can be listed without a body layout.
    ASSERT_NE(message->Body, nullptr);
    TWireReading reading = ReadWire(*message->Body, Body(*packet));
    // Exact takes the body size, so a layout that stops early fails as well as one that runs past
    // the end.
    EXPECT_TRUE(reading.Exact(packet->BodySize())) << "layout took " << reading.Consumed << " of "
                                                   << packet->BodySize() << " bytes";
    // Paths name fields as the layout does: nested records with dots, and array entries with
    // [index].
    for (const auto& [path, value] : c.Expected) EXPECT_EQ(reading.At(path), value) << path;
  }
}

TEST(WireLayout, ABodyLongerOrShorterThanItsLayoutIsNotExact) {
  // 31075 towards the client is the chat notice that TMsgGameChatNtf writes.
  const TWireMessage* chat = FindWireMessage(31075, kS2C, false);
  TMsgGameChatNtf line("やあ", TChatTextColor::ctcBlack);
  std::vector<uint8_t> body(Body(line).begin(), Body(line).end());
  // With one byte too many, the layout ends before the body does, so the reading is not exact.
  body.push_back(0);
  EXPECT_FALSE(ReadWire(*chat->Body, body).Exact(body.size()));
  // The body is now two bytes shorter than the one that was written, so its end is cut off.
  body.resize(body.size() - 3);
  TWireReading cut = ReadWire(*chat->Body, body);
  // Complete is false when the body ends inside a field the layout still expects.
  EXPECT_FALSE(cut.Complete);
  // A count far beyond the body ends the reading instead of looping over it.
  std::vector<uint8_t> list = {2, 0, 0, 0, 0xFF, 0xFF};  // page 2, 65535 rooms, none there
  // The six bytes show the page read as four bytes and the room count as two.
  TWireReading rooms = ReadWire(*FindWireMessage(30306, kS2C, false)->Body, list);
  EXPECT_FALSE(rooms.Complete);
  // Fields read before the body ran out stay available in an incomplete reading.
  EXPECT_EQ(rooms.At("RoomCount"), TWireScalar(int64_t(65535)));
}

// A body made from the layout, read with the server's reader of that request.
template <class TRead>
auto ReadLayoutBody(uint16_t id, TMessageDirection direction, bool admin, const std::map<std::string, TWireScalar>& v,
                    TRead read) {
  // The ID goes first, low byte first, because the reader reads it before the body.
  std::vector<uint8_t> idAndBody{uint8_t(id), uint8_t(id >> 8)};
  // WriteWire builds the body from the layout. Integer fields missing from v come out as zero,
  // which is why the edit below expects Point.X to be 0.
  std::vector<uint8_t> body = WriteWire(*FindWireMessage(id, direction, admin)->Body, v);
  idAndBody.insert(idAndBody.end(), body.begin(), body.end());
  TPacketReader reader;
  reader.Assign(std::move(idAndBody));
  reader.ReadID();
  auto result = read(reader);
  // Each reader must stop exactly at the end of the body the layout produced. Leftover bytes mean
  // the reader and the layout disagree on the size.
  EXPECT_EQ(reader.Remaining(), 0u) << id;
  return result;
}

// Each request body is built from its layout and read by the server's own reader. The result must
// equal a struct holding the same values.
TEST(WireLayout, ReadersReadWhatTheLayoutsDescribe) {
  EXPECT_EQ(ReadLayoutBody(30102, kC2S, false, {{"AccountID", "kai"}, {"Password", "0123abcd"}},
                           ReadAuthenticationRequest),
            (TAuthenticationRequest{"kai", "0123abcd"}));
  EXPECT_EQ(ReadLayoutBody(30120, kC2S, false,
                           {{"Name", "ミナ"}, {"TelNumber", int64_t(777)}, {"Sex", int64_t(2)}, {"School", int64_t(2)},
                            {"Face", int64_t(3)}, {"Hair", int64_t(4)}, {"Skin", int64_t(5)},
                            {"BirthMonth", int64_t(12)}, {"BirthDay", int64_t(24)}, {"BloodType", int64_t(4)}},
                           ReadCharaRequest),
            (TCharaRequest{"ミナ", 777, 2, 2, 3, 4, 5, 12, 24, 4}));
  EXPECT_EQ(ReadLayoutBody(21009, kC2S, false, {{"CharaID", int64_t(300)}, {"SessionKey", int64_t(-5)}},
                           ReadEnterSvrRequest),
            (TEnterSvrRequest{300, -5}));
  // The fourth member of TNextPoint is given no value in the body and must come out as 0.
  EXPECT_EQ(ReadLayoutBody(31189, kC2S, false,
                           {{"Point.X", int64_t(10)}, {"Point.Y", int64_t(20)}, {"NextX", int64_t(-1)},
                            {"NextY", int64_t(1)}},
                           ReadMoveExRequest),
            (TMoveExRequest{TNextPoint{{10, 20}, -1, 1, 0}}));
  // ArgCount 2 tells the reader how many Arg entries come before Text.
  EXPECT_EQ(ReadLayoutBody(31075, kC2S, false,
                           {{"EmotIcon", int64_t(3)}, {"ArgCount", int64_t(2)}, {"Arg[0]", "a"}, {"Arg[1]", "bb"},
                            {"Text", "やあ"}},
                           ReadChatRequest),
            (TChatRequest{3, {"a", "bb"}, "やあ"}));
  EXPECT_EQ(ReadLayoutBody(30314, kC2S, false,
                           {{"Title", "部屋"}, {"EpisodeID", int64_t(41)}, {"TeamCount", int64_t(2)}, {"Password", "pw"}},
                           ReadMakeRoomRequest),
            (TRoomSettingsRequest{"部屋", 41, 2, "pw"}));
  EXPECT_EQ(ReadLayoutBody(30330, kC2S, false,
                           {{"Title", "部屋"}, {"EpisodeID", int64_t(44)}, {"TeamCount", int64_t(3)}, {"Password", "pw"}},
                           ReadWaitRoomEditRequest),
            (TRoomSettingsRequest{"部屋", 44, 3, "pw"}));
  EXPECT_EQ(ReadLayoutBody(30319, kC2S, false, {{"Password", "pw"}}, ReadJoinRoomRequest), TJoinRoomRequest{"pw"});
  EXPECT_EQ(ReadLayoutBody(10001, kC2S, true, {{"Password", "管理"}, {"EnablePushNotification", int64_t(1)}},
                           ReadAdminLoginRequest),
            (TAdminLoginRequest{"管理", true}));
  // Flags 0x26 selects the name, denial and location parts, so only those are read. Point.X was
  // not given and was written as 0.
  TEditAccountRequest edit = ReadLayoutBody(
      10051, kC2S, true,
      {{"Account.AccountID", "kai"}, {"Account.Flags", int64_t(0x26)}, {"Account.CharaName", "ミナ"},
       {"Account.Denied", int64_t(1)}, {"Account.FieldID", int64_t(91)}, {"Account.Point.Y", int64_t(6)}},
      ReadEditAccountRequest);
  ASSERT_TRUE(edit.Edit.has_value());
  EXPECT_EQ(*edit.Edit, (TAccountInfo{.AccountID = "kai", .Flags = 0x26, .CharName = "ミナ", .Denied = true,
                                      .FieldID = 91, .Point = {0, 6}}));
  // Our client's reading of the card in an answer.
  TCharDispInfo card = ReadLayoutBody(30121, kS2C, false,
                                      {{"Result", int64_t(1)}, {"Chara.ID", int64_t(300)}, {"Chara.Name", "霧山"},
                                       {"Chara.Level", int64_t(7)}, {"Chara.Reinforce[8].Stone[4]", int64_t(5)}},
                                      [](TPacketReader& r) {
                                        // Consumes the 32-bit Result, which precedes the card in
                                        // this answer.
                                        r.ReadInt32();
                                        return ReadCharDispInfo(r);
                                      });
  // Only the fields given values are checked; the zeroed rest is left alone.
  EXPECT_EQ(card.ID, 300);
  EXPECT_EQ(card.Name, "霧山");
  EXPECT_EQ(card.Level, 7);
  EXPECT_EQ(card.Equips[8].Stones[4], 5);
}

// A count or flag naming a field that is not an earlier integer of its record would read as 0.
void ExpectCountsAndFlagsResolve(const TWireRecord& record, std::set<const TWireRecord*>& seen) {
  if (!seen.insert(&record).second) return;
  std::set<std::string> integers;
  for (const TWireField& f : record.Fields) {
    // Both a count and a flag must name such an integer; a null pointer means the field has
    // neither.
    for (const char* ref : {f.CountField, f.FlagField}) {
      if (ref) {
        EXPECT_TRUE(integers.count(ref)) << record.Name << "." << f.Name << " refers to " << ref;
      }
    }
    // A nested record is checked in its own scope, and its integers are not added to the parent's
    // set. Types up to wtRC count as integers, but only when single and uncounted; an array or a
    // counted field cannot serve as a count.
    if (f.Type == TWireType::wtRecord) ExpectCountsAndFlagsResolve(*f.Record, seen);
    else if (f.Type <= TWireType::wtRC && f.Count == 1 && !f.CountField) integers.insert(f.Name);
  }
}

// Each ID, direction and protocol may appear only once, and admin messages, and only they, have
// IDs below 20000. Each catalogued message must have a layout, and three shared records must have
// fixed sizes.
TEST(WireLayout, TablesHoldTogether) {
  std::set<const TWireRecord*> seen;
  std::set<std::tuple<uint16_t, TMessageDirection, bool>> keys;
  for (const TWireMessage& m : WireMessages()) {
    SCOPED_TRACE(m.Name);
    // A message belongs to the admin protocol exactly when its Services equal kWireAdminService.
    bool admin = m.Services == kWireAdminService;
    EXPECT_TRUE(keys.insert({m.ID, m.Direction, admin}).second) << "listed twice";
    // The dissector tells the admin protocol from the game's by the ID range as well as the port.
    EXPECT_EQ(admin, m.ID < 20000);
    // A message without a body layout has nothing to resolve.
    if (m.Body) ExpectCountsAndFlagsResolve(*m.Body, seen);
  }
  // Each catalogued message is looked up in the game protocol, with admin set to false.
  for (const TMessageInfo& m : MessageCatalogue()) EXPECT_NE(FindWireMessage(m.ID, m.Direction, false), nullptr);
  // A zero-filled buffer of the expected size must be consumed whole: 356 bytes for
  // CharDispInfoLayout, 44 for PCInfoLayout and 68 for RoomInfoLayout.
  EXPECT_EQ(ReadWire(CharDispInfoLayout(), std::vector<uint8_t>(356)).Consumed, 356u);
  EXPECT_EQ(ReadWire(PCInfoLayout(), std::vector<uint8_t>(44)).Consumed, 44u);
  EXPECT_EQ(ReadWire(RoomInfoLayout(), std::vector<uint8_t>(68)).Consumed, 68u);
}

}  // namespace
