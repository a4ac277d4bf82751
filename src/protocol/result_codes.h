// The result codes that answers carry: RC values (1 is success) and EC values (0 is success),
// by the answers that use them. Constants only.
#pragma once

#include <cstdint>

// Every RC answer.
constexpr uint16_t kRcSuccess = 1;
// Failure in the RC answers that have no code of their own.
constexpr uint16_t kRcFailure = 0;

// Login service: authentication (30103), name check (30117), creation (30121).
constexpr uint16_t kRcNoAccount = 10002;
constexpr uint16_t kRcWrongPassword = 10003;
constexpr uint16_t kRcAccountInUse = 10005;
constexpr uint16_t kRcCharaNameExists = 10010;
constexpr uint16_t kRcBadTelNumber = 10011;
constexpr uint16_t kRcNoChara = 10012;
constexpr uint16_t kRcRegistrationRefused = 10015;
constexpr uint16_t kRcAccountDenied = 10016;
constexpr uint16_t kRcBadCharaName = 10071;
constexpr uint16_t kRcBadBloodType = 0;
// Creation asked for an account that already has its character.
constexpr uint16_t kRcCharaAlreadyMade = kRcFailure;

// World answers.
constexpr int16_t kEcSuccess = 0;
constexpr int16_t kEcStarItemUseFailed = -1;
constexpr int16_t kEcNoProducts = 10003;
constexpr int16_t kEcShopPointsShort = 10005;
constexpr int16_t kEcMoneyShort = 10006;
constexpr int16_t kEcNoSuchProduct = 10007;
constexpr int16_t kEcUnknownPriceType = 10012;
constexpr int16_t kEcStarItemNotFound = 10013;
constexpr uint16_t kRcCharaNotFound = 10045;
constexpr int16_t kEcHairMoneyShort = 10067;
constexpr uint16_t kRcCrystalLevelTooLow = 10080;
constexpr uint16_t kRcVMachineMoneyShort = 10190;
constexpr uint16_t kRcLockerFull = 10194;
constexpr uint16_t kRcInventoryFull = 10195;
constexpr uint16_t kRcItemNotAvailable = 10196;
constexpr uint16_t kRcNoSkillBought = 10210;
constexpr uint16_t kRcSkillMoneyShort = 10211;
constexpr uint16_t kRcNoSkillPoints = 10213;
constexpr uint16_t kRcGradeTooLowForSkill = 10214;
constexpr uint16_t kRcDexTooLowForSkill = 10215;
