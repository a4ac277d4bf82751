/*
 * Builds a static table of load steps, one per db/ or score/ file, and runs it in order. Each step
 * loads one table into TGameData and logs a progress line. Some steps read what earlier steps
 * filled, so their order must hold. Maps, world fields and the special-phone file are checked, and
 * an unusable result throws TStartupError. No exception is caught between steps, so the first
 * failure stops the whole sequence.
 */
#include "data/load_database.h"

#include <string>
#include <string_view>

#include "base/log.h"
#include "data/xml_file.h"

namespace {

// The three abort messages, thrown as TStartupError by LoadMaps, CreateWorldFields and the
// special-phone step.
constexpr std::string_view kMapLoadFailed = "マップデータがロードできないため起動処理を中断します.";
constexpr std::string_view kNoField = "フィールドが生成できないため起動処理を中断します.";
constexpr std::string_view kNoSpecialPhone = "特殊電話データがロードできないため起動処理を中断します.";

// Only these kinds of field live in the world; episode fields are made by their episodes.
bool IsWorldFieldCode(std::string_view code) {
  // The prefix match is case-sensitive, while map look-up lower-cases the code, so a lower-case
  // "sf..." row has a map but is never a world field.
  return code.starts_with("SF") || code.starts_with("HF") || code.starts_with("LW");
}

int32_t ItemAttributeInt(const pugi::xml_attribute& attribute) {
  // Limiting the parse to the int32 range keeps the narrowing cast below exact; any other value
  // throws TXmlValueError, which ReadProducts catches to drop the whole product.
  std::optional<int64_t> value = ParseXmlInteger(attribute.value(), INT32_MIN, INT32_MAX);
  if (!value) {
    throw TXmlValueError("'" + std::string(attribute.value()) + "' is not a valid integer value (" +
                         attribute.name() + ")");
  }
  return int32_t(*value);
}

std::unique_ptr<TProduct> ReadProduct(const pugi::xml_node& node) {
  auto product = std::make_unique<TProduct>();
  product->ProductID = GetRequiredInt(node, "id");
  product->ProductPrice = GetRequiredInt64(node, "price");
  product->DisplayOption = GetRequiredInt(node, "dp_option");
  product->PriceType = GetRequiredInt(node, "pricetype");
  // A negative price would pay the buyer for every purchase.
  if (product->ProductPrice < 0) throw TXmlValueError("price must not be negative");
  // Only the first "items" element counts; its items need both values as real attributes.
  for (pugi::xml_node item = node.child("items").first_child(); item; item = item.next_sibling()) {
    // Comment nodes sit among the item elements and carry no attributes, so they are skipped
    // before any look-up.
    if (item.type() == pugi::node_comment) continue;
    pugi::xml_attribute id = item.attribute("id");
    pugi::xml_attribute count = item.attribute("count");
    // An item missing either attribute is skipped quietly and the product is kept; one present but
    // not an integer drops the product.
    if (!id || !count) continue;
    product->ItemList.push_back({ItemAttributeInt(id), ItemAttributeInt(count)});
  }
  return product;
}

// An installation that ships its score files as default_score gets them under their
// working name on its first start.
void RenameDefaultScore(const std::filesystem::path& root) {
  // The error_code overloads keep a failing filesystem query from throwing; exists and
  // is_directory then answer false.
  std::error_code ec;
  std::filesystem::path score = root / "score";
  std::filesystem::path defaults = root / "default_score";
  // The rename runs only when score is absent and default_score is a directory, so an existing
  // score folder is never replaced.
  if (std::filesystem::exists(score, ec) || !std::filesystem::is_directory(defaults, ec)) return;
  std::filesystem::rename(defaults, score, ec);
  // A failed rename is logged and start-up carries on.
  if (ec) LogErrorFormat("default_score を score に変更できません (%s)", ec.message());
}

void LoadMaps(TMapDB& maps, const std::filesystem::path& mapPath) {
  try {
    // LoadData returns quietly on a missing file or wrong magic and throws on later damage; both
    // paths end at the Loaded() check below.
    maps.LoadData(mapPath);
  } catch (const std::exception& e) {
    // A damaged file ends start-up like a missing one; its reason goes to the error log first.
    LogErrorFormat("%s: %s", mapPath.filename().string(), e.what());
    // Clearing here makes Loaded() false, so a damaged file ends start-up like a missing one.
    maps.Clear();
  }
  if (!maps.Loaded()) throw TStartupError(std::string(kMapLoadFailed));
}

void CreateWorldFields(TGameData& data, const TDatabaseHooks& hooks) {
  // Cleared first, so running the step again does not list a row twice.
  data.WorldFieldRows.clear();
  for (const auto& row : data.Fields.Items()) {
    const TMapData* map = data.Maps.GetMap(row->Code);
    if (map == nullptr || !IsWorldFieldCode(row->Code)) continue;
    // Without a hook every row with a map and a world code counts; with one, only the rows it
    // accepts.
    if (hooks.CreateField && !hooks.CreateField(*row, *map)) continue;
    // These are raw pointers into Fields and stay valid only while Fields is not cleared or
    // reloaded.
    data.WorldFieldRows.push_back(row.get());
  }
  if (data.WorldFieldRows.empty()) throw TStartupError(std::string(kNoField));
}

}  // namespace

