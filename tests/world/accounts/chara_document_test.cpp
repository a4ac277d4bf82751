// The account document: a full character round-trips, and stored documents read by the rules
// (defaults, Boolean forms, placement, required values, clear passwords).
#include <gtest/gtest.h>

#include "base/code_page.h"
#include "store/password.h"
#include "store/stored_time.h"
#include "world/accounts/chara_document.h"
#include "world/field/field.h"
#include "world/store_world.h"

namespace {

using W = TStoreWorld;

// Read parses a UTF-8 test string in the stored UTF-16 form and reads it into FCharas, the
// fixture's empty character list from FWorld.
class CharaDocumentTest : public testing::Test {
 protected:
  // Reads a document text (UTF-8 here for readability) into FCharas.
  TReadAccountResult Read(const std::string& xml) {
    pugi::xml_document document;
    ParseAccountDocument(document, Utf8ToUtf16(xml));
    return ReadAccount(document.document_element(), *FCharas, FWorld.Skills());
  }
  // An account element with the required character values and the extra ones given.
  static std::string WithChara(const std::string& extra) {
    // The caller's elements go after the required ones, just before the closing tag.
    return "<Account><AccountID>kai</AccountID><Password>" + HashOf() +
           "</Password><HasChara>true</HasChara><Name>カイ</Name><TelNumber>20005</TelNumber>"
           "<Sex>1</Sex><School>2</School><Face>1</Face><Hair>1</Hair><Skin>1</Skin>"
           "<BirthMonth>1</BirthMonth><BirthDay>2</BirthDay><BloodType>3</BloodType>" +
           extra + "</Account>";
  }
  static const std::string& HashOf() {
    // The hash is made once and shared, so every document built here carries the same Password
    // text, which the clear-password test compares against.
    static const std::string hash = HashPassword("pw", 1000);
    return hash;
  }

