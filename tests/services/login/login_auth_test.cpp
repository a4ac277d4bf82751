// Authentication and registration against the account list, without a server.
#include "services/login/login_auth.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "base/global_lock.h"
#include "store/password.h"
#include "world/world_fixture.h"

namespace {

class LoginAuth : public TWorldFixture {
 protected:
  uint16_t Login(const std::string& id, const std::string& password, bool makeAccount = true) {
    return Auth(*DB, Lock, makeAccount, id, password, &Connection, Chara);
  }
  // An account with a character, its password kept as the store keeps it.
  TChara& AddAccount(const std::string& name, const std::string& password) {
    TChara& c = AddChara(name);
    c.SetCharaLogin(false);
    c.SetPassword(HashPassword(password));
    return c;
  }

  TGlobalLock Lock;
  TRecordingConnection Connection;
  TChara* Chara = nullptr;
};

TEST_F(LoginAuth, NewAccountIdRule) {
  DB->Add("Taken_1", "x");
  struct Case {
    std::string ID;
    bool Valid;
  };
  const Case cases[] = {
      {"alice", true},
      {"Az_09", true},
      {"", true},  // the character test passes an empty text
      {std::string(24, 'a'), true},
      {std::string(25, 'a'), false},
      {"make_x", false},
      {"MaKe_x", false},
      {"a-b", false},
      {"a b", false},
      {"名前", false},
      {"Taken_1", false},
      {"taken_1", true},  // existing IDs compare exactly
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidAccountID(*DB, c.ID), c.Valid) << '"' << c.ID << '"';
}

TEST_F(LoginAuth, RegistrationKeepsOnlyTheHashAndHoldsTheNewAccount) {
  EXPECT_EQ(Login("MAKE_alice", "secret"), 10012);
  int index = DB->IndexOfAccountID("alice");
  ASSERT_GE(index, 0);
  TChara& alice = (*DB)[size_t(index)];
  EXPECT_EQ(Chara, &alice);
  EXPECT_TRUE(IsPasswordHash(alice.Password()));
  EXPECT_EQ(alice.Password().find("secret"), std::string::npos);
  EXPECT_TRUE(CheckPassword("secret", alice.Password()));
  EXPECT_TRUE(alice.AccLogin);
  EXPECT_TRUE(alice.Freshly());
  EXPECT_TRUE(alice.Modified());
  EXPECT_EQ(alice.Context(), &Connection);
  EXPECT_FALSE(alice.HasChara());

  size_t count = DB->Count();
  for (const std::string& refused : {std::string("make_alice"), "make_" + std::string(25, 'b'), std::string("make_a!")}) {
    EXPECT_EQ(Login(refused, "x"), 10015) << refused;
    EXPECT_EQ(Chara, nullptr);
  }
  EXPECT_EQ(DB->Count(), count);
}

TEST_F(LoginAuth, ResultsOfExistingAccounts) {
  TChara& kiri = AddAccount("kiri", "pw1");
  TChara& denied = AddAccount("deni", "pw2");
  denied.Denied = true;
  TChara& empty = DB->Add("empty", HashPassword("pw3"));

  EXPECT_EQ(Login("nobody", "pw1"), 10002);
  EXPECT_EQ(Chara, nullptr);
  EXPECT_EQ(Login("make_bob", "pw1", false), 10002) << "registration is off";
  EXPECT_EQ(DB->IndexOfAccountID("bob"), -1);
  EXPECT_EQ(Login("acc_KIRI", "pw1"), 10002) << "IDs compare exactly";
  EXPECT_EQ(Login("acc_kiri", "wrong"), 10003);
  EXPECT_EQ(Chara, nullptr);
  EXPECT_FALSE(kiri.AccLogin);
  EXPECT_EQ(Login("acc_deni", "pw2"), 10016);
  EXPECT_EQ(Chara, nullptr);

  EXPECT_EQ(Login("empty", "pw3"), 10012);
  EXPECT_EQ(Chara, &empty);
  EXPECT_FALSE(empty.AccLogin);

  EXPECT_EQ(Login("acc_kiri", PasswordDigest("pw1")), 1) << "the client sends the digest";
  EXPECT_EQ(Chara, &kiri);
  EXPECT_TRUE(kiri.AccLogin);
  EXPECT_EQ(kiri.Context(), &Connection);

  TRecordingConnection second;
  EXPECT_EQ(Auth(*DB, Lock, true, "acc_kiri", "pw1", &second, Chara), 10005);
  EXPECT_EQ(Chara, &kiri) << "the account stays with the session, for a kick-out";
  EXPECT_EQ(kiri.Context(), &Connection);

  kiri.AccLogin = false;
  kiri.SetCharaLogin(true);
  EXPECT_EQ(Auth(*DB, Lock, true, "acc_kiri", "pw1", &second, Chara), 10005) << "in the world";
}

// The password check runs with the global lock released: another thread changes the account's
// password while it runs (a stored hash slow enough that the waiting thread surely gets in), and
// the answer follows the password the account has now, not the one the check began with.
TEST_F(LoginAuth, PasswordCheckRunsWithoutTheLockAndAnswersForThePasswordAsItIsNow) {
  constexpr int kSlowIterations = 400000;
  struct Case {
    std::string Name;
    std::string Sent;
    uint16_t Result;
  };
  const Case cases[] = {
      {"oldpw", "old", 10003},  // matches the hash the check began with
      {"newpw", "new", 1},      // matches only the new one
  };
  for (const Case& c : cases) {
    TChara& account = AddAccount(c.Name, "old");
    account.SetCharaLogin(false);
    account.SetPassword(HashPassword("old", kSlowIterations));

    std::unique_lock held(Lock);
    std::atomic<bool> answered{false};
    bool changedMeanwhile = false;
    std::thread other([&] {
      std::lock_guard lock(Lock);
      changedMeanwhile = !answered;
      account.SetPassword(HashPassword("new"));
    });
    uint16_t result = Login("acc_" + c.Name, c.Sent);
    answered = true;
    EXPECT_TRUE(Lock.HeldByThisThread()) << c.Name << ": the lock is taken back";
    held.unlock();
    other.join();
    EXPECT_TRUE(changedMeanwhile) << c.Name;
    EXPECT_EQ(result, c.Result) << c.Name;
  }
}

}  // namespace
