/*
 * Loads XML files into pugixml documents after settling their encoding, walks a folder of them,
 * and reads element values as attributes or child-element text with strict integer conversion. A
 * Shift_JIS declaration makes the bytes be converted to UTF-8 before parsing; other declared
 * encodings are either left for pugixml to detect or refused. The Get functions throw
 * TXmlValueError for missing or malformed values, while the Select functions answer nothing
 * instead. Errors are logged either as a file line plus the parser's message, or as the element's
 * XML with the message.
 */
#include "data/xml_file.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "base/ascii_text.h"
#include "base/code_page.h"
#include "base/log.h"

namespace {

// Only the five predefined entities and character references; DOCTYPE is skipped unread.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments;

// The encoding named in the XML declaration of a byte-oriented file, lower case, or empty.
std::string DeclaredEncoding(std::string_view bytes) {
  // Only a declaration at the very first byte is read, so a file that starts with a byte order
  // mark or blanks answers empty and is parsed with automatic detection. Example: <?xml
  // version="1.0" encoding='Shift_JIS'?> answers shift_jis.
  if (!bytes.starts_with("<?xml")) return {};
  std::string_view head = bytes.substr(0, bytes.find("?>"));
  size_t at = head.find("encoding");
  if (at == std::string_view::npos) return {};
  size_t quote = head.find_first_of("\"'", at);
  if (quote == std::string_view::npos) return {};
  size_t end = head.find(head[quote], quote + 1);
  if (end == std::string_view::npos) return {};
  return LowerAscii(head.substr(quote + 1, end - quote - 1));
}

// The names are compared in lower case because DeclaredEncoding lowers its answer.
bool IsShiftJis(const std::string& encoding) {
  return encoding == "shift_jis" || encoding == "shift-jis" || encoding == "sjis" ||
         encoding == "x-sjis" || encoding == "cp932" || encoding == "windows-31j" ||
         encoding == "ms_kanji";
}

void LogParseError(const std::filesystem::path& fileName, std::string_view message) {
  LogErrorFormat("XML読み込みエラー(%s): (%s)", "TXmlParseError", fileName.string());
  LogError(message);
}

// Line and column of a byte offset, for the parser's message.
std::string Position(std::string_view text, ptrdiff_t offset) {
  offset = std::clamp<ptrdiff_t>(offset, 0, ptrdiff_t(text.size()));
  std::string_view before = text.substr(0, size_t(offset));
  size_t line = 1 + size_t(std::count(before.begin(), before.end(), '\n'));
  size_t lineStart = before.rfind('\n');
  size_t column = 1 + (lineStart == std::string_view::npos ? before.size() : before.size() - lineStart - 1);
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

pugi::xml_node FirstChildElement(const pugi::xml_node& element, std::string_view name) {
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && name == child.name()) return child;
  }
  return {};
}

std::optional<std::string> LookUpValue(const pugi::xml_node& element, std::string_view name) {
  std::string key(name);
  // An attribute wins even when empty, so hp="" answers an empty string, whereas an empty child
  // element falls through to nothing.
  if (pugi::xml_attribute attribute = element.attribute(key.c_str())) return std::string(attribute.value());
  if (pugi::xml_node child = FirstChildElement(element, name)) {
    std::string text = child.text().get();
    if (!text.empty()) return text;
  }
  return std::nullopt;
}

int64_t ConvertInteger(std::string_view name, const std::string& text, int64_t min, int64_t max) {
  std::optional<int64_t> value = ParseXmlInteger(text, min, max);
  if (!value) throw TXmlValueError("'" + text + "' is not a valid integer value (" + std::string(name) + ")");
  return *value;
}

}  // namespace

bool LoadXmlFile(const std::filesystem::path& fileName, pugi::xml_document& document) {
  std::error_code ec;
  // Checked first so that a missing file or a directory answers false without logging.
  if (!std::filesystem::is_regular_file(fileName, ec)) return false;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    LogParseError(fileName, "the file cannot be read");
    return false;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string encoding = DeclaredEncoding(bytes);
  pugi::xml_encoding pugiEncoding = pugi::encoding_auto;
  // After conversion the buffer is UTF-8, so pugixml is told so explicitly instead of following
  // the Shift_JIS declaration still in the text.
  if (IsShiftJis(encoding)) {
    bytes = Cp932ToUtf8(bytes);
    pugiEncoding = pugi::encoding_utf8;
  } else if (!encoding.empty() && encoding != "utf-8" && encoding != "utf8" && !encoding.starts_with("utf-16") &&
             encoding != "iso-8859-1" && encoding != "latin1") {
    LogParseError(fileName, "unsupported encoding \"" + encoding + "\"");
    return false;
  }
  // Accepted files other than Shift_JIS keep encoding_auto, which leaves pugixml to choose the
  // encoding from the bytes.
  pugi::xml_parse_result result = document.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugiEncoding);
  if (!result) {
    LogParseError(fileName, std::string(result.description()) + " at " + Position(bytes, result.offset));
    // After a failed parse the caller is left with an empty document.
    document.reset();
    return false;
  }
  if (!document.document_element()) {
    LogParseError(fileName, "no root element");
    return false;
  }
  return true;
}

