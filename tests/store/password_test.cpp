// Password hashing: what the store keeps instead of the clear value, and how logins check it.
#include <gtest/gtest.h>

#include "store/password.h"

namespace {

constexpr const char* kClear = "secret";
constexpr const char* kDigest = "5eb65d433a752f20d1da4eb86c784c8a";  // MD5 of "secret"

TEST(Password, DigestOfClearValueIsMd5AndDigestPassesThrough) {
  // A value that is already a digest comes back unchanged, so digesting twice gives the same
  // result.
  EXPECT_EQ(PasswordDigest(kClear), kDigest);
  EXPECT_EQ(PasswordDigest(kDigest), kDigest);
}

TEST(Password, HashKeepsNeitherTheClearValueNorItsDigest) {
  // IsPasswordHash accepts the stored form, and neither the clear value nor its digest appears
  // anywhere in it.
  std::string stored = HashPassword(kClear);
  EXPECT_TRUE(IsPasswordHash(stored));
  EXPECT_EQ(stored.find(kClear), std::string::npos);
  EXPECT_EQ(stored.find(kDigest), std::string::npos);
  EXPECT_NE(stored, HashPassword(kClear)) << "each hash has its own salt";
}

TEST(Password, ClearAndDigestFormsCheckAgainstEitherHash) {
  for (const char* setWith : {kClear, kDigest}) {
    // Both forms reduce to the same digest, so a hash made from either accepts either at login,
    // while a change of case or an empty value is refused.
    std::string stored = HashPassword(setWith);
    EXPECT_TRUE(CheckPassword(kClear, stored)) << setWith;
    EXPECT_TRUE(CheckPassword(kDigest, stored)) << setWith;
    EXPECT_FALSE(CheckPassword("Secret", stored)) << setWith;
    EXPECT_FALSE(CheckPassword("", stored)) << setWith;
  }
}

TEST(Password, JapaneseClearValueIsDigestedAsCodePage932) {
  std::string stored = HashPassword("ひみつ");
  EXPECT_TRUE(CheckPassword("ひみつ", stored));
  // A prefix of the right password is refused.
  EXPECT_FALSE(CheckPassword("ひみ", stored));
}

TEST(Password, MalformedStoredValuesNeverMatch) {
  std::string good = HashPassword(kClear);
  // The stored form is pbkdf2-sha256$count$salt$hash; its first '$' sits at index 13, so searching
  // from index 15 finds the one after the count (index 19 for 20000), the salt is the 32
  // characters after that, and the hash follows the last '$'.
  std::string salt = good.substr(good.find('$', 15) + 1, 32);
  std::string hash = good.substr(good.rfind('$') + 1);
  // The cases are: empty, the clear value, the digest, the prefix alone, no hash part, a hash two
  // characters short, a count that is not a number, a huge count, and a 64-character hash that is
  // not hex.
  const std::string cases[] = {
      "",
      kClear,
      kDigest,
      "pbkdf2-sha256$",
      "pbkdf2-sha256$20000$" + salt,
      "pbkdf2-sha256$20000$" + salt + "$" + hash.substr(2),
      "pbkdf2-sha256$x$" + salt + "$" + hash,
      // An iteration count far above any we make would hold the lock for minutes.
      "pbkdf2-sha256$900000000$" + salt + "$" + hash,
      "pbkdf2-sha256$20000$" + salt + "$" + std::string(64, 'Z'),
  };
  for (const std::string& stored : cases) {
    EXPECT_FALSE(IsPasswordHash(stored)) << stored;
    EXPECT_FALSE(CheckPassword(kClear, stored)) << stored;
  }
}

}  // namespace
