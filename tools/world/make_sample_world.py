#!/usr/bin/env python3
"""Writes our sample world into data/sample: the db tables (code page 932, CR LF), the fortune
list and the map sources of every field (data/sample/maps/<CODE>.txt). The XML files under
data/sample/score are written by hand and are not touched here.

The world: the small school town of Kiriyama with its academy, the hill behind it and the old
school building as hunting grounds, a wait room, and the places of five episodes.

Usage: tools/world/make_sample_world.py [OUTPUT_DIR]   (default: data/sample of this checkout)
Run it after changing anything below and commit its output with it."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from world_files import Grid, write_table, write_text  # noqa: E402

# ---------------------------------------------------------------------------------------------
# Items
# ---------------------------------------------------------------------------------------------

# Equipment positions 1..9 as the bit mask of the EquipPos column.
HEAD, TOP, BOTTOM, SHOES, WEAPON, ACCESSORY, BAG, GLASSES, GLOVES = (1 << i for i in range(9))
ANY_SEX, MALE, FEMALE = 0, 1, 2
ANY_SCHOOL, KIRIYAMA, SHIRANAMI = 0, 1, 2
# Weapon kinds 1..4.
SHINAI, BAT, RACKET, DICTIONARY = 1, 2, 3, 4

BE_ITEM_LAYOUT = ["ItemType", "Name", "Description", None, "Attr", None, "EquipPos", None,
                  "WeaponType", None, "Sex", "School", "Attack", "Skill", "Price"]


def be(item_type, name, pos, attack=0, skill=0, weapon=0, sex=ANY_SEX, school=ANY_SCHOOL,
       price=0, text=""):
    return {"ItemType": item_type, "Name": name, "Description": text, "Attr": 1, "EquipPos": pos,
            "WeaponType": weapon, "Sex": sex, "School": school, "Attack": attack, "Skill": skill,
            "Price": price}


BE_ITEMS = [
    # Weapons of each kind, sold in the town's sports shop.
    be(110001, "竹刀", WEAPON, 12, 2, SHINAI, price=800, text="剣道部の練習用"),
    be(110002, "上級竹刀", WEAPON, 30, 5, SHINAI, price=4200, text="よく手入れされた竹刀"),
    be(120001, "木製バット", WEAPON, 15, 1, BAT, price=900, text="野球部のお古"),
    be(120002, "金属バット", WEAPON, 34, 3, BAT, price=4800, text="よく響く金属バット"),
    be(130001, "テニスラケット", WEAPON, 10, 4, RACKET, price=850, text="ガットが少しゆるい"),
    be(130002, "カーボンラケット", WEAPON, 26, 9, RACKET, price=4500, text="軽くて振りやすい"),
    be(140001, "国語辞典", WEAPON, 8, 6, DICTIONARY, price=700, text="角で叩くと痛い"),
    be(140002, "百科事典", WEAPON, 22, 12, DICTIONARY, price=4000, text="重くて分厚い"),
    # Clothes of the outfitter.
    be(210001, "体操服", TOP, 0, 1, price=300),
    be(210002, "スタジャン", TOP, 0, 3, price=2400),
    be(220001, "ジャージ(下)", BOTTOM, 0, 1, price=300),
    be(220002, "カーゴパンツ", BOTTOM, 0, 2, price=1800),
    be(230001, "運動靴", SHOES, 0, 1, price=400),
    be(230002, "バスケットシューズ", SHOES, 0, 4, price=3000),
    be(240001, "野球帽", HEAD, 0, 1, price=350),
    be(250001, "通学かばん", BAG, 0, 0, price=500),
    be(260001, "丸めがね", GLASSES, 0, 2, price=600),
    be(270001, "軍手", GLOVES, 2, 0, price=100),
    be(280001, "お守り", ACCESSORY, 0, 5, price=1200),
]

# The starting outfits, by school and sex: three pieces worn, three carried. The practice
# weapons share one attack row.
PRACTICE_ATTACK = 5
STARTING_OUTFITS = [
    (KIRIYAMA, MALE, [(150001, "霧山学園の学ラン", TOP), (150002, "霧山学園のズボン", BOTTOM),
                      (150003, "霧山学園の上履き", SHOES), (150007, "霧山学園の学帽", HEAD),
                      (150008, "霧山学園のかばん", BAG)], (150009, "練習用竹刀", SHINAI)),
    (KIRIYAMA, FEMALE, [(150004, "霧山学園のセーラー服", TOP), (150005, "霧山学園のスカート", BOTTOM),
                        (150006, "霧山学園の上履き", SHOES), (150010, "霧山学園のベレー帽", HEAD),
                        (150011, "霧山学園のかばん", BAG)], (150012, "練習用ラケット", RACKET)),
    (SHIRANAMI, MALE, [(150060, "白波高校のブレザー", TOP), (150061, "白波高校のズボン", BOTTOM),
                       (150062, "白波高校の上履き", SHOES), (150066, "白波高校の帽子", HEAD),
                       (150067, "白波高校のリュック", BAG)], (150068, "練習用バット", BAT)),
    (SHIRANAMI, FEMALE, [(150063, "白波高校のブレザー", TOP), (150064, "白波高校のスカート", BOTTOM),
                         (150065, "白波高校の上履き", SHOES), (150069, "白波高校のリボン", ACCESSORY),
                         (150070, "白波高校のリュック", BAG)],
     (150071, "練習用辞書", DICTIONARY)),
]
for school, sex, pieces, weapon in STARTING_OUTFITS:
    for item_type, name, pos in pieces:
        BE_ITEMS.append(be(item_type, name, pos, 0, 1, sex=sex, school=school, text="入学時に支給"))
    if weapon:
        item_type, name, kind = weapon
        BE_ITEMS.append(be(item_type, name, WEAPON, PRACTICE_ATTACK, 1, kind, sex=sex,
                           school=school, text="入学時に支給"))

CO_ITEM_LAYOUT = ["ItemType", "Name", "Description", None, "Attr", None, "UseType", "Quick",
                  "Price"]
RECOVERY, DANCE, MATERIAL = 1, 3, 0


def co(item_type, name, use, price, quick=False, text=""):
    return {"ItemType": item_type, "Name": name, "Description": text, "Attr": 1, "UseType": use,
            "Quick": quick, "Price": price}


CO_ITEMS = [
    # The school store's food: healing over five seconds.
    co(10001, "おにぎり", RECOVERY, 20, text="体力を150回復"),
    co(10002, "サンドイッチ", RECOVERY, 60, text="体力を500回復"),
    co(10003, "幕の内弁当", RECOVERY, 120, text="体力を960回復"),
    co(10004, "特製カツカレー", RECOVERY, 200, text="体力を1440回復"),
    co(10005, "いちご牛乳", RECOVERY, 15, text="体力を150回復. 新入生に配られる"),
    co(10006, "焼きそばパン", RECOVERY, 40, text="体力を300回復"),
    co(10007, "クリームパン", RECOVERY, 90, text="体力を730回復"),
    co(10008, "ミックスジュース", RECOVERY, 150, text="体力を1200回復"),
    # The nurse's office: healing at once.
    co(19001, "ばんそうこう", RECOVERY, 300, True, text="最大体力の1/5をすぐに回復"),
    co(19003, "救急箱", RECOVERY, 800, True, text="最大体力の1/3をすぐに回復"),
    co(29010, "元気ドリンク", RECOVERY, 1500, True, text="全快してチャージが1増える"),
    co(30001, "ダンスカード", DANCE, 100, text="踊りを披露する"),
    # Reinforce stones as carried in the bag (see ReinforceStone.txt).
    co(39001, "赤の源石", MATERIAL, 1000, text="武器に付けると攻撃力が上がる"),
    co(39002, "青の源石", MATERIAL, 1000, text="服に付けると防御力が上がる"),
    co(39003, "緑の源石", MATERIAL, 2000, text="付けると体力が上がる"),
]

EN_ITEM_LAYOUT = ["ItemType", "Name", "Description", None, None, "UseType", "Attr", "Grade",
                  "Price"]
EN_ITEMS = []
for kind, (name, use) in enumerate([("力の結晶", 1), ("守りの結晶", 2)]):
    for level in range(1, 7):
        EN_ITEMS.append({"ItemType": kind * 6 + level, "Name": f"{name}Lv{level}",
                         "Description": "装備の強化に使う", "UseType": use, "Attr": level,
                         "Grade": level, "Price": 100 * level * level})

STAR_BE_LAYOUT = ["ItemType", "Name", "EquipPos", None, "Attack", "WeaponType", "Skill"]
STAR_BE_ITEMS = [
    {"ItemType": 5001, "Name": "星のジャージ", "EquipPos": TOP | BOTTOM, "Skill": 5},
    {"ItemType": 5002, "Name": "星の帽子", "EquipPos": HEAD, "Skill": 3},
    {"ItemType": 5003, "Name": "流星の竹刀", "EquipPos": WEAPON, "Attack": 45,
     "WeaponType": SHINAI, "Skill": 4},
    {"ItemType": 5004, "Name": "流星のバット", "EquipPos": WEAPON, "Attack": 48,
     "WeaponType": BAT, "Skill": 2},
]

STAR_LAYOUT = ["ItemType", "Name", "Description", None, "Attr", "Count", "Day", None, "BeType",
               "Usable", "Sex", "School", None, "Effect"]


def star(item_type, name, day, be_type, usable=False, count=1, effect=0, text=""):
    return {"ItemType": item_type, "Name": name, "Description": text, "Attr": 1, "Count": count,
            "Day": day, "BeType": be_type, "Usable": usable, "Sex": ANY_SEX,
            "School": ANY_SCHOOL, "Effect": effect}


STAR_ITEMS = [
    # Worn pieces whose clock starts when first put on.
    star(3001, "星のジャージ(7日)", 7, 5001),
    star(3002, "星のジャージ(30日)", 30, 5001),
    star(3003, "星の帽子(7日)", 7, 5002),
    star(3004, "流星の竹刀(7日)", 7, 5003),
    star(3005, "流星のバット(7日)", 7, 5004),
    # Name-tag backgrounds: used up, they set the tag background given in BeType.
    *[star(4200 + tag, f"名札の背景{tag}", 0, tag, True, effect=tag, text="名札の背景を変える")
      for tag in range(1, 8)],
    # A stackable piece without a clock that is not a tag.
    star(4301, "打ち上げ花火", 0, 0, True, effect=20, text="空に花火を上げる"),
]

STONE_LAYOUT = ["ItemType", "Name", "Description", "Grade", "Level"] + [None] * 8 + \
    ["Hp", None, "Atk", "Def"] + [None] * 9 + ["ExpandGauge", None, None, None, "WeaponType",
                                               "EquipPos"]
STONES = [
    {"ItemType": 39001, "Name": "赤の源石", "Description": "攻撃力+5", "Grade": 1, "Level": 1,
     "Atk": 5, "EquipPos": WEAPON},
    {"ItemType": 39002, "Name": "青の源石", "Description": "防御力+5", "Grade": 1, "Level": 1,
     "Def": 5, "EquipPos": TOP | BOTTOM},
    {"ItemType": 39003, "Name": "緑の源石", "Description": "体力+50", "Grade": 2, "Level": 1,
     "Hp": 50, "ExpandGauge": 10, "EquipPos": HEAD | SHOES},
]

# ---------------------------------------------------------------------------------------------
# Attacks and skills
# ---------------------------------------------------------------------------------------------

ATK_WEAPON_LAYOUT = ["ItemType", "Name", None, None, None, "AtkRatio"]
# A plain attack's row is the weapon's Attack column x 100 + 1 + the attack number (the steps of
# the client's combo, 0 to 2). The ratio is in ten-thousandths of the attack power: a new
# character (attack 650) deals about 12 with the practice weapons, so a stray cat takes three
# blows; the later steps of a combo strike harder.
COMBO_STEPS = ["", "(二段目)", "(三段目)"]


def plain_attacks(items):
    rows, seen = [], set()
    for item in items:
        attack = item.get("Attack", 0)
        if item["EquipPos"] != WEAPON or not attack or attack in seen:
            continue
        seen.add(attack)
        for step, suffix in enumerate(COMBO_STEPS):
            name = "練習用の武器" if attack == PRACTICE_ATTACK else item["Name"]
            rows.append({"ItemType": attack * 100 + 1 + step, "Name": name + suffix,
                         "AtkRatio": 150 + 5 * attack + 15 * step})
    return rows


ATK_WEAPONS = plain_attacks(BE_ITEMS) + plain_attacks(STAR_BE_ITEMS)

SKILL_LAYOUT = ["ItemType", None, "Name", "Description", "RequiredSkill", "WeaponType"]
SKILL2_LAYOUT = ["ItemType", "BaseID", "Name", None, "RequiredGrade", "Level", "NextID",
                 "RequiredDex", None, None, None, None, "SkillType", "Power", "Time", "Atk",
                 "Def", "Hit", "Eva", "Cri", "Hp", "AtkSpd", "MovSpd", "CoolTime", "BasicRegain",
                 "RequireID", "WeaponType"]
ACTIVE, SPECIAL, PASSIVE = 0, 1, 2

# (base, name, text, weapon kind, skill type, attack ratio, levels); each level is
# (required grade, required dex, power, cool time ms, status bonuses).
SKILLS = [
    (61011, "面打ち", "鋭い一撃を打ち込む", SHINAI, ACTIVE, 150,
     [(1, 1, 10, 3000, {}), (2, 5, 22, 2800, {})]),
    (61021, "フルスイング", "力いっぱい振り抜く", BAT, ACTIVE, 170,
     [(1, 1, 12, 3500, {}), (2, 5, 26, 3300, {})]),
    (61031, "スマッシュ", "打ち下ろしの強打", RACKET, ACTIVE, 140,
     [(1, 1, 9, 2500, {}), (2, 5, 20, 2300, {})]),
    (61041, "応急手当", "仲間の体力を回復する", DICTIONARY, ACTIVE, 0,
     [(1, 1, 120, 6000, {}), (2, 6, 300, 5500, {})]),
    (61051, "辞書投げ", "分厚い辞書を投げつける", DICTIONARY, ACTIVE, 130,
     [(1, 1, 8, 3000, {}), (2, 5, 18, 2800, {})]),
    (62001, "基礎体力", "体力と攻撃力が上がる", SHINAI, PASSIVE, 0,
     [(1, 3, 0, 0, {"Hp": 30, "Atk": 1}), (3, 10, 0, 0, {"Hp": 80, "Atk": 2, "Def": 1})]),
    (63001, "応援団長", "学園祭の特別な技", BAT, SPECIAL, 0,
     [(3, 1, 0, 0, {"Hit": 2}), (4, 10, 0, 0, {"Hit": 4})]),
]

SKILL_ROWS, SKILL2_ROWS = [], []
for base, name, text, weapon, skill_type, ratio, levels in SKILLS:
    SKILL_ROWS.append({"ItemType": base, "Name": name, "Description": text, "RequiredSkill": 0,
                       "WeaponType": weapon})
    for index, (grade, dex, power, cool, bonus) in enumerate(levels):
        item_type = base + index
        last = index == len(levels) - 1
        row = {"ItemType": item_type, "BaseID": base, "Name": f"{name}Lv{index + 1}",
               "RequiredGrade": grade, "Level": index + 1, "NextID": 0 if last else item_type + 1,
               "RequiredDex": dex, "SkillType": skill_type, "Power": power, "Time": 0,
               "CoolTime": cool, "RequireID": 0, "WeaponType": weapon}
        for column in ["Atk", "Def", "Hit", "Eva", "Cri", "Hp", "AtkSpd", "MovSpd", "BasicRegain"]:
            row[column] = bonus.get(column, 0)
        SKILL2_ROWS.append(row)
        if ratio:
            ATK_WEAPONS.append({"ItemType": item_type, "Name": row["Name"],
                                "AtkRatio": ratio + 20 * index})

# ---------------------------------------------------------------------------------------------
# Monsters
# ---------------------------------------------------------------------------------------------

BASIC_LAYOUT = ["BasicType", None, "Name", None, None, "MotionType1", "MotionType2",
                "MotionType3"]
BASIC_MONSTERS = [
    (1, "のらネコ"), (2, "カラス"), (3, "いたずら狸"), (4, "おばけ提灯"), (5, "動く人体模型"),
    (6, "ほこりの精"), (7, "影法師"), (8, "古い机"), (9, "暴れボール"), (10, "書類の山"),
]

HUNT_LAYOUT = ["HuntFieldID", "MonsterType", "MaxHP", "Level", "BasicType", "Name", None, None,
               "Motion", "DropItemType", "DropCount", "DropRate", "Exp"]
# Hunt field 1 is the hill behind the town, 2 the old school building.
HUNT_MONSTERS = [
    (1, 1101, 30, 1, 1, 10001, 1, 300, 4),
    (1, 1102, 60, 3, 2, 10005, 2, 200, 7),
    (1, 1103, 110, 5, 3, 10002, 1, 150, 12),
    (1, 1104, 400, 8, 3, 39001, 1, 50, 40),
    (2, 1201, 180, 8, 6, 10002, 1, 250, 15),
    (2, 1202, 320, 12, 5, 10003, 1, 150, 25),
    (2, 1203, 420, 15, 4, 39002, 1, 30, 35),
]

EP_MONSTER_LAYOUT = ["MonsterType", "BasicType", "Name", None, "Level"]
# The monster types the episodes spawn.
EPISODE_MONSTERS = [
    (141, 7, "文房具どろぼう", 6),
    (142, 5, "夜歩く人体模型", 12),
    (143, 6, "廊下のほこり", 10),
    (247, 9, "暴れボール", 18),
    (279, 10, "崩れた書類の山", 22),
]

# ---------------------------------------------------------------------------------------------
# Episodes, fields, sound
# ---------------------------------------------------------------------------------------------

EPISODE_LAYOUT = ["ID", "Name", "Description"] + [None] * 10 + \
    ["Kind", "RequiredLevel", None, "MinUserCount", "MaxUserCount", "MinTeamCount", "MaxTeamCount"]
CO_OP, FIGHT = 1, 2
EPISODES = [
    (41, "図書館のおばけ退治", "盗まれた文房具を取り返せ", CO_OP, 3, 1, 4, 1, 1),
    (44, "生徒会の頼みごと", "校舎の二階にはびこる怪物を退治", CO_OP, 8, 1, 4, 1, 1),
    (61, "体育館の大掃除", "体育館で暴れるボールを片付けろ", CO_OP, 12, 1, 4, 1, 1),
    (69, "校庭の紅白戦", "二組に分かれて三分間の勝負", FIGHT, 5, 2, 8, 2, 2),
    (80, "職員室の片付け", "箱を片付けて怪物を追い出せ", CO_OP, 18, 1, 4, 1, 1),
]

FIELD_LAYOUT = ["ID", "Code", "Name", "IsHuntField", "HuntFieldID", "BGM"]

BGM_LIST = [
    (1, "霧山町の朝"), (2, "裏山の風"), (3, "旧校舎のきしみ"), (4, "待合室"), (5, "体育館の熱気"),
    (6, "放課後"), (7, "夕焼けの帰り道"), (8, "夜の校舎"), (17, "静かな図書館"),
    (18, "紅白戦"), (34, "校舎の昼下がり"), (40, "エピソードクリア"),
]
SOUND_LIST = [
    (1, "チャイム"), (2, "足音"), (3, "扉の開く音"), (17, "ページをめくる音"), (1510, "号令"),
    (5016, "箱が片付く音"), (5025, "得点の笛"), (5030, "歓声"),
]

# What the episodes' NPCs say (npc<n>.dialog<d>, with the one answer offered under
# npc<n>.dialog<d>.answer), their objective and notice lines. Written to db/EpisodeText.txt,
# which an operator may edit; the server reads it at start-up.
EPISODE_TEXT_LAYOUT = ["EpisodeID", "Key", "Text"]
EPISODE_TEXTS = [
    (41, "npc110.dialog1", "た、大変！ 図書館におばけが出て、みんなの文房具を持っていっちゃったの。"
                           "お願い、手を貸して！"),
    (41, "npc110.dialog1.answer", "任せてください"),
    (41, "npc110.dialog2", "見て、あのおばけたち…… 盗んだ鉛筆や消しゴムを抱えてる！ "
                           "八分以内に全部取り返して！"),
    (41, "npc110.dialog2.answer", "取り返してきます"),
    (41, "objective", "おばけを捕まえて盗まれた文房具を取り返せ（200体）"),
    (41, "cleared", "盗まれた文房具をすべて取り返した！"),
    (44, "npc102.dialog10", "ちょうどいいところに来た。生徒会の書記が職員室の前で困っているそうだ。"
                            "話を聞いてやってくれないか。"),
    (44, "npc102.dialog10.answer", "行ってみます"),
    (44, "npc100.dialog1", "あっ、来てくれたんですね！ 二階の生徒会室のまわりに怪物が住みついて、"
                           "会長が出られなくなっているんです。"),
    (44, "npc100.dialog1.answer", "詳しく聞かせて"),
    (44, "npc100.dialog2", "階段のシャッターを開けておきました。二階で会長に会ってください。"
                           "私は先生を呼んできます！"),
    (44, "npc100.dialog2.answer", "二階へ行きます"),
    (44, "npc101.dialog1", "生徒会の者です。会長はこの奥に……今、呼んできますね。"),
    (44, "npc101.dialog1.answer", "お願いします"),
    (44, "npc101.dialog7", "会長を手伝ってくれてありがとう。がんばってください！"),
    (44, "npc101.dialog7.answer", "はい"),
    (44, "npc168.dialog2", "来てくれてありがとう。生徒会長です。放課後の校舎に怪物があふれて、"
                           "みんな帰れなくなっているの。"),
    (44, "npc168.dialog2.answer", "何があったんですか"),
    (44, "npc168.dialog3", "廊下のほこりも人体模型も、日が暮れると動き出すの。"
                           "このままでは明日の授業ができないわ。"),
    (44, "npc168.dialog3.answer", "任せてください"),
    (44, "npc168.dialog4", "二百体、全部片付けて！ 私たちも後ろで応援しているから！"),
    (44, "npc168.dialog4.answer", "始めます"),
    (44, "npc168.dialog5", "本当にありがとう！ これで校舎に静けさが戻ったわ。生徒会からのお礼を受け取って。"),
    (44, "npc168.dialog5.answer", "どういたしまして"),
    (44, "npc168.dialog6", "怪物はまだ残っているわ。気をつけてね！"),
    (44, "npc168.dialog6.answer", "はい"),
    (44, "objective.officer", "職員室の前にいる生徒会の書記を探せ"),
    (44, "objective.president", "二階で生徒会長に会え"),
    (44, "notice.upstairs", "階段が開いた！ 二階へ上がって生徒会長に会おう"),
    (44, "notice.upstairsHunt", "二階へ上がって怪物を退治しよう"),
    (44, "notice.hunt", "二階の怪物を退治せよ（200体）"),
    (44, "notice.cleared", "二階の怪物をすべて退治した！"),
    (61, "npc196.dialog1", "おう、よく来たな！ 体育館のボールが勝手に跳ね回って手がつけられん。"
                           "片っ端から捕まえてくれ！"),
    (61, "npc196.dialog1.answer", "捕まえます"),
    (61, "npc196.dialog2", "見事だ！ これで体育館もすっかり片付いた。ご苦労さん！"),
    (61, "npc196.dialog2.answer", "お疲れさまでした"),
    (61, "objective", "暴れるボールをすべて捕まえろ（150個）"),
    (69, "objective", "紅白に分かれて相手チームを倒せ（三分間）"),
    (80, "npc244.dialog1", "職員室が箱と書類の山でめちゃくちゃなの。箱を片付けて、"
                           "中に隠れている怪物を追い出してちょうだい。"),
    (80, "npc244.dialog1.answer", "片付けます"),
    (80, "objective", "箱を片付けて職員室の怪物をすべて追い出せ（110体）"),
]

FORTUNES = ["大吉", "中吉", "小吉", "吉", "末吉", "凶", "大凶"]


def status_rows():
    """Base statuses of levels 1..300: every status grows steadily, power fastest."""
    rows = []
    for level in range(1, 301):
        n = level - 1
        rows.append({"Pow": 10 + n // 2 + n // 10, "Speed": 10 + n // 3,
                     "Skill": 10 + n // 3 + n // 25, "Luck": 5 + n // 5})
    return rows


# ---------------------------------------------------------------------------------------------
# Maps
# ---------------------------------------------------------------------------------------------

def rounded(v):
    """Cell of an object position, rounded half away from zero."""
    return int(v + 0.5)


def town_map():
    g = Grid(192, 192)
    g.fill(2, 2, 189, 189)
    start = (124, 165)
    # Blocks of houses and shops between the streets; the avenue north to the academy and the
    # main street with the square in front of the station stay open.
    for bx in range(8, 180, 26):
        for by in range(8, 180, 24):
            x1, y1 = bx + 16, by + 14
            if x1 >= 112 and bx <= 136:
                continue
            if y1 >= 152 and by <= 176:
                continue
            g.fill(bx, by, min(x1, 185), min(y1, 185), False)
    # The academy's buildings on both sides of the avenue's north end, with a gate between them.
    g.fill(90, 6, 117, 30, False)
    g.fill(131, 6, 158, 30, False)
    # A fountain in the square.
    g.fill(122, 150, 126, 153, False)
    g.check_reachable("SF_KIRIYAMA", start, [(124, 20), (20, 165), (180, 165), (124, 184)])
    return g, start


def hill_map():
    import random
    rnd = random.Random(91)
    g = Grid(96, 96)
    g.fill(2, 2, 93, 93)
    entry = (48, 90)
    g.fill(60, 18, 76, 30, False)  # the pond
    keep = [entry] + [(x, y) for x in range(44, 53) for y in range(80, 94)]
    for _ in range(140):
        x, y = rnd.randrange(4, 90), rnd.randrange(4, 90)
        g.block(x, y, x + rnd.randrange(1, 3), y + rnd.randrange(1, 3), keep)
    g.check_reachable("HF_URAYAMA", entry, [(20, 20), (80, 80), (20, 80), (48, 48)])
    return g, entry


def old_building_map():
    g = Grid(64, 64)
    entry = (4, 31)
    g.fill(2, 30, 61, 33)  # corridor
    for i in range(4):
        x0 = 2 + 15 * i
        g.fill(x0, 4, x0 + 12, 27)  # classroom north
        g.fill(x0 + 5, 28, x0 + 7, 29)  # its door
        g.fill(x0, 36, x0 + 12, 59)  # classroom south
        g.fill(x0 + 5, 34, x0 + 7, 35)
        for y in range(8, 26, 4):  # rows of old desks
            g.block(x0 + 2, y, x0 + 4, y)
            g.block(x0 + 8, y, x0 + 10, y)
    g.check_reachable("HF_KYUKOSHA", entry, [(8, 5), (55, 58), (60, 31)])
    return g, entry


def wait_room_map():
    g = Grid(40, 40)
    g.fill(2, 2, 37, 37)
    room_spot = (19, 21)  # where a character stands while in a wait room
    for x, y in [(8, 8), (30, 8), (8, 30), (30, 30)]:
        g.block(x, y, x + 1, y + 1, [room_spot])
    g.check_reachable("LW_MACHIAI", room_spot, [(3, 3), (36, 36)])
    return g, room_spot


def library_map():
    g = Grid(84, 60)
    start = (55, 27)
    spawns = [(19, 36), (19, 42), (21, 32), (22, 45), (23, 40), (27, 32), (27, 39), (31, 43),
              (32, 30), (36, 34), (36, 40), (36, 45), (40, 30), (41, 41), (43, 34), (44, 46),
              (47, 43), (51, 29), (51, 32), (51, 42), (51, 46), (53, 34), (54, 46), (55, 30),
              (56, 34), (57, 46), (58, 29), (58, 32), (59, 41), (65, 34), (68, 37), (68, 46),
              (69, 30), (70, 51), (72, 45), (73, 39), (74, 34), (74, 50)]
    g.fill(48, 18, 62, 26)  # entrance hall
    g.fill(16, 27, 77, 54)  # reading room
    keep = spawns + [start]
    for y in range(31, 53, 4):  # bookshelves wherever they leave the ghosts' spots free
        for x in range(18, 76, 7):
            g.block(x, y, x + 3, y, keep)
    g.check_reachable("EP_TOSHOKAN", start, spawns)
    return g, start


def school_first_floor_map():
    g = Grid(72, 60)
    start = (54, 34)
    npc = (34, 48)
    stairs = (61, 47)
    g.fill(4, 30, 67, 38)  # corridor
    for i in range(4):  # classrooms
        x0 = 6 + 15 * i
        g.fill(x0, 8, x0 + 11, 26)
        g.fill(x0 + 4, 27, x0 + 6, 29)
    g.fill(24, 41, 48, 56)  # the staff office where the council officer waits
    g.fill(35, 39, 38, 40)
    g.fill(52, 41, 66, 52)  # stairs up
    g.fill(56, 39, 59, 40)
    g.check_reachable("EP_KOSHA1F", start, [npc, stairs, (10, 10)])
    return g, start


def school_second_floor_map():
    g = Grid(84, 60)
    arrival = (52, 48)
    npcs = [(72, 29), (73, 31)]
    spawns = [(64, 34), (62, 47), (68, 46), (72, 47), (73, 41), (51, 38), (47, 30), (57, 26),
              (61, 31), (66, 40), (69, 38), (58, 40), (58, 28), (51, 29), (51, 47), (55, 51),
              (53, 46)]
    g.fill(44, 22, 78, 54)  # the council hall
    g.fill(4, 36, 44, 40)  # west corridor
    keep = spawns + npcs + [arrival]
    for x in range(46, 78, 6):  # pillars
        for y in range(24, 54, 6):
            g.block(x, y, x + 1, y + 1, keep)
    g.check_reachable("EP_KOSHA2F", arrival, spawns + npcs + [(6, 38)])
    return g, arrival


def gym_map():
    g = Grid(80, 64)
    start = (21, 52)
    g.fill(18, 34, 24, 57)  # west passage
    g.fill(18, 28, 47, 35)  # north passage
    g.fill(48, 18, 77, 52)  # the hall
    spawns = [(20, 46), (20, 40), (20, 36), (31, 32), (38, 31), (45, 33), (53, 30), (59, 30),
              (59, 35), (54, 36), (74, 46)]
    keep = spawns + [start]
    g.block(56, 18, 70, 20, keep)  # the stage
    for x, y in [(52, 44), (72, 24), (64, 44)]:  # ball baskets
        g.block(x, y, x + 1, y + 1, keep)
    g.check_reachable("EP_TAIIKUKAN", start, spawns + [(70, 50)])
    return g, start


def schoolyard_map():
    g = Grid(100, 100)
    g.fill(4, 4, 95, 95)
    starts = [(49, 42), (49, 56)]
    g.block(45, 8, 53, 9, starts)  # goals
    g.block(45, 90, 53, 91, starts)
    for x in range(6, 94, 12):  # trees along the fence
        g.block(x, 5, x + 1, 5)
        g.block(x, 94, x + 1, 94)
    g.check_reachable("EP_KOUTEI", starts[0], starts + [(6, 6), (93, 93)])
    return g, starts[0]


def staff_room_map():
    g = Grid(64, 72)
    start = (21, 62)
    spawns = [(20, 46), (20, 52), (22, 46), (22, 53), (22, 31), (24, 33), (19, 40), (22, 40),
              (36, 31), (34, 32), (38, 33), (38, 38), (46, 38), (48, 40), (46, 44), (47, 47),
              (40, 46), (34, 40), (35, 43), (26, 37), (26, 47), (27, 43), (30, 38), (30, 44),
              (30, 48)]
    objects = [(19.0, 57.0), (23.0, 57.0), (20.0, 57.0), (21.0, 57.0), (22.0, 57.0),
               (19.0, 56.0), (19.5, 43.5), (19.8, 43.9), (22.0, 44.0), (23.9, 43.7),
               (20.9, 44.0), (27.0, 28.8), (27.0, 29.9), (27.0, 30.95), (27.0, 32.0),
               (27.0, 34.2), (27.0, 33.1), (35.0, 34.0), (37.0, 34.0), (36.0, 34.0),
               (45.0, 48.1), (45.0, 47.3), (23.0, 56.0), (32.0, 40.0), (31.0, 39.0),
               (31.0, 41.0), (33.0, 40.0), (34.0, 39.0), (34.0, 41.0)]
    object_cells = [(rounded(x), rounded(y)) for x, y in objects]
    # Where pushed boxes go, and the way box 257 travels to its mark.
    marks = [(20, 56), (21, 56), (22, 56), (36, 35), (36, 36), (36, 37)]
    # Where a player stands to push each box towards its mark.
    pushers = [(20, 58), (21, 58), (22, 58), (36, 33)]
    g.fill(16, 26, 52, 66)
    keep = spawns + object_cells + marks + pushers + [start]
    for y in range(28, 66, 5):  # teachers' desks
        for x in range(17, 52, 6):
            g.block(x, y, x + 2, y + 1, keep)
    g.check_reachable("EP_SHOKUINSHITSU", start, spawns + object_cells + marks + pushers)
    return g, start


# (ID, code, name, hunt field ID or 0, BGM, map builder)
FIELDS = [
    (90, "SF_KIRIYAMA", "霧山町", 0, 1, town_map),
    (91, "HF_URAYAMA", "裏山の森", 1, 2, hill_map),
    (92, "HF_KYUKOSHA", "旧校舎", 2, 3, old_building_map),
    (335, "LW_MACHIAI", "待合室", 0, 4, wait_room_map),
    (106, "EP_TOSHOKAN", "霧山学園 図書館", 0, 17, library_map),
    (109, "EP_KOSHA1F", "霧山学園 校舎一階", 0, 34, school_first_floor_map),
    (110, "EP_KOSHA2F", "霧山学園 校舎二階", 0, 34, school_second_floor_map),
    (163, "EP_TAIIKUKAN", "霧山学園 体育館", 0, 5, gym_map),
    (173, "EP_KOUTEI", "霧山学園 校庭", 0, 18, schoolyard_map),
    (188, "EP_SHOKUINSHITSU", "霧山学園 職員室", 0, 34, staff_room_map),
]


def write_world(out):
    db = os.path.join(out, "db")
    write_table(os.path.join(db, "StatusTable.txt"), ["Pow", "Speed", "Skill", "Luck"],
                status_rows(), "基本ステータス: 1行目がレベル1, 300行目がレベル300")
    write_table(os.path.join(db, "BeItemType.txt"), BE_ITEM_LAYOUT, BE_ITEMS, "装備アイテム")
    write_table(os.path.join(db, "CoItemType.txt"), CO_ITEM_LAYOUT, CO_ITEMS, "消費アイテム")
    write_table(os.path.join(db, "EnItemType.txt"), EN_ITEM_LAYOUT, EN_ITEMS, "強化アイテム")
    write_table(os.path.join(db, "ByulItemBeType.txt"), STAR_BE_LAYOUT, STAR_BE_ITEMS,
                "スターアイテムの装備")
    write_table(os.path.join(db, "ByulItemType.txt"), STAR_LAYOUT, STAR_ITEMS, "スターアイテム")
    write_table(os.path.join(db, "ReinforceStone.txt"), STONE_LAYOUT, STONES, "源石")
    write_table(os.path.join(db, "AtkWeapon.txt"), ATK_WEAPON_LAYOUT, ATK_WEAPONS, "攻撃力の倍率")
    write_table(os.path.join(db, "SkillDesc.txt"), SKILL_LAYOUT, SKILL_ROWS, "スキル")
    write_table(os.path.join(db, "SkillDesc2.txt"), SKILL2_LAYOUT, SKILL2_ROWS, "スキルのレベル")
    write_table(os.path.join(db, "MonsterBasis.txt"), BASIC_LAYOUT,
                [{"BasicType": t, "Name": n, "MotionType1": 100 + t, "MotionType2": 200 + t,
                  "MotionType3": 300 + t} for t, n in BASIC_MONSTERS], "基本モンスター")
    names = dict(BASIC_MONSTERS)
    write_table(os.path.join(db, "HuntMon.txt"), HUNT_LAYOUT,
                [{"HuntFieldID": f, "MonsterType": t, "MaxHP": hp, "Level": lv,
                  "BasicType": b, "Name": names[b], "Motion": 100 + b, "DropItemType": drop,
                  "DropCount": count, "DropRate": rate, "Exp": exp}
                 for f, t, hp, lv, b, drop, count, rate, exp in HUNT_MONSTERS],
                "狩場のモンスター: 狩場1は裏山の森, 狩場2は旧校舎")
    write_table(os.path.join(db, "EpisodeMonster.txt"), EP_MONSTER_LAYOUT,
                [{"MonsterType": t, "BasicType": b, "Name": n, "Level": lv}
                 for t, b, n, lv in EPISODE_MONSTERS], "エピソードのモンスター")
    write_table(os.path.join(db, "EpisodeDetail.txt"), EPISODE_LAYOUT,
                [{"ID": i, "Name": n, "Description": d, "Kind": k, "RequiredLevel": lv,
                  "MinUserCount": u0, "MaxUserCount": u1, "MinTeamCount": t0,
                  "MaxTeamCount": t1} for i, n, d, k, lv, u0, u1, t0, t1 in EPISODES],
                "エピソード: Kind 2 は対戦")
    write_table(os.path.join(db, "Field.txt"), FIELD_LAYOUT,
                [{"ID": i, "Code": c, "Name": n, "IsHuntField": h != 0, "HuntFieldID": h,
                  "BGM": bgm} for i, c, n, h, bgm, _ in FIELDS], "フィールド")
    write_table(os.path.join(db, "MatchingBGM.txt"), ["No", "Name"],
                [{"No": n, "Name": s} for n, s in BGM_LIST], "BGM")
    write_table(os.path.join(db, "MatchingSound.txt"), ["No", "Name"],
                [{"No": n, "Name": s} for n, s in SOUND_LIST], "効果音")
    for _, key, text in EPISODE_TEXTS:
        if "," in text or '"' in text:
            raise ValueError(f"EpisodeText.txt: {key} must not hold a comma or a quote")
    write_table(os.path.join(db, "EpisodeText.txt"), EPISODE_TEXT_LAYOUT,
                [{"EpisodeID": e, "Key": k, "Text": t} for e, k, t in EPISODE_TEXTS],
                "エピソードの台詞: 書き換えたらサーバーを再起動する")
    write_text(os.path.join(db, "kuji.txt"), FORTUNES)

    for field_id, code, name, _, _, build in FIELDS:
        grid, start = build()
        grid.write(os.path.join(out, "maps", code + ".txt"),
                   [f"field {field_id}: {code}, {grid.width} x {grid.height}, entry {start}",
                    "written by tools/world/make_sample_world.py"])


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_world(sys.argv[1] if len(sys.argv) > 1 else
                os.path.join(here, "..", "..", "data", "sample"))
