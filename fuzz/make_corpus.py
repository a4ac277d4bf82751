#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz harnesses into fuzz/corpus/NAME/ (kept in the tree; run
again after the sample world or a harness's input layout changes)."""
import os
import re
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
sample = os.path.join(here, "..", "data", "sample")
corpus = os.path.join(here, "corpus")


def put(harness, name, data):
    folder = os.path.join(corpus, harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def frame(msg_id, body=b""):
    return struct.pack("<iH", len(body), msg_id) + body


# Frame reader: a plan of reads, then frames.
put("frame_fuzzer", "version", bytes([3, 4, 10, 9]) + frame(20001, struct.pack("<i", 2006091301)))
put("frame_fuzzer", "two", bytes([2, 10, 4]) + frame(20005, b"\x04\x00h\x00i\x00") + frame(20006))
put("frame_fuzzer", "seek", bytes([4, 15, 0xF4, 4, 11]) + frame(30001, bytes(range(16))))

# Sessions: service, start, character, then [choice][length][body] steps.
for service in range(5):
    for start in range(3):
        steps = b""
        for choice in (0, 1, 2, 7, 13):
            steps += bytes([choice, 8]) + bytes(8)
        steps += bytes([250]) + bytes([255, 0x21, 0x4E, 4]) + struct.pack("<i", 2006091301)
        put("session_fuzzer", f"s{service}_{start}", bytes([service, start, 0]) + steps)

# The places a start puts the character in (start bytes 3 to 9), each with the requests of that
# place as raw IDs, by name from the message table: on the school service (the attraction
# service's in the episode), then on the community service beside it.
table = open(os.path.join(here, "..", "src", "protocol", "message_table.h"), encoding="utf-8").read()
ids = {m.group(2): int(m.group(1)) for m in re.finditer(r"X\((\d+), (\w+), mdClientToServer", table)}
places = {
    3: ("hunt", ["TMsgGameAttackReq", "TMsgGameSkillActiveReq", "TMsgGameMoveExReq"]),
    4: ("lobby", ["TMsgLobbySelectPageReq", "TMsgLobbyReserveMakeRoomReq", "TMsgLobbyMakeRoomReq",
                  "TMsgLobbyQuickJoinRoomReq", "TMsgLobbyLeaveReq"]),
    5: ("room", ["TMsgWaitRoomEditReq", "TMsgWaitRoomSelectTeamReq", "TMsgWaitRoomReadyReq", "TMsgWaitRoomStartReq",
                 "TMsgWaitRoomLeaveReq"]),
    6: ("episode", ["TMsgGameAttackReq", "TMsgGameNpcTalkReq", "TMsgGameWarpReq", "TMsgGameWarpDoneReq",
                    "TMsgLeaveAtsReq"]),
    7: ("trade", ["TMsgGameTradeBasketReq", "TMsgGameTradeOkReq", "TMsgGameTradeCompleteReq",
                  "TMsgGameTradeCancelReq"]),
    8: ("shop", ["TMsgGameNpcBuyReq", "TMsgGameNpcSellPriceReq", "TMsgGameNpcSellReq", "TMsgGameNpcTalkEndReq"]),
    9: ("dialog", ["TMsgGameNpcDialogSelectReq", "TMsgGameNpcTalkEndReq", "TMsgGameNpcTalkReq"]),
}
for start, (name, requests) in places.items():
    for variant, body in (("zero", bytes(8)), ("one", struct.pack("<ii", 1, 1))):
        steps = b""
        for request in requests:
            steps += bytes([255]) + struct.pack("<HB", ids[request], len(body)) + body + bytes([250])
        service = 2 if start == 6 else 1
        put("session_fuzzer", f"p{start}_{name}_{variant}", bytes([service, start, 1]) + steps)
    # The community service's first requests while the character is there.
    steps = b"".join(bytes([choice, 8]) + bytes(8) for choice in (0, 1, 2, 3))
    put("session_fuzzer", f"p{start}_{name}_comm", bytes([3, start, 2]) + steps)

# Loading sequence: the file index (sorted db/ then score/ files of a prepared root), then the file.
files = sorted([os.path.join("db", f) for f in os.listdir(os.path.join(sample, "db"))] + ["db/map.db"]) + \
    sorted(os.path.join("score", f) for f in os.listdir(os.path.join(sample, "score"))
           if os.path.isfile(os.path.join(sample, "score", f)))
for index, name in enumerate(files):
    path = os.path.join(sample, name)
    if os.path.exists(path):
        with open(path, "rb") as f:
            put("table_fuzzer", os.path.basename(name), bytes([index]) + f.read())

# Map database: an even first byte wraps the body (count, then name, width, height, cells).
body = struct.pack("<i", 2)
for name, w, h in ((b"SF_KIRIYAMA", 3, 2), (b"EP_X", 1, 1)):
    body += struct.pack("<i", len(name)) + name + struct.pack("<ii", w, h) + bytes(range(w * h))
put("map_db_fuzzer", "two_maps", b"\x00" + body)
put("map_db_fuzzer", "raw_magic", b"\x01KMD\x01" + struct.pack("<i", 10) + b"\x78\x9c")

# XML readers: 0 account document, 1 product list, 2 special-phone file.
account = ("<Account><AccountID>kai</AccountID><Password>pw</Password><HasChara>true</HasChara>"
           "<Name>kai</Name><TelNumber>20005</TelNumber><Sex>1</Sex><School>2</School><Face>1</Face>"
           "<Hair>1</Hair><Skin>1</Skin><BirthMonth>1</BirthMonth><BirthDay>2</BirthDay>"
           "<BloodType>3</BloodType><Items><Item ID=\"5\" Type=\"1001\" Count=\"1\"/></Items></Account>")
put("xml_fuzzer", "account", b"\x00" + account.encode())
for index, name in ((1, "ProductList.xml"), (2, "SpecialPhone.xml")):
    with open(os.path.join(sample, "score", name), "rb") as f:
        put("xml_fuzzer", name, bytes([index]) + f.read())
# Score files and scripts: 0 a town score file, 2 a hunt field's score file, 1 a library and NPCs.
for mode, folder in ((0, "SF_KIRIYAMA"), (2, "HF_URAYAMA"), (1, "lib")):
    for name in sorted(os.listdir(os.path.join(sample, "score", folder))):
        with open(os.path.join(sample, "score", folder, name), "rb") as f:
            put("score_fuzzer", f"{mode}_{folder}_{name}", bytes([mode]) + f.read())
with open(os.path.join(sample, "score", "SF_KIRIYAMA", "people.xml"), "rb") as f:
    put("score_fuzzer", "1_people.xml", b"\x01" + f.read())
put("score_fuzzer", "1_loops", b"\x01" + (
    "<l><function name='f'><inc varname='n'/><call name='fuzz.f'/></function>"
    "<npc id='1' shell='1' x='1' y='1' dir='0' init='a'><script name='a'><set varname='n' value='0'/>"
    "<call name='fuzz.f'/><jump label='b'/></script><script name='b'><inc varname='n'/><jump label='a'/></script>"
    "</npc></l>").encode())
# Settings: the file as the server writes it, with a few keys changed.
put("settings_fuzzer", "morvane.ini", "\r\n".join([
    "[Server]", "WorldName=モルヴァン", "LoginPort=10000", "SaveInterval=-1", "NoSave=1", "MakeAccount=0",
    "KujiTemplate=[[NAME]]:[[RESULT]]", "GeneratorRespawnTime=-5", "FieldSpawnLimit=0", ""]).encode("cp932"))
sys.exit(0)
