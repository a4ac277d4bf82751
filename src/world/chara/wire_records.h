// What messages show of the world's characters, items, monsters and objects: each function
// copies the values of one world object into the plain record that the protocol's message
// layouts take, so a message is built once from them and shared by all its receivers.
// Free functions; they only read. Under the global lock.
#pragma once

#include "protocol/messages/account_records.h"
#include "protocol/messages/chara_records.h"
#include "protocol/messages/chat_packets.h"
#include "protocol/messages/combat_packets.h"
#include "protocol/messages/community_packets.h"
#include "protocol/messages/entry_packets.h"
#include "protocol/messages/episode_packets.h"
#include "protocol/messages/field_packets.h"
#include "protocol/messages/lobby_packets.h"
#include "protocol/messages/object_packets.h"
#include "protocol/messages/object_shop_packets.h"
#include "protocol/messages/trigger_action_packets.h"

class TChara;
class TEpisodeObject;
class TEquippableItem;
class TField;
class TFieldObject;
class TMonster;
class TLockerInventory;
class TStarBeItem;
struct TWarpGate;

TEquipItemInfo EquipItemInfoOf(const TEquippableItem& item);
TCharByulItemEffectInfo EffectInfoOf(const TChara& chara);
TCharDispInfo DispInfoOf(const TChara& chara);
TOtherCharInfo OtherCharInfoOf(const TChara& chara);
TCharStatusInfo StatusInfoOf(const TChara& chara);
TLevelInfo LevelInfoOf(const TChara& chara);
TCharPlayInfo PlayInfoOf(const TChara& chara);
TInventoryInfo InventoryOf(const TChara& chara);
TStarItemInfo StarItemInfoOf(const TStarBeItem& item);
TLockerItems LockerItemsOf(const TLockerInventory& locker);
TPCInfo PCInfoOf(const TChara& chara);
TCharBriefInfo BriefInfoOf(const TChara& chara);
TFriendInfo FriendInfoOf(const TChara& chara);
TChatSpeaker SpeakerOf(const TChara& chara);
TAccountInfoRecord AccountInfoOf(const TChara& chara);

// The field and cell of the character, with the field's hunting information.
TFieldPlace FieldPlaceOf(const TChara& chara);
// Which kind of place the character is to load, and where in it: its field (or its wait room's
// field) and cell. Kind none outside a field, wait room or episode.
TFieldLoadKind FieldLoadKindOf(const TChara& chara);
TFieldPlace FieldLoadPlaceOf(const TChara& chara);
// The field ID of a field, 0 without.
int32_t FieldIDOf(const TField* field);

TMonsterInfo MonsterInfoOf(const TMonster& monster);
TMonsterStep MonsterStepOf(const TMonster& monster);
TFieldObjectInfo FieldObjectInfoOf(const TFieldObject& object);
TEpisodeObjectInfo EpisodeObjectInfoOf(const TEpisodeObject& object);
TWarpGateInfo WarpGateInfoOf(const TWarpGate& gate);

// A player as the episode messages show it.
TEpisodePlayerRec EpisodePlayerOf(const TChara& chara);
