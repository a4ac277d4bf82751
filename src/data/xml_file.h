// The conventions shared by our XML data files (score/*.xml and the field score files): loading a
// file, the required/optional value look-ups (attribute first, else a child element's text), the
// selected values (real attributes only), and the element error entry of the error log.
// Stateless free functions over pugixml nodes; used on the start-up thread and by the reload command.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A value that an element must carry is missing or does not convert. The reader of the element
// catches it, writes the element error entry and goes on with the next element.
class TXmlValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads and parses an XML file. A missing file answers false silently. A file that cannot be read
// or parsed answers false after two error lines: "XML読み込みエラー(<class>): (<full name>)" and the
// parser's message. The declared encoding applies (UTF-8, UTF-16, ISO-8859-1 and Shift_JIS are
// understood). Document type declarations are skipped and no entity is ever expanded beyond the
// five predefined ones; comments are kept as nodes, so readers skip them where they walk children.
bool LoadXmlFile(const std::filesystem::path& fileName, pugi::xml_document& document);

// Every file of the folder itself whose extension is ".xml" in any case, in name order: each is
// loaded (LoadXmlFile) and its root element handed to `read`, which answers false when it gave the
// file up; then the line "<folder>/<file>の読み込みに失敗" is logged. Answers the number of files
// that failed to load or were given up; a missing folder has none.
int LoadXmlFolder(const std::filesystem::path& folder,
                  const std::function<bool(const std::filesystem::path& file, const pugi::xml_node& root)>& read);

// The element's attribute `name`; failing that, the text of its first child element named `name`
// when that text is not empty. Otherwise throws TXmlValueError "Attribute \"<name>\" not found.".
std::string GetRequiredValue(const pugi::xml_node& element, std::string_view name);
// The same look-up; `defaultValue` instead of the error.
std::string GetOptionalValue(const pugi::xml_node& element, std::string_view name,
                             std::string_view defaultValue);

// Required and optional values converted to numbers. Text that is not a whole number in range
// throws TXmlValueError, also for an optional value that is present.
int32_t GetRequiredInt(const pugi::xml_node& element, std::string_view name);
int64_t GetRequiredInt64(const pugi::xml_node& element, std::string_view name);
int32_t GetOptionalInt(const pugi::xml_node& element, std::string_view name, int32_t defaultValue);

// The real attribute `name` (a child element of that name does not count): its text, or nothing
// when absent; the integer form is also nothing when the text is not a whole number.
std::optional<std::string> SelectStrValue(const pugi::xml_node& element, std::string_view name);
std::optional<int32_t> SelectIntValue(const pugi::xml_node& element, std::string_view name);

// Whole-number conversion used for every XML value: optional sign, decimal digits, in range.
std::optional<int64_t> ParseXmlInteger(std::string_view text, int64_t min, int64_t max);

// The node as XML text (as it would be written back).
std::string XmlText(const pugi::xml_node& node);

// The element error entry: the element's XML, CR LF, "この中の", the message and "でエラー", as one
// entry of the error log.
void LogElementError(const pugi::xml_node& element, std::string_view message);
