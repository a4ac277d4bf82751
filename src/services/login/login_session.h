// TLoginSession: a client's connection to the login service and its message handlers: version
// check, authentication and registration, character creation and deletion, the world and school
// lists, throwing out an older session, and the hand-over to the school service.
// Owned by its connection; every handler runs under the global lock. While it holds an account
// it is that account's connection (the character sends through it and a kick-out closes it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/chara_session.h"
#include "store/world_registry.h"

class TCharaDB;

class TLoginSession : public TCharaSession {
 public:
  using TCharaSession::TCharaSession;

  // The dispatch table: message ID to handler.
  static const THandlerTable<TLoginSession>& Handlers();

 protected:
  // Leaves the account: records that it came through the login service and lets it log in again.
  void ReleaseChara() override;
  void Dispatch(uint16_t id) override;

 private:
  TCharaDB& Charas() const;
  // The account of the last authentication; throws when there is none.
  TChara& Account() const;
  // The account, for requests that only a session whose own authentication succeeded (1, or
  // 10012 for an account without character) may make; throws otherwise.
  TChara& AuthenticatedAccount() const;
  // Gives up the login this session holds on its account, if any.
  void ReleaseHold();
  void KeepContext();
  // On a shared store: a stored account other than accountID has a character of this name (the
  // accounts of other worlds are not in this world's list).
  bool NameStoredElsewhere(const std::string& name, const std::string& accountID) const;
  // The live world the player chose in the school list, when it is another world of the shared
  // store than this one.
  std::optional<TWorldRecord> ChosenOtherWorld() const;
  // Sends the character over to the chosen world and answers with that world's addresses; false
  // when the account has no character to send, or is playing here.
  bool JoinOtherWorld(TChara& chara, const TWorldRecord& world);
  // The ID a shared store gives the account's new character of this name, the name reserved
  // with it; none when the name is taken there. On the embedded store 0: the character takes
  // the next ID of this run.
  std::optional<int32_t> ReserveCharaID(const TChara& chara, const std::string& name);

  void MsgCheckVersionNtf();
  void MsgLoginAuthenticationReq();
  void MsgLoginJoinGameReq();
  void MsgLoginKickOutReq();
  void MsgLoginWorldListReq();
  void MsgLoginSchoolListReq();
  void MsgLoginCheckCharNameReq();
  void MsgLoginCheckPhoneReq();
  void MsgLoginCreateCharReq();
  void MsgLoginDeleteCharReq();

  bool FAuthenticated = false;  // the last authentication answered 1 or 10012
  bool FHoldsLogin = false;     // this session set the account's AccLogin
  // The account of the last authentication, when another world holds it (password checked).
  std::string FHeldElsewhere;
  int32_t FChosenWorld = 0;  // the world of the last school-list request
};