// Only TXmlValueError is caught per product; any other exception leaves ReadProducts and ends the
// step.
void ReadProducts(const pugi::xml_node& root, TProductList& products) {
  for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
    try {
      products.Add(ReadProduct(node));
    } catch (const TXmlValueError& e) {
      LogElementError(node, e.what());
    }
  }
}

const std::vector<TDatabaseStep>& DatabaseSteps() {
  using P = const std::filesystem::path&;
  using H = const TDatabaseHooks&;
  // Built on the first call and shared afterwards. StarBeItems must load before StarItems links to
  // it, BasicMonsters before both monster tables, and map.db before Field.txt creates fields from
  // its maps.
  static const std::vector<TDatabaseStep> steps = {
      {"db/StatusTable.txt",
       [](TGameData& data, P root, H) {
         data.StatusTable.LoadFromFile(root / "db/StatusTable.txt");
         LogLine("ステータステーブルをロードしました.");
       }},
      {"db/BeItemType.txt",
       [](TGameData& data, P root, H) {
         data.Items.BeItems.LoadFromFile(root / "db/BeItemType.txt");
         LogFormat("%d の装備アイテムをロードしました.", data.Items.BeItems.Count());
       }},
      {"db/CoItemType.txt",
       [](TGameData& data, P root, H) {
         data.Items.CoItems.LoadFromFile(root / "db/CoItemType.txt");
         LogFormat("%d の消費アイテムをロードしました.", data.Items.CoItems.Count());
       }},
      {"db/EnItemType.txt",
       [](TGameData& data, P root, H) {
         data.Items.EnItems.LoadFromFile(root / "db/EnItemType.txt");
         LogFormat("%d の強化アイテムをロードしました.", data.Items.EnItems.Count());
       }},
      {"db/ByulItemBeType.txt", [](TGameData& data, P root, H) {
         // This step writes no progress line; the count is logged with the star items that link to
         // it.
         data.Items.StarBeItems.LoadFromFile(root / "db/ByulItemBeType.txt");
       }},
      {"db/ByulItemType.txt",
       [](TGameData& data, P root, H) {
         TItemTables& items = data.Items;
         items.StarItems.LoadFromFile(root / "db/ByulItemType.txt");
         // Linking needs both star tables, so it runs here, after ByulItemBeType.txt is already
         // loaded.
         LinkStarItems(items.StarItems, items.StarBeItems);
         LogFormat("%d のスターアイテムをロードしました.", items.StarItems.Count());
       }},
      {"db/ReinforceStone.txt",
       [](TGameData& data, P root, H) {
         data.Items.ReinforceStones.LoadFromFile(root / "db/ReinforceStone.txt");
         LogFormat("%d の源石定義をロードしました.", data.Items.ReinforceStones.Count());
       }},
      {"db/AtkWeapon.txt",
       [](TGameData& data, P root, H) {
         data.AtkWeapons.LoadFromFile(root / "db/AtkWeapon.txt");
         LogFormat("%d の攻撃力定義をロードしました.", data.AtkWeapons.Count());
       }},
      {"db/SkillDesc.txt",
       [](TGameData& data, P root, H) {
         data.Skills.LoadFromFile(root / "db/SkillDesc.txt");
         LogFormat("%d のスキル定義1をロードしました.", data.Skills.Count());
       }},
      {"db/SkillDesc2.txt",
       [](TGameData& data, P root, H) {
         data.SkillLevels.LoadFromFile(root / "db/SkillDesc2.txt");
         LogFormat("%d のスキル定義2をロードしました.", data.SkillLevels.Count());
       }},
      {"score/ProductList.xml",
       [](TGameData& data, P root, H) {
         pugi::xml_document productFile;
         // A product file that does not load is not fatal: the list stays empty and no line is
         // logged.
         if (LoadXmlFile(root / "score/ProductList.xml", productFile)) {
           ReadProducts(productFile.document_element(), data.Products);
           LogFormat("%d のショップアイテムをロードしました.", data.Products.Count());
         }
       }},
      {"db/MonsterBasis.txt",
       [](TGameData& data, P root, H) {
         data.BasicMonsters.LoadFromFile(root / "db/MonsterBasis.txt");
         LogFormat("%d の基本モンスター定義をロードしました.", data.BasicMonsters.Count());
       }},
      {"db/HuntMon.txt",
       [](TGameData& data, P root, H) {
         data.HuntMonsters.LoadFromFile(root / "db/HuntMon.txt");
         // Each hunt monster takes its basic row from BasicMonsters, which must already be loaded.
         data.HuntMonsters.AssignBasics(data.BasicMonsters);
         LogFormat("%d のフィールドモンスター定義をロードしました.", data.HuntMonsters.Count());
       }},
      {"db/EpisodeMonster.txt",
       [](TGameData& data, P root, H) {
         data.EpisodeMonsters.LoadFromFile(root / "db/EpisodeMonster.txt");
         data.EpisodeMonsters.AssignBasics(data.BasicMonsters);
         LogFormat("%d のエピソードモンスター定義をロードしました.", data.EpisodeMonsters.Count());
       }},
      {"db/map.db",
       [](TGameData& data, P root, H) {
         LoadMaps(data.Maps, root / "db/map.db");
         LogFormat("%d のマップ定義をロードしました.", data.Maps.Count());
       }},
      {"db/EpisodeDetail.txt",
       [](TGameData& data, P root, H) {
         data.Episodes.LoadFromFile(root / "db/EpisodeDetail.txt");
         LogFormat("%d のエピソード定義をロードしました.", data.Episodes.Count());
       }},
      {"db/Field.txt",
       [](TGameData& data, P root, H hooks) {
         data.Fields.LoadFromFile(root / "db/Field.txt");
         LogFormat("%d のフィールド定義をロードしました.", data.Fields.Count());
         // The rename runs before CreateWorldFields because the field hook loads its score files,
         // which must then be under score.
         RenameDefaultScore(root);
         CreateWorldFields(data, hooks);
         LogFormat("%d のフィールドを生成しました.", int(data.WorldFieldRows.size()));
       }},
      {"score/lib",
       [](TGameData&, P root, H hooks) {
         // A no-op without the hook; the folder is not checked here.
         if (hooks.LoadScriptLibrary) hooks.LoadScriptLibrary(root / "score/lib");
       }},
      {"score/SpecialPhone.xml",
       [](TGameData&, P root, H hooks) {
         pugi::xml_document phoneFile;
         // The special-phone file is required even when no hook reads it.
         if (!LoadXmlFile(root / "score/SpecialPhone.xml", phoneFile)) {
           throw TStartupError(std::string(kNoSpecialPhone));
         }
         if (hooks.ReadSpecialPhoneNpcs) hooks.ReadSpecialPhoneNpcs(phoneFile.document_element());
         LogLine("特殊電話データをロードしました.");
       }},
      {"db/MatchingBGM.txt",
       [](TGameData& data, P root, H) { data.BgmList.LoadFromFile(root / "db/MatchingBGM.txt"); }},
      {"db/MatchingSound.txt",
       [](TGameData& data, P root, H) { data.SoundList.LoadFromFile(root / "db/MatchingSound.txt"); }},
  };
  return steps;
}

void LoadDatabase(TGameData& data, const std::filesystem::path& root, const TDatabaseHooks& hooks) {
  // Steps run in table order, and the first exception stops every later step.
  for (const TDatabaseStep& step : DatabaseSteps()) step.Run(data, root, hooks);
}
