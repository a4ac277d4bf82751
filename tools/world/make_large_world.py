#!/usr/bin/env python3
"""Writes a large world for measuring start-up: the sample world plus 200 world fields with maps
of 256 x 256 cells and 100000 more table rows, laid out as a server root (db/ with map.db,
score/ with a folder of NPCs, gates and a generator per generated field, save/). Not committed:
generate it into a temporary folder.

Usage: tools/world/make_large_world.py BIN_DIR ROOT_DIR
  BIN_DIR   the build's bin folder (for mapdb_build)"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sample_world as sample  # noqa: E402
from world_files import write_table  # noqa: E402

FIELD_COUNT = 200
MAP_SIDE = 256
# Extra rows per table; 100000 in all.
EXTRA_ROWS = {"BeItemType": 40000, "CoItemType": 20000, "HuntMon": 20000, "SkillDesc2": 10000,
              "MonsterBasis": 5000, "EpisodeDetail": 5000}


def write_map(path, index):
    """A walkable square with a border and a grid of 3 x 3 blocks, shifted per map."""
    shift = index % 7
    border = "#" * MAP_SIDE
    open_row = "#" + "." * (MAP_SIDE - 2) + "#"
    block_row = "#" + "".join("#" if (x + shift) % 12 < 3 else "." for x in range(1, MAP_SIDE - 1)) + "#"
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(f"; generated field map {index}\n")
        for y in range(MAP_SIDE):
            if y == 0 or y == MAP_SIDE - 1:
                f.write(border + "\n")
            elif (y + shift) % 12 < 3:
                f.write(block_row + "\n")
            else:
                f.write(open_row + "\n")


def write_score(folder, n):
    """A score folder per generated field: two warp gates, a locker and 20 NPCs with a dialog
    graph, a shop and a script each, and a generator (read by the monster code)."""
    os.makedirs(folder)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<score>",
             f'  <warpgate id="1" x="10" y="10" shell="1" idCli="1" dir="0" idDestField="90" xDest="124" yDest="165"/>',
             f'  <warpgate id="2" x="240" y="240" shell="1" idCli="2" dir="0" idDestField="{1000 + (n + 1) % FIELD_COUNT}" xDest="12" yDest="12"/>',
             '  <locker subid="1" idCli="3" shell="4" x="20" y="20" dir="0"/>']
    for i in range(20):
        lines += [f'  <npc id="{i + 1}" shell="{1000 + i}" x="{30 + i}" y="30" dir="2" init="hello">',
                  '    <dialog name="hello" cutin="0" text="生成NPCです。こんにちは。">',
                  '      <selection next="shop" text="買う"/>',
                  '      <selection next="count" text="数える" op="set" varname="gen" value="1"/>',
                  '    </dialog>',
                  '    <buy name="shop"><coitem type="10001" price="20"/><coitem type="10002" price="60"/></buy>',
                  '    <script name="count"><inc varname="gen"/><ifge varname="gen" value="3">'
                  '<addcoitem type="10001" amount="1"/></ifge><else><sysmsg text="${gen}"/></else></script>',
                  '  </npc>']
    lines += ['  <generator><point x="128" y="128"/>'
              f'<monster type="{10000 + n}" count="5"><drop><coitem type="10001" rate="100"/></drop></monster>'
              '</generator>', "</score>"]
    with open(os.path.join(folder, "field.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main(bin_dir, root):
    if os.path.exists(root):
        shutil.rmtree(root)
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "sample")
    work = os.path.join(root, "_sources")
    sample.write_world(work)
    shutil.copytree(os.path.join(work, "db"), os.path.join(root, "db"))
    shutil.copytree(os.path.join(source, "score"), os.path.join(root, "score"))
    os.makedirs(os.path.join(root, "save"))
    db = os.path.join(root, "db")

    fields = [{"ID": i, "Code": c, "Name": n, "IsHuntField": h != 0, "HuntFieldID": h, "BGM": b}
              for i, c, n, h, b, _ in sample.FIELDS]
    maps = os.path.join(work, "maps")
    for n in range(FIELD_COUNT):
        code = f"HF_GEN{n:03d}"
        fields.append({"ID": 1000 + n, "Code": code, "Name": f"生成フィールド{n}", "IsHuntField": True,
                       "HuntFieldID": 100 + n, "BGM": 2})
        write_map(os.path.join(maps, code + ".txt"), n)
    write_table(os.path.join(db, "Field.txt"), sample.FIELD_LAYOUT, fields)
    for n in range(FIELD_COUNT):
        write_score(os.path.join(root, "score", f"HF_GEN{n:03d}"), n)

    be = list(sample.BE_ITEMS) + [sample.be(300000 + n, f"生成装備{n}", 1 << (n % 9), n % 50, n % 7,
                                            price=n % 5000) for n in range(EXTRA_ROWS["BeItemType"])]
    write_table(os.path.join(db, "BeItemType.txt"), sample.BE_ITEM_LAYOUT, be)
    co = list(sample.CO_ITEMS) + [sample.co(400000 + n, f"生成消費{n}", 1, n % 3000)
                                  for n in range(EXTRA_ROWS["CoItemType"])]
    write_table(os.path.join(db, "CoItemType.txt"), sample.CO_ITEM_LAYOUT, co)
    basics = [{"BasicType": t, "Name": n, "MotionType1": 1, "MotionType2": 2, "MotionType3": 3}
              for t, n in sample.BASIC_MONSTERS]
    basics += [{"BasicType": 1000 + n, "Name": f"生成基本{n}", "MotionType1": 1, "MotionType2": 2,
                "MotionType3": 3} for n in range(EXTRA_ROWS["MonsterBasis"])]
    write_table(os.path.join(db, "MonsterBasis.txt"), sample.BASIC_LAYOUT, basics)
    names = dict(sample.BASIC_MONSTERS)
    hunt = [{"HuntFieldID": f, "MonsterType": t, "MaxHP": hp, "Level": lv, "BasicType": b,
             "Name": names[b], "Motion": 100 + b, "DropItemType": drop, "DropCount": count,
             "DropRate": rate, "Exp": exp}
            for f, t, hp, lv, b, drop, count, rate, exp in sample.HUNT_MONSTERS]
    hunt += [{"HuntFieldID": 100 + n % FIELD_COUNT, "MonsterType": 10000 + n, "MaxHP": 100,
             "Level": 1 + n % 100, "BasicType": 1000 + n % EXTRA_ROWS["MonsterBasis"], "Name": "",
             "Motion": 1, "DropItemType": 10001, "DropCount": 1, "DropRate": 100, "Exp": 10}
            for n in range(EXTRA_ROWS["HuntMon"])]
    write_table(os.path.join(db, "HuntMon.txt"), sample.HUNT_LAYOUT, hunt)
    skills = list(sample.SKILL2_ROWS) + [
        {"ItemType": 700000 + n, "BaseID": 700000 + n, "Name": f"生成スキル{n}", "RequiredGrade": 1,
         "Level": 1, "NextID": 0, "RequiredDex": 1, "SkillType": 0, "Power": 10, "WeaponType": 1}
        for n in range(EXTRA_ROWS["SkillDesc2"])]
    write_table(os.path.join(db, "SkillDesc2.txt"), sample.SKILL2_LAYOUT, skills)
    episodes = [{"ID": i, "Name": n, "Description": d, "Kind": k, "RequiredLevel": lv,
                 "MinUserCount": u0, "MaxUserCount": u1, "MinTeamCount": t0, "MaxTeamCount": t1}
                for i, n, d, k, lv, u0, u1, t0, t1 in sample.EPISODES]
    episodes += [{"ID": 5000 + n, "Name": f"生成エピソード{n}", "Description": "", "Kind": 1,
                 "RequiredLevel": 1, "MinUserCount": 1, "MaxUserCount": 4, "MinTeamCount": 1,
                 "MaxTeamCount": 1} for n in range(EXTRA_ROWS["EpisodeDetail"])]
    write_table(os.path.join(db, "EpisodeDetail.txt"), sample.EPISODE_LAYOUT, episodes)

    subprocess.run([os.path.join(bin_dir, "mapdb_build"), os.path.join(db, "map.db"), maps],
                   check=True, stdout=subprocess.DEVNULL)
    shutil.rmtree(work)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
