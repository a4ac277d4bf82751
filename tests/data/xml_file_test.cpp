// The conventions of our XML data files: loading (missing, broken, Shift_JIS files) and the value
// look-ups (attribute first, child element text second; selected values only from attributes).
#include "data/xml_file.h"

#include <gtest/gtest.h>

#include "data/data_test_support.h"
#include "base/code_page.h"

namespace {

TEST(LoadXmlFile, MissingFileIsSilentBrokenFileLogsTwoLines) {
  TDataTempDir dir;
  pugi::xml_document document;
  TCapturedRun missing = CaptureRun([&] { EXPECT_FALSE(LoadXmlFile(dir.Path() / "none.xml", document)); });
  EXPECT_EQ(missing.ErrorLines, std::vector<std::string>{});

  auto broken = dir.Write("broken.xml", "<root>\n  <a></b>\n</root>");
  TCapturedRun run = CaptureRun([&] { EXPECT_FALSE(LoadXmlFile(broken, document)); });
  ASSERT_EQ(run.ErrorLines.size(), 2u);
  EXPECT_EQ(run.ErrorLines[0], "XML読み込みエラー(TXmlParseError): (" + broken.string() + ")");
  // Only the position is pinned; the rest of the parser's wording is free to change.
  EXPECT_NE(run.ErrorLines[1].find("line 2"), std::string::npos) << run.ErrorLines[1];
}

TEST(LoadXmlFile, ReadsTheDeclaredEncodingAndExpandsNoDeclaredEntity) {
  TDataTempDir dir;
  // The file's bytes are CP932, yet the attribute reads back as the UTF-8 text, so the loader
  // decodes by the declared encoding.
  auto sjis = dir.Write("sjis.xml", Utf8ToCp932("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r name=\"霧山町\"/>"));
  pugi::xml_document document;
  ASSERT_TRUE(LoadXmlFile(sjis, document));
  EXPECT_STREQ(document.document_element().attribute("name").value(), "霧山町");

  auto entity = dir.Write("entity.xml",
                          "<!DOCTYPE r [<!ENTITY big \"xxxxxxxx\">]><r name=\"&big;\"/>");
  // The return value is ignored on purpose: whether the load fails or keeps the reference
  // unexpanded, the entity's text must never reach the attribute.
  TCapturedRun run = CaptureRun([&] { LoadXmlFile(entity, document); });
  EXPECT_EQ(std::string(document.document_element().attribute("name").value()).find("xxxxxxxx"), std::string::npos);
}

// In this element, the `id` attribute (12) wins over the `<id>` child (99), while `price` exists
// only as child text. An empty child counts as no value, so the optional look-up gives its
// default. A present but malformed value throws even from the optional look-up.
TEST(XmlValues, AttributeFirstThenChildElementTextSelectedOnlyFromAttributes) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(
      R"(<e id="12" bad="1x"><id>99</id><price>500</price><empty></empty><name>霧山</name></e>)"));
  pugi::xml_node e = document.document_element();

  EXPECT_EQ(GetRequiredValue(e, "id"), "12");
  EXPECT_EQ(GetRequiredInt64(e, "price"), 500);
  EXPECT_EQ(GetOptionalValue(e, "name", "-"), "霧山");
  EXPECT_EQ(GetOptionalValue(e, "empty", "-"), "-");
  EXPECT_EQ(GetOptionalInt(e, "absent", 7), 7);
  // A try/catch is used instead of EXPECT_THROW so the message text can be checked. The message
  // says "Attribute" even though an element was also searched.
  try {
    GetRequiredValue(e, "empty");
    ADD_FAILURE() << "no error for a missing value";
  } catch (const TXmlValueError& error) {
    EXPECT_STREQ(error.what(), "Attribute \"empty\" not found.");
  }
  EXPECT_THROW(GetRequiredInt(e, "bad"), TXmlValueError);
  EXPECT_THROW(GetOptionalInt(e, "bad", 0), TXmlValueError);

  // The Select look-ups read attributes only and return nullopt for a malformed number, whereas
  // the Get look-ups throw.
  EXPECT_EQ(SelectIntValue(e, "id"), 12);
  EXPECT_EQ(SelectIntValue(e, "bad"), std::nullopt);
  EXPECT_EQ(SelectIntValue(e, "price"), std::nullopt);  // a child element does not count
  EXPECT_EQ(SelectStrValue(e, "bad"), "1x");
}

TEST(XmlValues, WholeNumbersOnlyWithinRange) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  };
  for (const Case& c : {Case{"42", 42}, Case{"-7", -7}, Case{"+7", 7}, Case{"2147483647", 2147483647},
                        Case{"2147483648", std::nullopt}, Case{"", std::nullopt}, Case{" 1", std::nullopt},
                        Case{"1.5", std::nullopt}, Case{"0x10", std::nullopt}, Case{"+-1", std::nullopt}}) {
    // With the int32 bounds, a leading plus is accepted and 2147483647 (INT32_MAX) passes while
    // one more is rejected. Leading spaces, empty text, decimals, hex and doubled signs are all
    // rejected.
    EXPECT_EQ(ParseXmlInteger(c.text, INT32_MIN, INT32_MAX), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
