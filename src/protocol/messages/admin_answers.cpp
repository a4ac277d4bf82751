/*
 * Builds the admin service's answers: each constructor writes the result code first, then its
 * message's body.
 */
#include "protocol/messages/admin_answers.h"

#include "protocol/messages/account_records.h"

using namespace admin_layout;

TMsgAdminAccountListAns::TMsgAdminAccountListAns(uint16_t result, bool last,
                                                 std::span<const std::string> accountIDs)
    : TKelPacket(kAccountListAns) {
  WriteRC(result);
  // The reader learns from the 1 or 0 whether more parts come, and from the count how many 50-byte
  // IDs follow.
  WriteInt32(last ? 1 : 0);
  WriteInt32(int32_t(accountIDs.size()));
  for (const std::string& id : accountIDs) WriteWStr(id, kAccountIDBytes);
}

TMsgAdminAccountResultAns::TMsgAdminAccountResultAns(uint16_t id, uint16_t result, const std::string& accountID)
    : TKelPacket(id) {
  WriteRC(result);
  WriteWStr(accountID, kAccountIDBytes);
}

TMsgAdminAccountInfoAns::TMsgAdminAccountInfoAns(uint16_t id, int32_t flags, const TAccountInfoRecord& account)
    : TKelPacket(id) {
  // This overload always answers RC 1; every other result goes through the overload below.
  WriteRC(kRcDone);
  WriteAccountInfo(*this, flags, account);
}

TMsgAdminAccountInfoAns::TMsgAdminAccountInfoAns(uint16_t id, uint16_t result, const std::string& accountID)
    : TKelPacket(id) {
  WriteRC(result);
  WriteWStr(accountID, kAccountIDBytes);
  // A zero flag tells ReadAccountInfo that no parts follow the ID.
  WriteInt32(0);
}

TMsgAdminDamagedMarkAns::TMsgAdminDamagedMarkAns(uint16_t result, const std::string& accountID, bool damaged)
    : TKelPacket(kDamagedMarkAns) {
  WriteRC(result);
  WriteWStr(accountID, kAccountIDBytes);
  WriteByteBool(damaged);
}