  W FWorld;
  // FWorld is declared first, so it already exists when this list is made from it.
  std::unique_ptr<TCharaDB> FCharas = FWorld.NewCharaDB();
};

TEST_F(CharaDocumentTest, FullCharacterRoundTrips) {
  auto source = FWorld.NewCharaDB();
  TChara& original = MakeFullCharacter(*source, FWorld, "yuki");
  std::u16string text = AccountDocument(original);
  // The written text is UTF-16 and opens with a declaration that names UTF-16.
  EXPECT_TRUE(Utf16ToUtf8(text).starts_with("<?xml version=\"1.0\" encoding=\"UTF-16\"?><Account>"));

  TReadAccountResult read = Read(Utf16ToUtf8(text));
  ASSERT_NE(read.Chara, nullptr);
  EXPECT_TRUE(read.Complete);
  // The stored password was already a hash, so reading did not hash it.
  EXPECT_FALSE(read.PasswordHashed);
  TChara& copy = *read.Chara;
  // Every value is written, so the same document proves every value came back.
  EXPECT_EQ(Utf16ToUtf8(AccountDocument(copy)), Utf16ToUtf8(text));

  // Items are new objects with new serials; what refers to them follows.
  ASSERT_EQ(copy.BeItemList.Count(), 3);
  ASSERT_EQ(copy.Equips.InnerItems.size(), 2u);
  // Equips refer to the copy's own items: the first to the second BeItem and the second to the
  // first StarBeItem. Quick slots refer to items by their new IDs.
  EXPECT_EQ(copy.Equips.InnerItems[0], &copy.BeItemList[1]);
  EXPECT_EQ(copy.Equips.InnerItems[1], &copy.StarBeItemList[0]);
  EXPECT_EQ(copy.QuickSlots[0].BeItemID, copy.BeItemList[2].ID);
  EXPECT_EQ(copy.QuickSlots[4].BeItemID, copy.StarBeItemList[1].ID);
  EXPECT_TRUE(copy.StarBeItemList[0].Use());
  EXPECT_EQ(copy.StarBeItemList[0].StartTime, original.StarBeItemList[0].StartTime);
  // The stored field ID is resolved to the world's field object with ID 91.
  EXPECT_EQ(copy.Field, FWorld.Fields.FindByID(91));
  EXPECT_EQ(copy.Point(), (TMapPoint{7, 8}));
  // A Taff beyond 32 bits comes back intact.
  EXPECT_EQ(copy.Taff, 12345678901234);
  EXPECT_EQ(copy.Contents, original.Contents);
  EXPECT_NE(copy.ID, original.ID) << "run-time IDs are new at every load";
}

TEST_F(CharaDocumentTest, AccountWithoutCharacterIsThreeElements) {
  TChara& bare = FCharas->Add("nobody", HashOf());
  pugi::xml_document document;
  ParseAccountDocument(document, AccountDocument(bare));
  std::vector<std::string> names;
  for (pugi::xml_node child : document.document_element().children()) names.push_back(child.name());
  // An account without a character writes only these three elements, in this order.
  EXPECT_EQ(names, (std::vector<std::string>{"AccountID", "Password", "HasChara"}));
  EXPECT_STREQ(document.document_element().child("HasChara").text().get(), "false");
}

TEST_F(CharaDocumentTest, ValuesReadFromAttributesOrElementsWithTheirDefaults) {
  // Booleans in any case or as numbers; attributes on the element count too; an empty element
  // falls back to the default; Level and Taff missing give a level-1 character with no money.
  TReadAccountResult read = Read(WithChara(
      "<ShowPicket>TRUE</ShowPicket><Denied>1</Denied><Exp></Exp><TagType>0</TagType>"
      "<Level/><Variables><Item Key=\"k\" Value=\"v\"/><Item Value=\"no key\"/><Other Key=\"x\"/>"
      "</Variables>"));
  ASSERT_TRUE(read.Complete);
  TChara& c = *read.Chara;
  EXPECT_TRUE(c.ShowPicket);
  EXPECT_TRUE(c.Denied);
  // Level was empty, so it read as 1. Taff and Exp defaulted to 0, ShopPoint took its default of
  // 100000, and TelNumber came from WithChara.
  EXPECT_EQ(c.Level(), 1);
  EXPECT_EQ(c.Taff, 0);
  EXPECT_EQ(c.Exp, 0);
  EXPECT_EQ(c.TagType(), 0);
  EXPECT_EQ(c.ShopPoint, 100000);
  EXPECT_EQ(c.TelNumber, 20005);
  ASSERT_EQ(c.Variables.Count(), 1u);
  EXPECT_EQ(c.Variables.GetItem(0).StrValue(), "v");

  pugi::xml_document document;
  // Here every value is an attribute of the Account element instead of a child element.
  ParseAccountDocument(document, Utf8ToUtf16("<Account AccountID=\"attr\" Password=\"" + HashOf() +
                                             "\" HasChara=\"false\"/>"));
  TReadAccountResult attributes = ReadAccount(document.document_element(), *FCharas, FWorld.Skills());
  ASSERT_NE(attributes.Chara, nullptr);
  EXPECT_EQ(attributes.Chara->AccountID(), "attr");
  EXPECT_FALSE(attributes.Chara->HasChara());
}

TEST_F(CharaDocumentTest, PlacesTheCharacterOnAWalkableCellOfAnExistingField) {
  const TMapPoint centre = FWorld.Fields.FindByID(90)->MData().CenterPoint();
  struct Case {
    const char* location;
    int32_t field;
    TMapPoint point;
  } cases[] = {
      {"<FieldID>91</FieldID><X>3</X><Y>4</Y>", 91, {3, 4}},
      {"<FieldID>77</FieldID><X>3</X><Y>4</Y>", 90, centre},  // the field is gone
      {"<FieldID>91</FieldID><X>5</X><Y>5</Y>", 91, centre},  // a blocked cell
      {"<FieldID>91</FieldID>", 91, centre},                  // no cell stored
  };
  for (const Case& c : cases) {
    TReadAccountResult read = Read(WithChara(c.location));
    ASSERT_TRUE(read.Complete) << c.location;
    EXPECT_EQ(read.Chara->Field->ID(), c.field) << c.location;
    EXPECT_EQ(read.Chara->Point(), c.point) << c.location;
  }
}

TEST_F(CharaDocumentTest, ListEntriesOutOfRangeOrUnknownAreDropped) {
  // Dropped entries: an unknown item type, an equip index past the one kept item, memo index 10,
  // an unknown field, skill 999, and the eleventh quick slot. Kept entries: hotkey Weapon 2 lands
  // in row 1, and memo 1 on field 91 gets that field's centre.
  TReadAccountResult read = Read(WithChara(
      "<BeItems><Item Type=\"999\"/><Item Type=\"101\" Slot0=\"5\"/></BeItems>"
      "<Equips><Item Index=\"1\"/><Item Index=\"0\"/></Equips>"
      "<Memo><Item Index=\"10\" Field=\"90\"/><Item Index=\"2\" Field=\"55\"/><Item Index=\"1\" Field=\"91\"/></Memo>"
      "<Skills><Item ID=\"501\"/><Item ID=\"999\"/></Skills>"
      "<SkillHotKey><Item Weapon=\"5\" Index=\"0\" ID=\"1\"/><Item Weapon=\"2\" Index=\"8\" ID=\"9\"/></SkillHotKey>"
      "<QuickSlots><Item Kind=\"2\" Index=\"4\"/><Item Kind=\"2\" Index=\"0\"/>"
      "<Item/><Item/><Item/><Item/><Item/><Item/><Item/><Item/><Item Kind=\"3\" Type=\"1\"/></QuickSlots>"
      "<StarBeItems><Item Type=\"402\" Count=\"3\" Use=\"true\"/><Item Type=\"401\" Count=\"1\" "
      "Use=\"true\" StartTime=\"2015/08/30 07:00:00\"/><Item Type=\"401\" Count=\"1\" "
      "StartTime=\"not a date\"/></StarBeItems>"));
  ASSERT_TRUE(read.Complete);
  TChara& c = *read.Chara;
  ASSERT_EQ(c.BeItemList.Count(), 1);
  EXPECT_EQ(c.BeItemList[0].ReinforceSlot.Get(0), 5);
  ASSERT_EQ(c.Equips.InnerItems.size(), 1u);
  EXPECT_EQ(c.Equips.InnerItems[0], &c.BeItemList[0]);
  EXPECT_FALSE(c.MemoPoints[2].Available);
  EXPECT_TRUE(c.MemoPoints[1].Available);
  EXPECT_EQ(c.MemoPoints[1].Point, FWorld.Fields.FindByID(91)->MData().CenterPoint());
  ASSERT_EQ(c.SkillList.size(), 1u);
  EXPECT_EQ(c.SkillHotKey[1][8], 9);
  // The first quick slot named item position 4, but only one BeItem survived.
  EXPECT_EQ(c.QuickSlots[0].Kind, 0) << "position past the list clears the slot";
  EXPECT_EQ(c.QuickSlots[1].BeItemID, c.BeItemList[0].ID);
  EXPECT_EQ(c.QuickSlots[9].Kind, 0) << "an eleventh Item has no slot";
  ASSERT_EQ(c.StarBeItemList.Count(), 3);
  EXPECT_FALSE(c.StarBeItemList[0].Use()) << "stacking goods are never in use";
  EXPECT_TRUE(c.StarBeItemList[1].Use());
  EXPECT_NE(c.StarBeItemList[1].StartTime, TStoredTime{});
  // The unparsable StartTime reads as the empty time instead of failing the read.
  EXPECT_EQ(c.StarBeItemList[2].StartTime, TStoredTime{});

  pugi::xml_document written;
  ParseAccountDocument(written, AccountDocument(c));
  pugi::xml_node candy = written.document_element().child("StarBeItems").child("Item");
  // The stacking item is written back without Use, StartTime or Slot0.
  EXPECT_FALSE(candy.attribute("Use") || candy.attribute("StartTime") || candy.attribute("Slot0"));
}

TEST_F(CharaDocumentTest, ErrorsKeepWhatWasReadAndAreLogged) {
  struct Case {
    const char* xml;
    bool account;
    bool hasChara;
    const char* line;
  } cases[] = {
      {"<Account><Password>x</Password></Account>", false, false, "アカウントデータ()の読み込みでエラーが発生"},
      {"<Account><AccountID>a</AccountID><Password>x</Password><HasChara>true</HasChara></Account>",
       true, false, "Attribute \"Name\" not found."},
      {"<Account><AccountID>a</AccountID><Password>x</Password><HasChara>maybe</HasChara></Account>",
       true, false, "キャラデータ(a)の読み込みでエラーが発生"},
  };
  for (const Case& c : cases) {
    // A fresh list for each case keeps the repeated ID "a" from colliding.
    FCharas = FWorld.NewCharaDB();
    testing::internal::CaptureStderr();
    TReadAccountResult read = Read(c.xml);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.line), std::string::npos) << c.xml << "\n" << log;
    EXPECT_EQ(read.Chara != nullptr, c.account) << c.xml;
    EXPECT_FALSE(read.Complete) << c.xml;
    if (read.Chara) {
      EXPECT_EQ(read.Chara->HasChara(), c.hasChara) << c.xml;
    }
  }

  // An error after the character was made keeps the values read before it.
  testing::internal::CaptureStderr();
  // Level comes before the unreadable Exp and keeps 7. Grade comes after it, so it stays at its
  // default of 1.
  TReadAccountResult read = Read(WithChara("<Level>7</Level><Exp>lots</Exp><Grade>4</Grade>"));
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(read.Complete);
  EXPECT_TRUE(read.Chara->HasChara());
  EXPECT_EQ(read.Chara->Level(), 7);
  EXPECT_EQ(read.Chara->Grade, 1);
}

TEST_F(CharaDocumentTest, ClearPasswordIsHashedAndTheAccountMarkedChanged) {
  // A password not in hashed form is hashed on read, and the account is marked modified so the
  // next save stores the hash.
  TReadAccountResult clear = Read("<Account><AccountID>old</AccountID><Password>letmein</Password></Account>");
  ASSERT_NE(clear.Chara, nullptr);
  EXPECT_TRUE(clear.PasswordHashed);
  EXPECT_TRUE(clear.Chara->Modified());
  EXPECT_TRUE(CheckPassword("letmein", clear.Chara->Password()));

  // An already hashed password is kept as it is, and the account stays unmarked.
  TReadAccountResult hashed = Read("<Account><AccountID>new</AccountID><Password>" + HashOf() +
                                   "</Password></Account>");
  EXPECT_FALSE(hashed.PasswordHashed);
  EXPECT_FALSE(hashed.Chara->Modified());
  EXPECT_EQ(hashed.Chara->Password(), HashOf());
}

}  // namespace
