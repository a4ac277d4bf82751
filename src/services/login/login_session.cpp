#include "services/login/login_session.h"

#include <stdexcept>
#include <string>

#include "base/log.h"
#include "base/settings.h"
#include "net/net_context.h"
#include "net/server_base.h"
#include "places/game_world.h"
#include "protocol/catalogue.h"
#include "protocol/message_ids.h"
#include "protocol/messages/login_layout.h"
#include "protocol/messages/login_messages.h"
#include "protocol/messages/login_requests.h"
#include "protocol/messages/notice_packets.h"
#include "protocol/result_codes.h"
#include "services/login/login_auth.h"
#include "services/login/login_server.h"
#include "world/accounts/account_leases.h"
#include "world/accounts/chara_db.h"
#include "world/chara/wire_records.h"

namespace {
// The client text that tells the player which version the server expects.
constexpr int32_t kWrongVersionText = 206;
}  // namespace

const TSession::THandlerTable<TLoginSession>& TLoginSession::Handlers() {
  static const auto handlers = CatalogueHandlers<TLoginSession>(
      skLogin, {
                   {idMsgCheckVersionNtf, &TLoginSession::MsgCheckVersionNtf},
                   {idTMsgLoginAuthenticationReq, &TLoginSession::MsgLoginAuthenticationReq},
                   {idTMsgLoginJoinGameReq, &TLoginSession::MsgLoginJoinGameReq},
                   {idTMsgLoginKickOutReq, &TLoginSession::MsgLoginKickOutReq},
                   {idTMsgLoginWorldListReq, &TLoginSession::MsgLoginWorldListReq},
                   {idTMsgLoginSchoolListReq, &TLoginSession::MsgLoginSchoolListReq},
                   {idTMsgLoginCheckCharNameReq, &TLoginSession::MsgLoginCheckCharNameReq},
                   {idTMsgLoginCheckPhoneReq, &TLoginSession::MsgLoginCheckPhoneReq},
                   {idTMsgLoginCreateCharReq, &TLoginSession::MsgLoginCreateCharReq},
                   {idTMsgLoginDeleteCharReq, &TLoginSession::MsgLoginDeleteCharReq},
               });
  return handlers;
}

void TLoginSession::Dispatch(uint16_t id) {
  if (!DispatchIn(Handlers(), *this, id)) TSession::Dispatch(id);
}

TCharaDB& TLoginSession::Charas() const { return World().Charas(); }

TChara& TLoginSession::Account() const {
  if (!Player) throw std::runtime_error("no account on this session");
  return *Player;
}

TChara& TLoginSession::AuthenticatedAccount() const {
  if (!Player || !FAuthenticated) throw std::runtime_error("the account is not authenticated on this session");
  return *Player;
}

void TLoginSession::ReleaseHold() {
  if (!Player) return;
  if (FHoldsLogin) Player->AccLogin = false;
  if (Player->Context() == this) Player->SetContext(nullptr);
  FHoldsLogin = false;
}

void TLoginSession::ReleaseChara() {
  if (Player->ServerFrom != TServerFrom::sfSchool) Player->ServerFrom = TServerFrom::sfLogin;
  ReleaseHold();
}

void TLoginSession::MsgCheckVersionNtf() {
  ClientVersion = ReadCheckVersionRequest(FRecvBuf).Version;
  if (ClientVersion == kClientVersion) {
    SendPacket(MakePacket<TMsgAuthTypeNtf>(0));
    return;
  }
  SendPacket(MakePacket<TMsgAlertMsgNtf>(kWrongVersionText, std::vector<std::string>{}, kWrongVersionText,
                                         std::vector<std::string>{std::to_string(kClientVersion)}, "", ""));
  Disconnect();
}

