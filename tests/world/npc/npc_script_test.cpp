// The script language: instructions, their errors, the runners' guards and the library.
#include <gtest/gtest.h>

#include "base/tick.h"
#include "world/npc/npc_test_support.h"

namespace {

using TNpcScriptTest = TNpcFixture;

// One row of the instruction table: the scenario name, the variables set before the run, the body
// placed inside a one-script NPC, the variable texts expected afterwards and the last red chat
// line expected.
struct TScriptCase {
  const char* Name;
  // Values are added as texts, so numeric-looking ones such as "0012" stay texts until an
  // instruction converts them.
  std::vector<std::pair<const char*, const char*>> Before;  // variables set as texts first
  const char* Body;
  // Each pair is checked through Var; an empty list checks nothing, as in the overflow rows that
  // only check the error line.
  std::vector<std::pair<const char*, const char*>> After;   // expected texts ("<none>": absent)
  // Only the last red line is compared, so earlier lines such as sysmsg output go unchecked; an
  // empty string means no red line at all.
  const char* RedLine;                                       // the last red line, or ""
};

// Overflow rows sit on the int64 limits: INT64_MAX + 1, 4611686018427387904 * 2 = 2^63, INT64_MIN
// - 1 and INT64_MIN / -1 all leave the range, and the first shows the variable keeps its old
// value. -7 div 2 truncates to -3 and -7 mod 2 gives -1. 10000000000000005 set as money reads back
// as 9999999999999999. The player and clock reads rely on the fixture's PlayerCount returning 7
// and WorldTime starting at 1.
const TScriptCase kCases[] = {
    {"ifeq on a text fails naming the variable", {{"a", "abc"}}, "<ifeq varname='a' value='1'><set varname='r' value='x'/></ifeq>",
     {{"r", "<none>"}}, "NpcScriptError: 変数の値を整数に変換できません. (a: abc)"},
    {"ifeq on a missing variable", {}, "<ifeq varname='a' value='1'/>", {}, "NpcScriptError: 未定義の変数です. (a)"},
    {"ifge and ifle take equal values", {{"a", "5"}},
     "<ifge varname='a' value='5'><set varname='g' value='1'/></ifge><ifle varname='a' value='5'><set varname='l' value='1'/></ifle>",
     {{"g", "1"}, {"l", "1"}}, ""},
    {"else after a holding ifdef is skipped", {{"a", "1"}},
     "<ifdef varname='a'><set varname='r' value='then'/></ifdef><else><set varname='r' value='else'/></else>",
     {{"r", "then"}}, ""},
    {"else after ifndef that fails runs", {{"a", "1"}},
     "<ifndef varname='a'><set varname='r' value='then'/></ifndef><else><set varname='r' value='else'/></else>",
     {{"r", "else"}}, ""},
    {"a second else is ignored", {},
     "<ifdef varname='a'/><else><set varname='r' value='1'/></else><else><set varname='r' value='2'/></else>",
     {{"r", "1"}}, ""},
    {"else after a non-compare is ignored", {},
     "<set varname='r' value='0'/><else><set varname='r' value='1'/></else>", {{"r", "0"}}, ""},
    {"set of a reference copies the text", {{"a", "0012"}}, "<set varname='b' value='${a}'/><add varname='b' value='1'/>",
     {{"b", "13"}, {"a", "0012"}}, ""},
    {"the literal ${} is a text", {}, "<set varname='b' value='${}'/>", {{"b", "${}"}}, ""},
    {"set of a word then add fails", {}, "<set varname='b' value='word'/><add varname='b' value='1'/>",
     {{"b", "word"}}, "NpcScriptError: 変数の値を整数に変換できません. (b: word)"},
    {"names are case-insensitive", {{"Flag", "1"}}, "<inc varname='flag'/>", {{"FLAG", "2"}}, ""},
    {"rnd of 1 stores 0", {}, "<rnd varname='r' value='1'/>", {{"r", "0"}}, ""},
    {"rnd of 0 or less stores 0", {}, "<rnd varname='r' value='0'/><rnd varname='s' value='-4'/>",
     {{"r", "0"}, {"s", "0"}}, ""},
    {"add beyond 64 bits is an error", {{"a", "9223372036854775807"}}, "<add varname='a' value='1'/>",
     {{"a", "9223372036854775807"}}, "NpcScriptError: 整数の計算結果が範囲外です. (a)"},
    {"mul beyond 64 bits is an error", {{"a", "4611686018427387904"}}, "<mul varname='a' value='2'/>",
     {}, "NpcScriptError: 整数の計算結果が範囲外です. (a)"},
    {"sub below 64 bits is an error", {{"a", "-9223372036854775808"}}, "<dec varname='a'/>",
     {}, "NpcScriptError: 整数の計算結果が範囲外です. (a)"},
    {"div of the lowest value by -1 is an error", {{"a", "-9223372036854775808"}}, "<div varname='a' value='-1'/>",
     {}, "NpcScriptError: 整数の計算結果が範囲外です. (a)"},
    {"div by zero is an error", {{"a", "5"}}, "<div varname='a' value='0'/>", {}, "NpcScriptError: 0で割ることはできません. (a)"},
    {"div and mod truncate, mod takes the sign of the variable", {{"a", "-7"}, {"b", "-7"}},
     "<div varname='a' value='2'/><mod varname='b' value='2'/>", {{"a", "-3"}, {"b", "-1"}}, ""},
    {"instructions before an error keep their effects", {}, "<set varname='a' value='1'/><inc varname='zz'/>",
     {{"a", "1"}}, "NpcScriptError: 未定義の変数です. (zz)"},
    {"switch takes the first matching case", {{"a", "2"}},
     "<switch varname='a'><case value='1'><set varname='r' value='one'/></case><case value='2'><set varname='r' value='two'/></case>"
     "<case value='2'><set varname='r' value='again'/></case></switch>",
     {{"r", "two"}}, ""},
    {"name is read-only", {}, "<setcharinfo type='name' value='x'/>", {}, "NpcScriptError: キャラクター名は読み込み専用です."},
    {"grade outside 1..6", {}, "<setcharinfo type='grade' value='7'/>", {}, "NpcScriptError: 学年は1～6の値以外指定できません. (7)"},
    {"money below 0", {}, "<setcharinfo type='taff' value='-1'/>", {}, "NpcScriptError: Taffはマイナス値を指定できません. (-1)"},
    {"money set past the ceiling stops at it", {},
     "<setcharinfo type='taff' value='10000000000000005'/><getcharinfo type='taff' varname='t'/>",
     {{"t", "9999999999999999"}}, ""},
    {"clock outside 0..3", {}, "<setsysinfo type='clock' value='4'/>", {}, "NpcScriptError: 時刻は0～3以外指定できません. (4)"},
    {"player count is read", {}, "<getsysinfo type='player' varname='p'/><getsysinfo type='clock' varname='c'/>",
     {{"p", "7"}, {"c", "1"}}, ""},
    {"upper-case call names no function", {}, "<call name='Town.Hello'/>", {}, "NpcScriptError: 関数が存在しません. (Town.Hello)"},
    {"call runs the function on the caller's variables", {}, "<call name='town.hello'/><inc varname='hello'/>",
     {{"hello", "2"}}, ""},
    {"deleting an item not held", {}, "<delcoitem type='10001' amount='1'/>", {}, "NpcScriptError: 所持していないアイテムです. (type:10001)"},
    {"a negative amount", {}, "<addcoitem type='10001' amount='-2'/>", {}, "NpcScriptError: 個数は1以上の値を指定して下さい. (-2)"},
    {"an unknown item", {}, "<addbeitem type='999'/>", {}, "NpcScriptError: 存在しないアイテムです. (type:999)"},
    {"a text renders every reference in place", {{"a", "x"}, {"b", "y"}}, "<sysmsg text='[${a}-${b}]'/>", {}, "[x-y]"},
};

// Registers the library once, before the loop; town.hello sets hello to 1, and the call row's inc
// then makes it 2, showing the function wrote the caller's variables.
TEST_F(TNpcScriptTest, InstructionsHaveTheirEffectsAndErrors) {
  AddLibrary("town", "<l><function name='hello'><set varname='hello' value='1'/></function></l>");
  // All rows share one character and only its variables are cleared each time; money and items
  // carry over from one row to the next.
  for (const auto& c : kCases) {
    // Labels every failure in this iteration with the row's name, since all the rows run inside
    // one test.
    SCOPED_TRACE(c.Name);
    Chara.Variables.Clear();
    for (const auto& [name, value] : c.Before) Chara.Variables.Add(name, std::string(value));
    // RunScript clears what was sent before running, so the red lines read below belong to this
    // row only.
    RunScript(c.Body);
    for (const auto& [name, value] : c.After) EXPECT_EQ(Var(name), value) << name;
    std::vector<std::string> red = RedLines();
    // No red lines map to "", which matches rows expecting none.
    EXPECT_EQ(red.empty() ? "" : red.back(), c.RedLine);
  }
}

TEST_F(TNpcScriptTest, ItemInstructionsChangeHoldingsAndReportThem) {
  // A count of 0 raises no error and sends only the action-end notice, and no stack of 10001
  // appears.
  RunScript("<addcoitem type='10001' amount='0'/>");
  EXPECT_TRUE(Sent().Sent.size() == 1 && Sent().Sent[0]->ID() == idTMsgGameNpcActionEndNtf) << "amount 0 sends nothing";
  EXPECT_EQ(Chara.CoItemList.IndexOfItemType(10001), -1);

  // 3 added and 1 removed leaves 2, so ifcoitem with amount 2 holds, and the equipment just added
  // makes ifbeitem hold.
  RunScript("<addcoitem type='10001' amount='3'/><delcoitem type='10001' amount='1'/><addbeitem type='150001'/>"
            "<ifcoitem type='10001' amount='2'><set varname='two' value='1'/></ifcoitem>"
            "<ifbeitem type='150001'><set varname='be' value='1'/></ifbeitem>");
  EXPECT_EQ(Chara.CoItemList[Chara.CoItemList.IndexOfItemType(10001)].Count, 2);
  EXPECT_EQ(Var("two"), "1");
  EXPECT_EQ(Var("be"), "1");
  std::vector<uint16_t> ids = Sent().IDs();
  // One exchange notice for each of addcoitem, delcoitem and addbeitem; the two if instructions
  // send none.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), idTMsgGameNpcItemExchangeNtf), 3);

  // Only 2 are held, so removing 5 fails, and the error names the amount asked for.
  RunScript("<delcoitem type='10001' amount='5'/>");
  EXPECT_EQ(RedLines().back(), "NpcScriptError: 指定した数のアイテムを所持していません. (5)");
}

TEST_F(TNpcScriptTest, MoveActsOnlyWhenStatic) {
  // Field 91 exists only as the target of move and save; the character stays on the fixture's
  // field 90.
  TField& other = AddField(91, 20, 20);
  // In an NPC run, move leaves the character where it is, while save still records field 91.
  RunScript("<move field='91' x='3' y='4'/><save field='91' x='6' y='7'/>");
  EXPECT_EQ(Chara.Field, &Field);
  EXPECT_EQ(Chara.SaveFieldId, 91);

  // onmakechar runs statically (third argument true) on a character not yet placed; its first move
  // applies, and its second names a field that was never added.
  AddLibrary("system", "<l><function name='onmakechar'><move field='91' x='3' y='4'/><move field='5' x='1' y='1'/></function></l>");
  TChara& made = AddChara("newcomer");  // not yet in any field, as at creation
  EXPECT_FALSE(Library.CallFunction("system.onmakechar", made, true, Env)) << "field 5 does not exist";
  // The first move's effect stays although the function failed afterwards.
  EXPECT_EQ(made.Field, &other);
  EXPECT_EQ(made.Point().X, 3);
}

TEST_F(TNpcScriptTest, SelfJumpEndsWithTheGuardLineWithoutGrowingTheStack) {
  // Endless in every shape: a jump to itself, a chain of two actions, a function calling itself.
  AddLibrary("loop", "<l><function name='again'><call name='loop.again'/></function></l>");
  // Three endless shapes: a script jumping to itself, two scripts jumping to each other, and a
  // library function calling itself; each must end with the guard line alone.
  for (const char* body : {"<jump label='main'/>", "<jump label='other'/>", "<call name='loop.again'/>"}) {
    SCOPED_TRACE(body);
    // The other script jumps back to main, so the second body forms a two-script loop.
    auto npc = Npc(std::string("<npc id='1' shell='1' x='1' y='1' dir='0' init='main'><script name='main'>") + body +
                   "</script><script name='other'><jump label='main'/></script></npc>");
    // Clears the previous iteration's output so the comparison sees this run only.
    Sent().Clear();
    RunNpcAction(Chara, npc, "main", Now, Env);
    // Comparing the whole list shows the guard line is the only red line, with no further error
    // after it.
    EXPECT_EQ(RedLines(), std::vector<std::string>{"無限ループの疑いがあるため、処理を中断しました."});
  }
  // The time guard ends a run as well, measured from the request's start.
  Env.MaxInstructions = INT64_MAX;
  // Each clock read advances Now by 10, so time passes while the script loops, with no instruction
  // limit left to stop it.
  Env.Clock = [this] { return Now += 10; };
  // n starts as an integer, so inc succeeds on every pass and only the guard can end the loop.
  Chara.Variables.Add("n", int64_t(0));
  RunScript("<inc varname='n'/><jump label='main'/>");
  EXPECT_EQ(RedLines(), std::vector<std::string>{"無限ループの疑いがあるため、処理を中断しました."});
}

TEST_F(TNpcScriptTest, LibraryRefusesTopLevelJumpAndRunsQuietlyWhenStatic) {
  pugi::xml_document document;
  document.load_string("<l><function name='a'><set varname='x' value='1'/></function>"
                       "<function name='b'><ifdef varname='x'><jump label='q'/></ifdef></function>"
                       "<function name='c'><jump label='q'/></function><function name='d'/></l>");
  // The jump placed directly in function c makes the load throw; the checks below show which
  // functions were registered anyway.
  EXPECT_THROW(Library.LoadFromNode("f", document.document_element()), std::exception);
  EXPECT_NE(Library.GetFunction("f.a"), nullptr);
  EXPECT_NE(Library.GetFunction("f.b"), nullptr) << "a nested jump is accepted";
  // Function d, which comes after c in the document, is absent as well.
  EXPECT_EQ(Library.GetFunction("f.c"), nullptr);
  EXPECT_EQ(Library.GetFunction("f.d"), nullptr);

  // bad prints a line and then increments an undefined variable, so it fails after producing
  // output.
  AddLibrary("g", "<l><function name='bad'><sysmsg text='hi'/><inc varname='none'/></function></l>");
  Sent().Clear();
  // A static run reports failure only through the return value and sends neither the sysmsg text
  // nor an error line.
  EXPECT_FALSE(Library.CallFunction("g.bad", Chara, true, Env));
  EXPECT_TRUE(Sent().Sent.empty()) << "a static run sends nothing";
  // A non-static run sends the sysmsg line, then an error line prefixed ScoreLibraryError rather
  // than the NpcScriptError seen in NPC scripts.
  EXPECT_FALSE(Library.CallFunction("g.bad", Chara, false, Env));
  EXPECT_EQ(RedLines(), (std::vector<std::string>{"hi", "ScoreLibraryError: 未定義の変数です. (none)"}));
  EXPECT_TRUE(Library.CallFunction("f.b", Chara, false, Env)) << "a jump does nothing in a library run";
}

TEST(TScoreTextTest, TemplatesAndConstants) {
  TScriptValueList variables;
  variables.Add("name", std::string("Aoi"));
  variables.Add("n", std::string("0012"));
  // A reference is replaced by the stored text, so n keeps its leading zeros.
  EXPECT_EQ(TScoreText::FromString("Hello ${name}, ${n}!").ToString(variables), "Hello Aoi, 0012!");
  // The pieces are "Hello ", the reference and "!".
  EXPECT_EQ(TScoreText::FromString("Hello ${name}!").Pieces().size(), 3u);
  // Even an empty template yields one piece.
  EXPECT_EQ(TScoreText::FromString("").Pieces().size(), 1u);
  // A try block instead of EXPECT_THROW so the exception's message can be compared.
  try {
    TScoreText::FromString("a ${b");
    FAIL();
  } catch (const EScriptException& e) {
    EXPECT_STREQ(e.what(), "変数の括弧が閉じていません");
  }
  // Parsing succeeds; only rendering with an unknown variable throws.
  EXPECT_THROW(TScoreText::FromString("${nobody}").ToString(variables), EScriptException);
  // An empty reference is a plain value, matching the script row that stores "${}" literally.
  EXPECT_EQ(ParseScoreConst("${}").ValueType, TScoreConstType::ctValue);
  EXPECT_EQ(ParseScoreConst("${n}").RefName, "n");
  // N finds n because lookups ignore case; the integer form of "0012" is 12, while the text form
  // keeps the zeros.
  EXPECT_EQ(ScoreConstAsInteger(ParseScoreConst("${N}"), variables), 12);
  EXPECT_EQ(ScoreConstAsText(ParseScoreConst("${N}"), variables), "0012");
  TScriptValue negative;
  // A text with a leading minus sign still counts as numeric.
  negative.SetStr("-7");
  EXPECT_TRUE(negative.IsNumeric());
  EXPECT_EQ(negative.IntValue(), -7);
}

}  // namespace