int LoadXmlFolder(const std::filesystem::path& folder,
                  const std::function<bool(const std::filesystem::path& file, const pugi::xml_node& root)>& read) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With the error-code overload, a missing folder yields no entries instead of throwing, so the
  // answer is 0.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (SameAsciiNoCase(entry.path().extension().string(), ".xml") && entry.is_regular_file(ec)) files.push_back(entry.path());
  }
  // Sorting gives name order, because directory iteration order is unspecified.
  std::sort(files.begin(), files.end());
  int failed = 0;
  for (const auto& file : files) {
    // Each file gets a fresh document; the root handed to read is valid only during that call,
    // because the document ends with the iteration.
    pugi::xml_document document;
    // LoadXmlFile has done its own logging, so only the count grows here.
    if (!LoadXmlFile(file, document)) {
      ++failed;
      continue;
    }
    if (!read(file, document.document_element())) {
      ++failed;
      LogError((folder / "").string() + file.filename().string() + "の読み込みに失敗");
    }
  }
  return failed;
}

std::string GetRequiredValue(const pugi::xml_node& element, std::string_view name) {
  std::optional<std::string> value = LookUpValue(element, name);
  if (!value) throw TXmlValueError("Attribute \"" + std::string(name) + "\" not found.");
  return *value;
}

std::string GetOptionalValue(const pugi::xml_node& element, std::string_view name,
                             std::string_view defaultValue) {
  return LookUpValue(element, name).value_or(std::string(defaultValue));
}

// The range check happens inside ParseXmlInteger, so 3000000000 throws here but is accepted by
// GetRequiredInt64.
int32_t GetRequiredInt(const pugi::xml_node& element, std::string_view name) {
  return int32_t(ConvertInteger(name, GetRequiredValue(element, name), INT32_MIN, INT32_MAX));
}

int64_t GetRequiredInt64(const pugi::xml_node& element, std::string_view name) {
  return ConvertInteger(name, GetRequiredValue(element, name), INT64_MIN, INT64_MAX);
}

int32_t GetOptionalInt(const pugi::xml_node& element, std::string_view name, int32_t defaultValue) {
  std::optional<std::string> value = LookUpValue(element, name);
  return value ? int32_t(ConvertInteger(name, *value, INT32_MIN, INT32_MAX)) : defaultValue;
}

std::optional<std::string> SelectStrValue(const pugi::xml_node& element, std::string_view name) {
  std::string key(name);
  pugi::xml_attribute attribute = element.attribute(key.c_str());
  if (!attribute) return std::nullopt;
  return std::string(attribute.value());
}

std::optional<int32_t> SelectIntValue(const pugi::xml_node& element, std::string_view name) {
  std::optional<std::string> text = SelectStrValue(element, name);
  if (!text) return std::nullopt;
  // Unlike GetOptionalInt, bad or out-of-range text answers nothing instead of throwing.
  std::optional<int64_t> value = ParseXmlInteger(*text, INT32_MIN, INT32_MAX);
  if (!value) return std::nullopt;
  return int32_t(*value);
}

std::optional<int64_t> ParseXmlInteger(std::string_view text, int64_t min, int64_t max) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // Example: +42 gives 42 and -42 gives -42, while +-42, a lone +, an empty text and 42 followed
  // by a blank answer nothing.
  if (first != last && *first == '+') {
    ++first;  // from_chars takes '-' only, so a '+' is passed over by hand, once
    if (first != last && *first == '-') return std::nullopt;
  }
  if (first == last) return std::nullopt;
  int64_t value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  // end != last rejects trailing characters such as 12abc; from_chars itself rejects leading
  // blanks.
  if (error != std::errc() || end != last || value < min || value > max) return std::nullopt;
  return value;
}

std::string XmlText(const pugi::xml_node& node) {
  std::ostringstream out;
  // format_raw with an empty indent writes the element on one line with no added whitespace.
  node.print(out, "", pugi::format_raw);
  return out.str();
}

void LogElementError(const pugi::xml_node& element, std::string_view message) {
  LogError(XmlText(element) + "\r\nこの中の" + std::string(message) + "でエラー");
}