void TLoginSession::MsgLoginAuthenticationReq() {
  TAuthenticationRequest request = ReadAuthenticationRequest(FRecvBuf);
  ReleaseHold();
  FHeldElsewhere.clear();
  // An address that keeps sending wrong passwords is answered "wrong password" unchecked until
  // its wait is over.
  TLoginServer& server = static_cast<TLoginServer&>(Server());
  TPasswordThrottle& throttle = server.Throttle();
  const std::string& peer = Context().PeerAddress();
  if (!throttle.MayTry(peer)) {
    server.CountLogin(kRcWrongPassword, true);
    Player = nullptr;
    FAuthenticated = false;
    FHoldsLogin = false;
    SendPacket(MakePacket<TMsgLoginAuthenticationAns>(kRcWrongPassword, nullptr, Deps().Settings.WorldName));
    return;
  }
  bool heldElsewhere = false;
  uint16_t result = Auth(Charas(), World().Lock(), Deps().Settings.MakeAccount, request.AccountID,
                         request.PasswordDigest, this, Player, World().Leases(), &heldElsewhere);
  FHeldElsewhere = heldElsewhere ? request.AccountID : "";
  if (result == kRcWrongPassword) {
    throttle.Failed(peer);
    if (!throttle.MayTry(peer)) LogErrorFormat("Login: 誤ったパスワードが続いたため %s からの認証を遅らせます", peer);
  } else if (result == kRcSuccess || result == kRcNoChara) {
    throttle.Succeeded(peer);
  }
  server.CountLogin(result);
  FAuthenticated = result == kRcSuccess || result == kRcNoChara;
  FHoldsLogin = Player && Player->Context() == this;
  if (FAuthenticated && Player) RecordFramesOf(Player->AccountID());
  TCharDispInfo card = Player ? DispInfoOf(*Player) : TCharDispInfo{};
  SendPacket(MakePacket<TMsgLoginAuthenticationAns>(result, Player ? &card : nullptr, Deps().Settings.WorldName));
}

void TLoginSession::MsgLoginJoinGameReq() {
  TChara& chara = AuthenticatedAccount();
  chara.RenewSessionKey();
  if (std::optional<TWorldRecord> world = ChosenOtherWorld(); world && JoinOtherWorld(chara, *world)) return;
  const TSettings& settings = Deps().Settings;
  SendPacket(MakePacket<TMsgLoginJoinGameAns>(Server().GetServerIP(Context()), chara.SessionKey,
                                              settings.SchoolPort, settings.CommPort));
}

std::optional<TWorldRecord> TLoginSession::ChosenOtherWorld() const {
  if (!Deps().WorldByID || !World().Leases() || FChosenWorld == Deps().Settings.WorldID) return std::nullopt;
  return Deps().WorldByID(FChosenWorld);
}

bool TLoginSession::JoinOtherWorld(TChara& chara, const TWorldRecord& world) {
  if (!chara.HasChara() || chara.CharaLogin()) return false;
  // The world's addresses are read before the account leaves: a bad entry keeps the player here.
  TAdvertisedAddresses addresses;
  try {
    addresses = ResolveAdvertisedAddresses(world.LocalIP, world.GlobalIP, "");
  } catch (const std::exception& e) {
    LogErrorFormat("Login: ワールド%dのアドレスが読めません (%s)", world.ID, e.what());
    return false;
  }
  int32_t key = chara.SessionKey;
  ReleaseChara();
  Player = nullptr;
  FAuthenticated = false;
  // The other world takes the account only once its hold here is given up with the key stored.
  if (!World().Leases()->HandOver(chara, world.ID)) throw std::runtime_error("the account could not be handed over");
  SendPacket(MakePacket<TMsgLoginJoinGameAns>(AdvertisedAddressFor(Context().PeerAddress(), addresses), key,
                                              world.SchoolPort, world.CommPort));
  return true;
}

void TLoginSession::MsgLoginKickOutReq() {
  // Another world lets the account go at its next look, and the client's next login then claims it.
  if (!Player && !FHeldElsewhere.empty() && World().Leases()) {
    World().Leases()->AskHolderToRelease(FHeldElsewhere);
    return SendPacket(MakePacket<TMsgLoginKickOutAns>(kRcSuccess));
  }
  TChara& chara = Account();
  ICharaConnection* game = chara.Context();
  // After an authentication that succeeded here this session is the account's link itself,
  // which is not another session to throw out.
  if (game != this) {
    // The old client is told why it ends; a failure to tell it is of no concern to this one.
    if (game) {
      try {
        game->SendPacket(MakePacket<TMsgLoginKickOutNtf>(TMsgLoginKickOutNtf::kReasonOtherLogin));
      } catch (const std::exception&) {
      }
    }
    // The character leaves the world now, not when the closed connections end on their own
    // threads, so that the login that follows this answer succeeds.
    chara.Disconnect();
  }
  SendPacket(MakePacket<TMsgLoginKickOutAns>(kRcSuccess));
}

