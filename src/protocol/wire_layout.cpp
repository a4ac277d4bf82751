/*
 * Builds the wire layout tables as constexpr data. Small builders and modifiers produce TWireField
 * values, and a macro turns each field list into a static array plus a TWireRecord that views it.
 * Records nest by address. Game layouts sit in a table keyed by ID and direction and are joined to
 * the message catalogue on first use, while admin messages carry their own whole entries.
 * WireMessages builds the joined list once and FindWireMessage scans it. The accessors at the end
 * hand shared records to tests.
 */
#include "protocol/wire_layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/message_ids.h"
#include "protocol/messages/admin_layout.h"

namespace {

using enum TWireType;

// Designated initializers leave Record null, Count 1, no count or flag field and Secret false. A
// field built here is therefore a single, always present, non-secret element. Size matters only
// for the text and padding types.
constexpr TWireField Field(const char* name, TWireType type, int size = 0) {
  return {.Name = name, .Type = type, .Size = size};
}
// Fixed-width scalars take no Size; their width follows from the type in ReadScalar and
// WriteScalar.
constexpr TWireField U8(const char* name) { return Field(name, wtU8); }
constexpr TWireField I8(const char* name) { return Field(name, wtI8); }
constexpr TWireField U16(const char* name) { return Field(name, wtU16); }
constexpr TWireField I32(const char* name) { return Field(name, wtI32); }
constexpr TWireField U32(const char* name) { return Field(name, wtU32); }
constexpr TWireField I64(const char* name) { return Field(name, wtI64); }
constexpr TWireField Float(const char* name) { return Field(name, wtFloat); }
constexpr TWireField Bool8(const char* name) { return Field(name, wtBool8); }
constexpr TWireField Bool32(const char* name) { return Field(name, wtBool32); }
// Every use below keeps the default name Result.
constexpr TWireField RC(const char* name = "Result") { return Field(name, wtRC); }
constexpr TWireField AStr(const char* name, int size) { return Field(name, wtAStr, size); }
// Size counts bytes, not characters: WStr("Name", 26) spans 26 bytes, room for 13 UTF-16 units.
constexpr TWireField WStr(const char* name, int size) { return Field(name, wtWStr, size); }
// No Size, because the byte count travels in the frame ahead of the text.
constexpr TWireField WStrWithLen(const char* name) { return Field(name, wtWStrWithLen); }
// Every pad is named Pad. The reader skips pads and reports no value or count for them, so the
// repeated name never clashes.
constexpr TWireField Pad(int size) { return Field("Pad", wtPad, size); }
// Stores the record's address, so the nested record must be a constant with static storage, as
// every MORVANE_RECORD is.
constexpr TWireField Rec(const char* name, const TWireRecord& record) {
  return {.Name = name, .Type = wtRecord, .Record = &record};
}
// Array and condition modifiers.
constexpr TWireField Times(TWireField f, int count) {
  // Replaces Count. Times(f, 1) is an ordinary single field and gets no [i] in its path.
  f.Count = count;
  return f;
}
constexpr TWireField CountedBy(TWireField f, const char* countField) {
  // The count is looked up by name among the non-array integers already read or written in the
  // same record. A name not yet seen gives zero elements. Count is then ignored.
  f.CountField = countField;
  return f;
}
constexpr TWireField When(TWireField f, const char* flagField, int32_t bit) {
  // The field is present only if FlagField's value ANDed with bit is non-zero. If bit holds
  // several bits, any one of them is enough.
  f.FlagField = flagField;
  f.FlagBit = bit;
  return f;
}
constexpr TWireField Secret(TWireField f) {
  // Only marks the field; BlankSecretFields zeroes its bytes, keeping the two-byte count of a
  // counted text.
  f.Secret = true;
  return f;
}

// Expands to two constants: VAR followed by Fields, the field array, and VAR, a TWireRecord whose
// span views that array. The array has static storage, so the span stays valid for the whole run.
#define MORVANE_RECORD(VAR, NAME, ...)                      \
  constexpr TWireField VAR##Fields[] = {__VA_ARGS__};       \
  constexpr TWireRecord VAR{NAME, VAR##Fields}

// A layout with no fields, for bodies known to be empty. It differs from a null Body, which means
// no fixed layout. Reading it consumes nothing and always completes.
constexpr TWireRecord kEmpty{"Empty", {}};

// --- Shared records ---
MORVANE_RECORD(kMapPoint, "MapPoint", U16("X"), U16("Y"));
// Five I32 stones, 20 bytes; kCharDispInfo holds nine of them, 180 bytes.
MORVANE_RECORD(kReinforceSlot, "ReinforceSlot", Times(I32("Stone"), 5));
// 356 bytes; all zero for an account without character.
MORVANE_RECORD(kCharDispInfo, "CharDispInfo", I32("ID"), I32("Grade"), WStr("Name", 26), Pad(2), I32("School"),
               Pad(4), I32("TelNumber"), I64("Taff"), I32("Sex"), I32("Face"), I32("Hair"), I32("Skin"),
               WStr("Nick", 26), Pad(2), I32("Level"), Times(I32("ItemType"), 9), Times(Bool32("IsStar"), 9),
               Times(Rec("Reinforce", kReinforceSlot), 9));
// 4 + 26 + 1 + 1 + 2 + 2 + 4 + 4 = 44 bytes; Sex and Grade are single bytes here, unlike in
// kCharDispInfo.
MORVANE_RECORD(kPCInfo, "PCInfo", I32("ID"), WStr("Name", 26), U8("Sex"), U8("Grade"), U16("WeaponType"), Pad(2),
               I32("TelNumber"), Pad(4));
// 2 + 2 + 2 + 42 + 4, then eight single bytes, then two floats: 68 bytes.
MORVANE_RECORD(kRoomInfo, "RoomInfo", U16("ID"), U16("LobbyID"), U16("Status"), WStr("Title", 42), I32("EpisodeID"),
               U8("MaxUserCount"), U8("CurrentUser"), U8("CurrentTeamCount"), Bool8("HasPassword"), Bool8("CanPK"),
               Pad(1), Bool8("IsWaiting"), U8("ClearRate"), Float("Factor1"), Float("Factor2"));
// 16 bytes, one I32 and three floats; kLobbyEnter and kAvailableEpisodes list them after a U16
// count.
MORVANE_RECORD(kEpisodeInfo, "EpisodeInfo", I32("EpisodeID"), Float("Factor1"), Float("Factor2"), Float("Factor3"));
namespace al = admin_layout;
// Only AccountID and Flags always travel; each later part appears when its bit is set in Flags,
// and kPartLocation governs both FieldID and Point. The password is both conditional and Secret,
// so there is something to blank only when Flags carries kPartPassword.
MORVANE_RECORD(kAccountInfo, "AccountInfo", WStr("AccountID", al::kAccountIDBytes), I32("Flags"),
               Secret(When(AStr("Password", al::kPasswordBytes), "Flags", al::kPartPassword)),
               When(WStr("CharaName", al::kCharaNameBytes), "Flags", al::kPartCharaName),
               When(Bool8("Denied"), "Flags", al::kPartDenied), When(U8("AuthType"), "Flags", al::kPartAuthType),
               When(Bool8("Online"), "Flags", al::kPartOnline), When(I32("FieldID"), "Flags", al::kPartLocation),
               When(Rec("Point", kMapPoint), "Flags", al::kPartLocation));

// --- Login service ---
MORVANE_RECORD(kCheckVersion, "MsgCheckVersionNtf", I32("Version"));
// Each argument list's U16 count precedes it, so the count is known before TitleArg or TextArg is
// read. A count larger than the bytes left marks the reading incomplete.
MORVANE_RECORD(kAlertMsg, "TMsgAlertMsgNtf", I32("TitleFormat"), U16("TitleArgCount"),
               CountedBy(WStrWithLen("TitleArg"), "TitleArgCount"), I32("TextFormat"), U16("TextArgCount"),
               CountedBy(WStrWithLen("TextArg"), "TextArgCount"), WStrWithLen("TitleMsg"), WStrWithLen("TextMsg"));
MORVANE_RECORD(kAuthType, "TMsgAuthTypeNtf", I32("AuthType"));
// The login password is a fixed 34-byte AStr, and a capture zeroes all 34 bytes.
MORVANE_RECORD(kAuthReq, "TMsgLoginAuthenticationReq", WStr("AccountID", 50), Secret(AStr("Password", 34)));
// 4 + 22 + 66 + 356 + 4 = 452 bytes.
MORVANE_RECORD(kAuthAns, "TMsgLoginAuthenticationAns", RC(), WStr("WorldName", 22), Pad(66),
               Rec("Chara", kCharDispInfo), Pad(4));
// ServerTime is eight U16 values, read as ServerTime[0] through ServerTime[7].
MORVANE_RECORD(kJoinGameAns, "TMsgLoginJoinGameAns", RC(), I32("Constant"), I32("WorldCode"),
               Times(U16("ServerTime"), 8), I32("SessionKey"), U32("SchoolAddress"), I32("SchoolPort"),
               U32("CommAddress"), I32("CommPort"), I32("Constant2"));
// Shared by every answer here that carries only a result code, game and admin alike.
MORVANE_RECORD(kResult, "Result", RC());
MORVANE_RECORD(kKickOutNtf, "TMsgLoginKickOutNtf", I32("Reason"));
MORVANE_RECORD(kWorldListAns, "TMsgLoginWorldListAns", RC(), I32("WorldCount"));
MORVANE_RECORD(kWorldEntry, "WorldEntry", WStr("Name", 24), I32("Code"), I32("ID"));
// A fixed array of 100 entries of 32 bytes, whatever WorldCount says: 8 + 3200 = 3208 bytes.
MORVANE_RECORD(kWorldListNtf, "TMsgLoginWorldListNtf", I32("WorldCount"), I32("WorldCount2"),
               Times(Rec("World", kWorldEntry), 100));
MORVANE_RECORD(kSchoolListReq, "TMsgLoginSchoolListReq", I32("WorldID"));
MORVANE_RECORD(kSchoolEntry, "SchoolEntry", I32("ID"), WStr("Name", 68));
// Likewise ten fixed 72-byte entries after three I32s: 12 + 720 = 732 bytes.
MORVANE_RECORD(kSchoolListNtf, "TMsgLoginSchoolListNtf", I32("WorldCount"), I32("WorldID"), I32("SchoolCount"),
               Times(Rec("School", kSchoolEntry), 10));
MORVANE_RECORD(kCheckCharNameReq, "TMsgLoginCheckCharNameReq", WStr("Name", 26));
MORVANE_RECORD(kCheckCharNameAns, "TMsgLoginCheckCharNameAns", RC(), WStr("Name", 26), Pad(2));
MORVANE_RECORD(kCheckPhoneReq, "TMsgLoginCheckPhoneReq", I32("Number"));
MORVANE_RECORD(kCheckPhoneAns, "TMsgLoginCheckPhoneAns", RC(), I32("Number"));
// Name spans 28 bytes here, where the name check and CharDispInfo use 26.
MORVANE_RECORD(kCreateCharReq, "TMsgLoginCreateCharReq", Pad(4), WStr("Name", 28), I32("TelNumber"), I32("Sex"),
               I32("School"), I32("Face"), I32("Hair"), I32("Skin"), U8("BirthMonth"), U8("BirthDay"),
               U8("BloodType"));
MORVANE_RECORD(kCreateCharAns, "TMsgLoginCreateCharAns", RC(), Rec("Chara", kCharDispInfo));
MORVANE_RECORD(kResumeNtf, "TMsgLoginResumeNtf", I32("SessionID"));

// --- Entering a service and the clock ---
MORVANE_RECORD(kWorldTimeNtf, "TMsgWorldTimeNtf", U8("Season"), U8("Clock"), Pad(2), I32("Time"));
MORVANE_RECORD(kTimeNtf, "TMsgTimeNtf", U32("TickCount"));
MORVANE_RECORD(kGotoSvrNtf, "TMsgGotoSvrNtf", U32("Address"), U16("Port"), Pad(2));
// The two pads in a row are skipped alike; the body is 4 + 8 + 16 + 4 = 32 bytes.
MORVANE_RECORD(kEnterSvrReq, "TMsgEnterSvrReq", I32("CharaID"), Pad(8), Pad(16), I32("SessionKey"));
MORVANE_RECORD(kFieldInfoDone, "TMsgGameFieldInfoDoneNtf", I32("FieldID"));
MORVANE_RECORD(kSchoolInfo, "TMsgGameSchoolInfoNtf", I32("SchoolID"));
MORVANE_RECORD(kMoveInterval, "TMsgGameMoveIntervalNtf", I32("Interval"));

// --- Movement ---
MORVANE_RECORD(kMoveExReq, "TMsgGameMoveExReq", Pad(4), Rec("Point", kMapPoint), I8("NextX"), I8("NextY"),
               U16("Padding"));
// NextX and NextY are signed bytes, so a step of -1 reads back as -1, not 255.
MORVANE_RECORD(kMoveExNtf, "TMsgGameMoveExNtf", I32("CharaID"), Rec("Point", kMapPoint), I8("NextX"), I8("NextY"),
               U16("Padding"));
// Nested records get dotted paths: this cell reads as Cell.X and Cell.Y.
MORVANE_RECORD(kMoveEndReq, "TMsgGameMoveEndReq", Pad(4), Rec("Cell", kMapPoint));
MORVANE_RECORD(kSetPosReq, "TMsgGameSetPosReq", Rec("Cell", kMapPoint));
MORVANE_RECORD(kPosCorrect, "TMsgGamePosCorrectNtf", I32("CharaID"), I32("Kind"), Rec("Point", kMapPoint));
MORVANE_RECORD(kWarpReq, "TMsgGameWarpReq", Pad(4), U8("GateKey"));
MORVANE_RECORD(kWarpResult, "TMsgGameWarpResultNtf", I32("FieldID"), Rec("Point", kMapPoint));

// --- Chat: the request carries the same line as the notice, its speaker left blank ---
MORVANE_RECORD(kChatLine, "ChatLine", I32("SpeakerID"), I32("Color"), I32("EmotIcon"), WStr("SpeakerName", 26),
               I32("FormatNum"), U16("ArgCount"), CountedBy(WStrWithLen("Arg"), "ArgCount"), WStrWithLen("Text"));

// --- Lobby and wait room lists ---
MORVANE_RECORD(kLobbyEnter, "TMsgLobbyEnterNtf", U16("EpisodeCount"),
               CountedBy(Rec("Episode", kEpisodeInfo), "EpisodeCount"), U16("PageSize"), I32("FirstEpisodeID"));
MORVANE_RECORD(kLobbyRoomInfo, "TMsgLobbyRoomInfoNtf", Rec("Room", kRoomInfo));
MORVANE_RECORD(kSelectPageReq, "TMsgLobbySelectPageReq", I32("Page"));
MORVANE_RECORD(kSelectPageAns, "TMsgLobbySelectPageAns", Bool32("MayAccess"));
// RoomCount rooms of 68 bytes follow; a count of 3 reads Room[0] to Room[2], 204 bytes.
MORVANE_RECORD(kPageInfo, "TMsgLobbyPageInfoNtf", I32("Page"), U16("RoomCount"),
               CountedBy(Rec("Room", kRoomInfo), "RoomCount"));
MORVANE_RECORD(kEpisodePageStatus, "TMsgLobbyEpisodePageStatusNtf", I32("EpisodeID"), Bool32("RoomExists"));
// Used for both the lobby's and the wait room's enter notices.
MORVANE_RECORD(kPCEnter, "PcNtf", Rec("Chara", kPCInfo));
MORVANE_RECORD(kCharaID, "CharaID", I32("CharaID"));
MORVANE_RECORD(kAvailableEpisodes, "TMsgLobbyAvailableEpisodeInfoNtf", U16("EpisodeCount"),
               CountedBy(Rec("Episode", kEpisodeInfo), "EpisodeCount"));
// A server notice that also carries the room's password, so captures blank it in this direction
// too.
MORVANE_RECORD(kWaitRoomInfo, "TMsgWaitRoomInfoNtf", U16("ID"), U16("LobbyID"), WStr("Title", 42), Pad(2),
               I32("EpisodeID"), Bool8("CanPK"), Pad(1), U8("MinUserCount"), U8("MaxUserCount"),
               U8("CurrentTeamCount"), U8("ClearRate"), Secret(WStr("Password", 18)));
// A room's password travels in the requests that make, edit and join a room.
MORVANE_RECORD(kMakeRoomReq, "TMsgLobbyMakeRoomReq", WStr("Title", 44), I32("EpisodeID"), Pad(3), U8("TeamCount"),
               Secret(WStr("Password", 18)));
// The body is only the 18-byte password, so a capture of it keeps nothing but zeroes.
MORVANE_RECORD(kJoinRoomReq, "TMsgLobbyJoinRoomReq", Secret(WStr("Password", 18)));
MORVANE_RECORD(kWaitRoomEditReq, "TMsgWaitRoomEditReq", I32("EpisodeID"), WStr("Title", 42), Pad(2),
               U8("TeamCount"), Pad(1), Secret(WStr("Password", 18)));

// --- Admin protocol ---
MORVANE_RECORD(kAdminLoginReq, "TMsgAdminLoginReq", Secret(WStrWithLen("Password")), Bool8("EnablePushNotification"));
// Count fixed-width account IDs follow; the count is checked against the bytes left before any is
// read.
MORVANE_RECORD(kAccountListAns, "TMsgAdminAccountListAns", RC(), I32("Last"), I32("Count"),
               CountedBy(WStr("AccountID", al::kAccountIDBytes), "Count"));
MORVANE_RECORD(kCreateAccountReq, "TMsgAdminCreateAccountReq", WStr("AccountID", al::kAccountIDBytes),
               Secret(AStr("Password", al::kPasswordBytes)));
MORVANE_RECORD(kAccountReq, "AccountRequest", WStr("AccountID", al::kAccountIDBytes));
MORVANE_RECORD(kAccountResultAns, "AccountResult", RC(), WStr("AccountID", al::kAccountIDBytes));
MORVANE_RECORD(kAccountInfoReq, "TMsgAdminAccountInfoReq", WStr("AccountID", al::kAccountIDBytes), I32("Flags"));
// The Secret field sits in the nested kAccountInfo, which is why the blanker searches records
// recursively.
MORVANE_RECORD(kAccountInfoAns, "AccountInfoAns", RC(), Rec("Account", kAccountInfo));
MORVANE_RECORD(kEditAccountReq, "TMsgAdminEditAccountReq", Rec("Account", kAccountInfo));
MORVANE_RECORD(kDamagedMarkAns, "TMsgAdminDamagedMarkAns", RC(), WStr("AccountID", al::kAccountIDBytes),
               Bool8("Damaged"));
MORVANE_RECORD(kPlayerCountAns, "TMsgAdminPlayerCountAns", RC(), I32("Count"));
MORVANE_RECORD(kAnnounceReq, "TMsgAdminAnnounceReq", WStrWithLen("Text"));

#undef MORVANE_RECORD

// Binds a game layout to a message by ID and direction; name and services come from the catalogue.
struct TLayoutEntry {
  uint16_t ID;
  TMessageDirection Direction;
  const TWireRecord* Body;
};

constexpr auto kC2S = TMessageDirection::mdClientToServer;
constexpr auto kS2C = TMessageDirection::mdServerToClient;

// The game messages whose body is fixed, by ID and direction.
constexpr TLayoutEntry kGameLayouts[] = {
    {idMsgCheckVersionNtf, kC2S, &kCheckVersion},
    {idTMsgAlertMsgNtf, kS2C, &kAlertMsg},
    {idTMsgWorldTimeNtf, kS2C, &kWorldTimeNtf},
    {idTMsgTimeReq, kC2S, &kEmpty},
    {idTMsgTimeNtf, kS2C, &kTimeNtf},
    {idTMsgGotoSvrNtf, kS2C, &kGotoSvrNtf},
    {idTMsgEnterSvrReq, kC2S, &kEnterSvrReq},
    {idTMsgEnterScsNtf, kS2C, &kEmpty},
    {idTMsgLeaveScsReq, kC2S, &kEmpty},
    {idTMsgLeaveScsNtf, kS2C, &kEmpty},
    {idTMsgLeaveAtsReq, kC2S, &kEmpty},
    {idTMsgGameSchoolInfoNtf, kS2C, &kSchoolInfo},
    {idTMsgAuthTypeNtf, kS2C, &kAuthType},
    {idTMsgLoginAuthenticationReq, kC2S, &kAuthReq},
    {idTMsgLoginAuthenticationAns, kS2C, &kAuthAns},
    {idTMsgLoginJoinGameReq, kC2S, &kEmpty},
    {idTMsgLoginJoinGameAns, kS2C, &kJoinGameAns},
    {idTMsgLoginKickOutReq, kC2S, &kEmpty},
    {idTMsgLoginKickOutAns, kS2C, &kResult},
    {idTMsgLoginKickOutNtf, kS2C, &kKickOutNtf},
    {idTMsgLoginWorldListReq, kC2S, &kEmpty},
    {idTMsgLoginWorldListAns, kS2C, &kWorldListAns},
    {idTMsgLoginWorldListNtf, kS2C, &kWorldListNtf},
    {idTMsgLoginSchoolListReq, kC2S, &kSchoolListReq},
    {idTMsgLoginSchoolListNtf, kS2C, &kSchoolListNtf},
    {idTMsgLoginCheckCharNameReq, kC2S, &kCheckCharNameReq},
    {idTMsgLoginCheckCharNameAns, kS2C, &kCheckCharNameAns},
    {idTMsgLoginCheckPhoneReq, kC2S, &kCheckPhoneReq},
    {idTMsgLoginCheckPhoneAns, kS2C, &kCheckPhoneAns},
    {idTMsgLoginCreateCharReq, kC2S, &kCreateCharReq},
    {idTMsgLoginCreateCharAns, kS2C, &kCreateCharAns},
    {idTMsgLoginDeleteCharReq, kC2S, &kEmpty},
    {idTMsgLoginDeleteCharAns, kS2C, &kResult},
    {idTMsgLoginResumeNtf, kS2C, &kResumeNtf},
    {idTMsgLobbyEnterNtf, kS2C, &kLobbyEnter},
    {idTMsgLobbyLeaveReq, kC2S, &kEmpty},
    {idTMsgLobbyLeaveNtf, kS2C, &kEmpty},
    {idTMsgLobbyRoomInfoNtf, kS2C, &kLobbyRoomInfo},
    {idTMsgLobbySelectPageReq, kC2S, &kSelectPageReq},
    {idTMsgLobbySelectPageAns, kS2C, &kSelectPageAns},
    {idTMsgLobbyPageInfoNtf, kS2C, &kPageInfo},
    {idTMsgLobbyEpisodePageStatusNtf, kS2C, &kEpisodePageStatus},
    {idTMsgLobbyEnterPcNtf, kS2C, &kPCEnter},
    {idTMsgLobbyLeavePcNtf, kS2C, &kCharaID},
    {idTMsgLobbyAvailableEpisodeInfoNtf, kS2C, &kAvailableEpisodes},
    {idTMsgLobbyMakeRoomReq, kC2S, &kMakeRoomReq},
    {idTMsgLobbyJoinRoomReq, kC2S, &kJoinRoomReq},
    {idTMsgWaitRoomEnterNtf, kS2C, &kEmpty},
    {idTMsgWaitRoomLeaveReq, kC2S, &kEmpty},
    {idTMsgWaitRoomLeaveNtf, kS2C, &kEmpty},
    {idTMsgWaitRoomInfoNtf, kS2C, &kWaitRoomInfo},
    {idTMsgWaitRoomEditReq, kC2S, &kWaitRoomEditReq},
    {idTMsgWaitRoomEnterPcNtf, kS2C, &kPCEnter},
    {idTMsgWaitRoomLeavePcNtf, kS2C, &kCharaID},
    {idTMsgGameMoveEndReq, kC2S, &kMoveEndReq},
    {idTMsgGamePosCorrectNtf, kS2C, &kPosCorrect},
    {idTMsgGameSetPosReq, kC2S, &kSetPosReq},
    {idTMsgGameFieldInfoDoneNtf, kS2C, &kFieldInfoDone},
    {idTMsgGameFieldLoadingDoneReq, kC2S, &kEmpty},
    {idTMsgGameChatReq, kC2S, &kChatLine},
    {idTMsgGameChatNtf, kS2C, &kChatLine},
    {idTMsgGameWarpReq, kC2S, &kWarpReq},
    {idTMsgGameWarpResultNtf, kS2C, &kWarpResult},
    {idTMsgGameMoveIntervalNtf, kS2C, &kMoveInterval},
    {idTMsgGameMoveExReq, kC2S, &kMoveExReq},
    {idTMsgGameMoveExNtf, kS2C, &kMoveExNtf},
};

// Written out whole rather than joined to the catalogue. Every row names kWireAdminService, which
// FindWireMessage uses to keep these apart from game messages with the same ID. The keep-alive
// uses one ID in both directions and is told apart by direction.
constexpr TWireMessage kAdminMessages[] = {
    {al::kLoginReq, "TMsgAdminLoginReq", kC2S, kWireAdminService, &kAdminLoginReq},
    {al::kLoginAns, "TMsgAdminLoginAns", kS2C, kWireAdminService, &kResult},
    {al::kAccountListReq, "TMsgAdminAccountListReq", kC2S, kWireAdminService, &kEmpty},
    {al::kAccountListAns, "TMsgAdminAccountListAns", kS2C, kWireAdminService, &kAccountListAns},
    {al::kCreateAccountReq, "TMsgAdminCreateAccountReq", kC2S, kWireAdminService, &kCreateAccountReq},
    {al::kCreateAccountAns, "TMsgAdminCreateAccountAns", kS2C, kWireAdminService, &kAccountResultAns},
    {al::kDeleteAccountReq, "TMsgAdminDeleteAccountReq", kC2S, kWireAdminService, &kAccountReq},
    {al::kDeleteAccountAns, "TMsgAdminDeleteAccountAns", kS2C, kWireAdminService, &kAccountResultAns},
    {al::kAccountInfoReq, "TMsgAdminAccountInfoReq", kC2S, kWireAdminService, &kAccountInfoReq},
    {al::kAccountInfoAns, "TMsgAdminAccountInfoAns", kS2C, kWireAdminService, &kAccountInfoAns},
    {al::kEditAccountReq, "TMsgAdminEditAccountReq", kC2S, kWireAdminService, &kEditAccountReq},
    {al::kEditAccountAns, "TMsgAdminEditAccountAns", kS2C, kWireAdminService, &kAccountInfoAns},
    {al::kDamagedMarkReq, "TMsgAdminDamagedMarkReq", kC2S, kWireAdminService, &kAccountReq},
    {al::kDamagedMarkAns, "TMsgAdminDamagedMarkAns", kS2C, kWireAdminService, &kDamagedMarkAns},
    {al::kPlayerCountReq, "TMsgAdminPlayerCountReq", kC2S, kWireAdminService, &kEmpty},
    {al::kPlayerCountAns, "TMsgAdminPlayerCountAns", kS2C, kWireAdminService, &kPlayerCountAns},
    {al::kAnnounceReq, "TMsgAdminAnnounceReq", kC2S, kWireAdminService, &kAnnounceReq},
    {al::kKeepAlive, "TMsgAdminKeepAliveReq", kC2S, kWireAdminService, &kEmpty},
    {al::kKeepAlive, "TMsgAdminKeepAliveAns", kS2C, kWireAdminService, &kEmpty},
};

// First checks that every game layout matches a catalogue entry, throwing std::logic_error
// otherwise, so a mistyped ID or direction fails on first use instead of going unused. Then copies
// each catalogue entry, attaching the first layout with the same ID and direction, or null.
// Finally it appends the admin rows, keeping catalogue order followed by admin order.
std::vector<TWireMessage> BuildWireMessages() {
  for (const TLayoutEntry& e : kGameLayouts)
    if (!FindMessage(e.ID, e.Direction))
      throw std::logic_error("wire layout of message " + std::to_string(e.ID) + " has no catalogue entry");
  std::vector<TWireMessage> all;
  for (const TMessageInfo& m : MessageCatalogue()) {
    auto layout = std::find_if(std::begin(kGameLayouts), std::end(kGameLayouts), [&](const TLayoutEntry& e) {
      return e.ID == m.ID && e.Direction == m.Direction;
    });
    all.push_back({m.ID, m.Name, m.Direction, m.Services, layout == std::end(kGameLayouts) ? nullptr : layout->Body});
  }
  all.insert(all.end(), std::begin(kAdminMessages), std::end(kAdminMessages));
  return all;
}

}  // namespace

// A function-local static builds the list once, on the first call, and C++ makes that
// initialisation thread-safe. If the build throws, the next call tries again. The returned span
// views the static vector.
std::span<const TWireMessage> WireMessages() {
  static const std::vector<TWireMessage> all = BuildWireMessages();
  return all;
}

// A linear scan that returns the first match, or null. With admin set it matches only rows whose
// Services equals kWireAdminService; without it, only the other rows.
const TWireMessage* FindWireMessage(uint16_t id, TMessageDirection direction, bool admin) {
  for (const TWireMessage& m : WireMessages())
    if (m.ID == id && m.Direction == direction && (m.Services == kWireAdminService) == admin) return &m;
  return nullptr;
}

// Return the shared records by reference; they are constants with static storage.
const TWireRecord& CharDispInfoLayout() { return kCharDispInfo; }
const TWireRecord& PCInfoLayout() { return kPCInfo; }
const TWireRecord& RoomInfoLayout() { return kRoomInfo; }
const TWireRecord& AccountInfoLayout() { return kAccountInfo; }
