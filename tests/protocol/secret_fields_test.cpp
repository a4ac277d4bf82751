// The blanking of password fields in recorded frames: every message that carries a password
// loses it and nothing else (the frame keeps its length and still reads field by field), and a
// frame whose password's place cannot be told loses its whole body.
#include "protocol/secret_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/code_page.h"
#include "base/password_digest.h"
#include "protocol/messages/admin_messages.h"
#include "protocol/messages/lobby_packets.h"
#include "protocol/messages/lobby_requests.h"
#include "protocol/messages/login_requests.h"
#include "protocol/messages/world_requests.h"
#include "protocol/wire_layout.h"
#include "protocol/wire_walk.h"

namespace {

// Short names for the two directions the cases and BlankSecretFields take.
constexpr auto kC2S = TMessageDirection::mdClientToServer;
constexpr auto kS2C = TMessageDirection::mdServerToClient;
// A room password with non-ASCII characters, so its wire bytes differ from its UTF-8 bytes.
const std::string kRoomPassword = "ヒミツ7";

// Gives text as it is written on the wire, one UTF-16 unit after another with the low byte first;
// "A" becomes 0x41 0x00.
std::string Utf16Bytes(const std::string& text) {
  std::u16string units = Utf8ToUtf16(text);
  std::string bytes;
  for (char16_t u : units) bytes += {char(u & 0xFF), char(u >> 8)};
  return bytes;
}

// The frame without its length, blanked.
std::vector<uint8_t> Blanked(const TKelPacket& packet, TMessageDirection direction, bool admin) {
  // BlankSecretFields works in place on the ID and body together, so the copy starts at the ID and
  // leaves out the length before it.
  auto frame = packet.Frame().subspan(TKelPacket::kHeaderSize - 2);
  std::vector<uint8_t> idAndBody(frame.begin(), frame.end());
  BlankSecretFields(idAndBody, direction, admin);
  return idAndBody;
}

// A plain byte search, used to tell whether the password's wire bytes are still anywhere in the
// frame.
bool Holds(const std::vector<uint8_t>& bytes, const std::string& part) {
  return std::string(bytes.begin(), bytes.end()).find(part) != std::string::npos;
}

// A case is one message that carries a password. Make builds a fresh packet each time, SecretPath
// names the field to blank in the wire reading, and a dot in a path steps into a nested record.
struct TSecretCase {
  const char* What;
  std::function<IKelPacket()> Make;
  TMessageDirection Direction;
  bool Admin;
  std::string PasswordBytes;  // as the writer puts them on the wire
  std::string SecretPath;
  std::pair<std::string, TWireScalar> Kept;  // a field beside it that must survive
};

// The account login and account creation carry a password digest, while the room and admin-login
// cases carry the text as UTF-16. The last case puts the password inside the nested account
// record.
const TSecretCase kSecretCases[] = {
    {"account login", [] { return MakePacket<client::TMsgLoginAuthenticationReq>("kai", "secret"); }, kC2S, false,
     PasswordDigest("secret"), "Password", {"AccountID", "kai"}},
    {"room made", [] { return MakePacket<client::TMsgLobbyMakeRoomReq>("部屋", 41, 2, kRoomPassword); }, kC2S, false,
     Utf16Bytes(kRoomPassword), "Password", {"Title", "部屋"}},
    {"room joined", [] { return MakePacket<client::TMsgLobbyJoinRoomReq>(kRoomPassword); }, kC2S, false,
     Utf16Bytes(kRoomPassword), "Password", {"Password", ""}},
    {"room edited", [] { return MakePacket<client::TMsgWaitRoomEditReq>(41, "部屋", 2, kRoomPassword); }, kC2S, false,
     Utf16Bytes(kRoomPassword), "Password", {"TeamCount", int64_t(2)}},
    {"room shown",
     [] { return MakePacket<TMsgWaitRoomInfoNtf>(TWaitRoomInfo{7, 3, "部屋", 41, true, 1, 4, 2, 80, kRoomPassword}); },
     kS2C, false, Utf16Bytes(kRoomPassword), "Password", {"ClearRate", int64_t(80)}},
    // A counted text keeps its count, so the field after it still reads.
    {"admin login", [] { return MakePacket<TMsgAdminLoginReq>("管理-7", true); }, kC2S, true, Utf16Bytes("管理-7"),
     "Password", {"EnablePushNotification", int64_t(1)}},
    {"account made", [] { return MakePacket<TMsgAdminCreateAccountReq>("kai", PasswordDigest("secret")); }, kC2S,
     true, PasswordDigest("secret"), "Password", {"AccountID", "kai"}},
    {"password changed",
     [] {
       return MakePacket<TMsgAdminEditAccountReq>(
           TAccountInfo{.AccountID = "kai", .Flags = 0x21, .Password = PasswordDigest("secret"), .FieldID = 91});
     },
     kC2S, true, PasswordDigest("secret"), "Account.Password", {"Account.FieldID", int64_t(91)}},
};

TEST(SecretFields, EveryPasswordIsBlankedAndTheFrameStillReads) {
  for (const TSecretCase& c : kSecretCases) {
    SCOPED_TRACE(c.What);
    IKelPacket packet = c.Make();
    // The original starts at the ID, the same span Blanked returns, so the two sizes can be
    // compared directly.
    std::vector<uint8_t> original(packet->Frame().begin() + 4, packet->Frame().end());
    // This guard ensures the password is on the wire to begin with; without it, the check that it
    // is gone would prove nothing.
    ASSERT_TRUE(Holds(original, c.PasswordBytes));
    std::vector<uint8_t> blanked = Blanked(*packet, c.Direction, c.Admin);
    // Blanking overwrites and never removes, so the frame keeps its length.
    EXPECT_EQ(blanked.size(), original.size());
    EXPECT_FALSE(Holds(blanked, c.PasswordBytes));
    const TWireMessage* message = FindWireMessage(packet->ID(), c.Direction, c.Admin);
    ASSERT_TRUE(message && message->Body);
    // The two ID bytes are skipped, because the wire layout describes the body alone.
    std::span<const uint8_t> body = std::span(blanked).subspan(2);
    TWireReading reading = ReadWire(*message->Body, body);
    // The layout must use up the body exactly, which shows the blanking moved no field after the
    // password.
    ASSERT_TRUE(reading.Exact(body.size()));
    // The password must read back as empty text, and the field beside it must keep its value.
    EXPECT_EQ(reading.At(c.SecretPath), TWireScalar(""));
    EXPECT_EQ(reading.At(c.Kept.first), c.Kept.second) << c.Kept.first;
  }
}

// Two frames are left untouched: a known layout with no password, and a known ID without a layout.
// A frame whose password cannot be placed keeps its ID and has every body byte set to zero; a
// login ten bytes short and an unknown ID are the two examples.
TEST(SecretFields, AFrameWithoutPasswordIsKeptAndOneOfUnknownShapeLosesItsBody) {
  struct TCase {
    const char* What;
    std::vector<uint8_t> IdAndBody;
    TMessageDirection Direction;
    bool Kept;
  };
  auto idAndBody = [](const TKelPacket& p) {
    return std::vector<uint8_t>(p.Frame().begin() + 4, p.Frame().end());
  };
  std::vector<uint8_t> cut = idAndBody(client::TMsgLoginAuthenticationReq("kai", "secret"));
  // Ten bytes cut from the end leave a login body the layout cannot read, so the password's place
  // cannot be told.
  cut.resize(cut.size() - 10);
  const TCase cases[] = {
      {"a chat line: a layout without password", idAndBody(client::TMsgGameChatReq("やあ", 0)), kC2S, true},
      {"a message known without layout", {0x3B, 0x79, 1, 2, 3, 4}, kC2S, true},  // 31035: talking to an NPC
      {"a login cut short", cut, kC2S, false},
      {"a message nobody knows", {0x01, 0x00, 1, 2, 3, 4}, kC2S, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<uint8_t> bytes = c.IdAndBody;
    BlankSecretFields(bytes, c.Direction, false);
    ASSERT_EQ(bytes.size(), c.IdAndBody.size());
    // The first two bytes, the ID, survive in every case, even when the body is zeroed.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 2, c.IdAndBody.begin())) << "the ID stays";
    if (c.Kept) EXPECT_EQ(bytes, c.IdAndBody);
    else EXPECT_TRUE(std::all_of(bytes.begin() + 2, bytes.end(), [](uint8_t b) { return b == 0; }));
  }
}

}  // namespace