void TLoginSession::MsgLoginWorldListReq() {
  SendPacket(MakePacket<TMsgLoginWorldListAns>());
  // A world on its own store is the only one, and always world 1 to its clients.
  std::vector<TListedWorld> worlds =
      Deps().Worlds ? Deps().Worlds() : std::vector<TListedWorld>{{Deps().Settings.WorldName, 1}};
  SendPacket(MakePacket<TMsgLoginWorldListNtf>(worlds));
}

void TLoginSession::MsgLoginSchoolListReq() {
  TSchoolListRequest request = ReadSchoolListRequest(FRecvBuf);
  FChosenWorld = request.WorldID;
  SendPacket(MakePacket<TMsgLoginResumeNtf>(TMsgLoginResumeNtf::kSessionID));
  SendPacket(MakePacket<TMsgLoginSchoolListNtf>(request.WorldID));
}

void TLoginSession::MsgLoginCheckCharNameReq() {
  TCheckCharNameRequest request = ReadCheckCharNameRequest(FRecvBuf);
  uint16_t result = Charas().IndexOfCharaName(request.Name) < 0 && !NameStoredElsewhere(request.Name, "")
                        ? kRcSuccess
                        : kRcCharaNameExists;
  SendPacket(MakePacket<TMsgLoginCheckCharNameAns>(result, request.Name));
}

void TLoginSession::MsgLoginCheckPhoneReq() {
  SendPacket(MakePacket<TMsgLoginCheckPhoneAns>(kRcSuccess, ReadCheckPhoneRequest(FRecvBuf).Number));
}

void TLoginSession::MsgLoginCreateCharReq() {
  TChara& chara = AuthenticatedAccount();
  TCharaRequest request = ReadCharaRequest(FRecvBuf);
  TMakeCharaRec rec{request.Name,   request.TelNumber4, request.Sex,        request.School,   request.Face,
                    request.Hair,   request.Skin,       request.BirthMonth, request.BirthDay, request.BloodType};
  // An account has one character; a second creation would overwrite the first.
  std::optional<int32_t> id;
  uint16_t result = chara.HasChara()                        ? kRcCharaAlreadyMade
                    : chara.IsValidCharName(rec.Name) != 1 ? kRcBadCharaName
                    : !(id = ReserveCharaID(chara, rec.Name)) ? kRcBadCharaName
                                                              : uint16_t(chara.MakeChara(rec, *id));
  if (result == kRcSuccess && World().Leases()) World().Leases()->StoreNow(chara);
  KeepContext();
  SendPacket(MakePacket<TMsgLoginCreateCharAns>(result, DispInfoOf(chara)));
}

void TLoginSession::MsgLoginDeleteCharReq() {
  TChara& chara = AuthenticatedAccount();
  // A character logged into a world service is filed in its field and sent to by others;
  // deleting it there would leave it in the field with no ID, and free the account for a second
  // character while the first still walks about.
  if (chara.CharaLogin()) throw std::runtime_error("the character is in the world");
  chara.RemoveChara();
  KeepContext();
  SendPacket(MakePacket<TMsgLoginDeleteCharAns>(kRcSuccess));
}

bool TLoginSession::NameStoredElsewhere(const std::string& name, const std::string& accountID) const {
  return World().Leases() && World().Leases()->CharaNameStored(name, accountID);
}

std::optional<int32_t> TLoginSession::ReserveCharaID(const TChara& chara, const std::string& name) {
  if (!World().Leases()) return 0;
  int32_t id = World().Leases()->ReserveChara(chara.AccountID(), name);
  if (id == 0) return std::nullopt;
  return id;
}

void TLoginSession::KeepContext() {
  // Making or deleting a character resets its connection; while this session holds the login
  // it stays the account's connection, so that a kick-out can still reach it. A refused request
  // reset nothing: the world connection the character may have by now stays its link.
  if (FHoldsLogin && !Player->Context()) Player->SetContext(this);
}
