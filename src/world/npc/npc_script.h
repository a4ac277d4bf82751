// The NPC script language: instructions read from XML elements (conditions, switches, variable
// arithmetic, character and system values, items, messages, sounds, jumps and library calls),
// the score library of named functions (score/lib/*.xml) and the two runners, one for NPC
// scripts and one for library functions. Scripts are built at load time and never changed by
// running; all state lives in the character. Runs under the global lock.
//
// Runners walk blocks with an explicit stack and follow jumps in a loop, never by native
// recursion; each request is bounded by TNpcEnv's time limit, instruction cap and block depth.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/points.h"
#include "world/npc/script_value.h"

class TChara;
class TNpcScriptInstruction;
struct TNpcEnv;

using TNpcScriptInstructions = std::vector<std::unique_ptr<TNpcScriptInstruction>>;

struct TNpcScriptContext {
  bool IsStatic = false;
  TChara* Chara = nullptr;
  TScriptValueList* Variables = nullptr;
  const TNpcEnv* Env = nullptr;
  bool DoJump = false;
  std::string JumpLabel;
  const TNpcScriptInstructions* NextInstructions = nullptr;

  void Reset() {
    DoJump = false;
    JumpLabel.clear();
    NextInstructions = nullptr;
  }
};

class TNpcScriptInstruction {
 public:
  virtual ~TNpcScriptInstruction() = default;
  // Errors are EScriptException with the player-facing message.
  virtual void Execute(TNpcScriptContext& context) const = 0;
};

enum class TNpcScriptOperator : uint8_t {
  nsoEqual, nsoNotEqual, nsoGreaterEqual, nsoLessEqual, nsoDefined, nsoNotDefined,
  nsoBeItem, nsoCoItem, nsoEnItem
};
enum class TNpcScriptFunction : uint8_t { nsfSet, nsfAdd, nsfSub, nsfMul, nsfDiv, nsfMod, nsfInc, nsfDec, nsfRnd };
enum class TNpcScriptCharInfoType : uint8_t {
  citName, citGrade, citBlood, citTaff, citSchool, citSex, citLevel, citHp, citMaxHp, citExp, citMaxExp
};
enum class TNpcScriptSysInfoType : uint8_t { sitClock, sitPlayer };
enum class TNpcScriptDateTimeType : uint8_t { dttYear, dttMonth, dttDay, dttHour, dttMinute, dttSecond };
enum class TNpcScriptHandleItemKind : uint8_t {
  ikAddBeItem, ikAddCoItem, ikAddEnItem, ikDelBeItem, ikDelCoItem, ikDelEnItem
};
enum class TNpcScriptSoundType : uint8_t { stBGM, stSE };

// Reads one element into an instruction: null for "else" (which attaches itself to the compare
// before it in `block`) and for names that are not instructions. A missing or bad value, an
// unknown type name or an unclosed "${" throws (TXmlValueError or EScriptException).
std::unique_ptr<TNpcScriptInstruction> ReadInstruction(const pugi::xml_node& node, TNpcScriptInstructions& block);
// Reads the element's children in order into `block`, skipping comments.
void ReadInstructionBlock(const pugi::xml_node& parent, TNpcScriptInstructions& block);

class TNpcScoreFunction {
 public:
  TNpcScoreFunction(std::string name) : FName(std::move(name)) {}
  const std::string& Name() const { return FName; }
  const TNpcScriptInstructions& Instructions() const { return FInstructions; }
  TNpcScriptInstructions& Instructions() { return FInstructions; }

 private:
  std::string FName;
  TNpcScriptInstructions FInstructions;
};

// The library functions by key: the file's name without extension in lower case, a full stop,
// the function's name ("system.onlogin"). Look-up is exact.
class TNpcScoreLibrary {
 public:
  // Clears, then reads every score/lib/*.xml in file-name order. A file that does not load is
  // skipped; a function that fails ends the reading of its file with the file-level line.
  // Returns the number of such files.
  int LoadFromFolder(const std::filesystem::path& folder);
  // Reads the "function" children of one file's root under `nameSpace`; throws on the first
  // function that fails (the functions before it stay).
  void LoadFromNode(const std::string& nameSpace, const pugi::xml_node& root);
  // Adds under nameSpace + "." + the function's name; an existing key throws.
  void Add(const std::string& nameSpace, std::unique_ptr<TNpcScoreFunction> function);
  const TNpcScoreFunction* GetFunction(const std::string& key) const;
  void Clear() { FFunctions.clear(); }
  size_t Count() const { return FFunctions.size(); }

  // Runs a library function for the character with a fresh context; true when it exists and
  // ran to its end. Errors go to the error log as "ScoreLibraryError: %s" (and to the player
  // in red when not static).
  bool CallFunction(const std::string& key, TChara& chara, bool isStatic, const TNpcEnv& env) const;

 private:
  std::map<std::string, std::unique_ptr<TNpcScoreFunction>> FFunctions;
};

// How a run of a block ended.
struct TNpcScriptRunResult {
  enum TEnd : uint8_t { reCompleted, reJumped, reStopped } End = reCompleted;
  std::string JumpLabel;  // for reJumped
};

// The guard of one request: started when the request arrived, counting the instructions run.
struct TNpcRunGuard {
  uint32_t StartTime = 0;
  int64_t Executed = 0;
  // True when the request has run out of time, instructions or depth.
  bool Exceeded(const TNpcEnv& env, size_t depth) const;
};

// The infinite-loop line sent and logged when a guard stops a run.
inline constexpr const char* kInfiniteLoopText = "無限ループの疑いがあるため、処理を中断しました.";

// Runs the block to its end, to a jump (when followJumps; a library run ignores jumps) or to the
// guard. Errors propagate as EScriptException; instructions before an error keep their effects.
TNpcScriptRunResult RunScriptBlock(const TNpcScriptInstructions& block, TNpcScriptContext& context,
                                   TNpcRunGuard& guard, bool followJumps);
