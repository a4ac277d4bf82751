/*
 * Reads a field's score XML files into its warp gates, field objects, NPC list and, on hunt
 * fields, its generator. LoadScore clears those lists and then hands each file's root to ReadFile,
 * which sends each element by name to a reader. Most readers log a bad element, skip it and go on.
 * A failure in ReadCommon, the part all field objects share, is logged and rethrown as TFileAbort;
 * this ends the file, and objects added before it stay on the field.
 */
#include "places/score/score_loader.h"

#include <charconv>

#include "base/ascii_text.h"
#include "base/log.h"
#include "data/game_data.h"
#include "data/xml_file.h"
#include "places/lobby/episode_gate.h"
#include "world/field/field.h"
#include "world/monster/generator_reader.h"

namespace {

// A required floating-point value; the whole text must be a number.
float RequiredFloat(const pugi::xml_node& node, const char* name) {
  std::string text = GetRequiredValue(node, name);
  float value = 0;
  // std::from_chars accepts no leading whitespace or '+', and the end check rejects trailing text:
  // "1.5" gives 1.5, while "1.5m" and "" throw TXmlValueError.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    throw TXmlValueError(std::string("Attribute \"") + name + "\" is not a number.");
  return value;
}

// A failure of the common part of a field object: it ends the reading of the whole file.
class TFileAbort : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void ReadWarpGate(TField& field, const pugi::xml_node& node) {
  // Any error here logs the element and drops only this gate; reading goes on with the next
  // element.
  try {
    auto gate = std::make_unique<TWarpGate>();
    gate->ID = GetRequiredInt(node, "id");
    gate->X = GetRequiredInt(node, "x");
    gate->Y = GetRequiredInt(node, "y");
    gate->Shell = GetRequiredInt(node, "shell");
    gate->ClientID = GetRequiredInt(node, "idCli");
    gate->Dir = GetRequiredInt(node, "dir");
    gate->DestFieldID = GetRequiredInt(node, "idDestField");
    int32_t x = GetRequiredInt(node, "xDest"), y = GetRequiredInt(node, "yDest");
    // Destinations are stored as 16-bit words, so xDest 70000 or -1 is refused rather than
    // wrapped.
    if (x < 0 || x > 0xFFFF || y < 0 || y > 0xFFFF) throw TXmlValueError("Attribute \"xDest\"/\"yDest\" out of range.");
    gate->DestX = uint16_t(x);
    gate->DestY = uint16_t(y);
    // Checked before Add, so a second gate with the same id is refused and the first one stays.
    if (field.WarpGateList.count(gate->ID)) throw TXmlValueError("Duplicate warpgate id.");
    field.Add(std::move(gate));
  } catch (const std::exception& e) {
    LogElementError(node, e.what());
  }
}

template <class TObject>
std::unique_ptr<TObject> ReadCommon(const pugi::xml_node& node) {
  // The catch rethrows after logging, so the caller never adds its object and the rest of the file
  // is skipped.
  try {
    auto object = std::make_unique<TObject>();
    object->SubID = GetRequiredInt(node, "subid");
    object->ClientID = GetRequiredInt(node, "idCli");
    object->ShellID = GetRequiredInt(node, "shell");
    object->X = RequiredFloat(node, "x");
    object->Y = RequiredFloat(node, "y");
    int32_t dir = GetRequiredInt(node, "dir");
    // visible and usable default to 1; dir, visible and usable must each fit a byte, from 0 to
    // 255.
    int32_t visible = GetOptionalInt(node, "visible", 1), usable = GetOptionalInt(node, "usable", 1);
    if (dir < 0 || dir > 0xFF || visible < 0 || visible > 0xFF || usable < 0 || usable > 0xFF)
      throw TXmlValueError("Value out of range.");
    object->Dir = uint8_t(dir);
    object->Visible = uint8_t(visible);
    object->Usable = uint8_t(usable);
    return object;
  } catch (const std::exception& e) {
    LogElementError(node, e.what());
    throw TFileAbort(e.what());
  }
}

void ReadEpisodeGate(TField& field, const pugi::xml_node& node, const TGameData& data) {
  auto gate = ReadCommon<TEpisodeGate>(node);
  // A child without id or grade drops the whole gate. A child whose episode ID has no row is
  // silently left out.
  try {
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      int32_t id = GetRequiredInt(child, "id");
      int32_t grade = GetRequiredInt(child, "grade");
      // Episodes are kept when their row exists; the lobby code decides which it can run.
      if (const TEpisodeData* row = data.Episodes.Find(id)) gate->Episodes.push_back({id, grade, row});
    }
  } catch (const std::exception& e) {
    return LogElementError(node, e.what());
  }
  field.Add(std::move(gate));
}

void ReadVMachine(TField& field, const pugi::xml_node& node) {
  auto machine = ReadCommon<TVMachine>(node);
  try {
    machine->MaxTotalAmount = GetRequiredInt(node, "totalAmount");
    machine->Price = GetRequiredInt64(node, "price");
  } catch (const std::exception& e) {
    return LogElementError(node, e.what());
  }
  for (pugi::xml_node child : node.children("product")) {
    try {
      auto product = std::make_unique<TVMachineProduct>();
      product->ItemType = GetRequiredInt(child, "type");
      product->Amount = GetRequiredInt(child, "amount");
      std::string secret = LowerAscii(GetRequiredValue(child, "secret"));
      // The value is lowercased first, so "TRUE" counts as true. Any other value, such as "yes",
      // skips the product, just as a thrown error does.
      if (secret != "0" && secret != "1" && secret != "true" && secret != "false") continue;
      product->Secret = secret == "1" || secret == "true";
      machine->ProductList.push_back(std::move(product));
    } catch (const std::exception&) {
      // A product with a missing or bad value is skipped without a message.
    }
  }
  field.Add(std::move(machine));
}

void ReadNpcInto(TField& field, const pugi::xml_node& node, const TGameData& data) {
  try {
    std::shared_ptr<TNpc> npc = ReadNpc(node, data);
    npc->SetField(&field);
    field.NpcList.Add(std::move(npc));
  } catch (const std::exception& e) {
    LogElementError(node, e.what());
  }
}

void ReadFile(TField& field, const pugi::xml_node& root, const TGameData& data) {
  // Comments and unknown element names are passed over, and generator elements count only on a
  // hunt field. Only a TFileAbort leaves this loop early.
  for (pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    std::string_view name = child.name();
    if (name == "warpgate") ReadWarpGate(field, child);
    else if (name == "episodegate") ReadEpisodeGate(field, child, data);
    else if (name == "vmachine") ReadVMachine(field, child);
    else if (name == "locker") field.Add(ReadCommon<TLocker>(child));
    else if (name == "hairdresser") field.Add(ReadCommon<THairDresser>(child));
    else if (name == "npc") ReadNpcInto(field, child, data);
    else if (name == "generator" && field.IsHuntField()) ReadGenerator(field, child, data);
  }
}

}  // namespace

int LoadScore(TField& field, const std::filesystem::path& folder, const TGameData& data) {
  // Cleared before reading, so a folder whose files all fail leaves the field with none of its
  // former objects.
  field.FieldObjectList.Clear();
  field.NpcList.Clear();
  field.WarpGateList.clear();
  return LoadXmlFolder(folder, [&](const std::filesystem::path&, const pugi::xml_node& root) {
    try {
      ReadFile(field, root, data);
      return true;
    } catch (const TFileAbort&) {
      // This marks the file as cut short; the TFileAbort goes no further than this callback.
      return false;
    }
  });
}
