// The wire layouts of the messages whose body is fixed in form, as constant tables: each record
// is a list of named fields in wire order (integers, floats, fixed and counted texts, padding,
// nested records, arrays of a fixed or a counted length, parts present when a flag bit is set).
// The writers and readers are tested against these tables, the dissector generator walks them,
// and a frame recorder finds the password fields in them. Constant data, any thread.
#pragma once

#include <cstdint>
#include <span>

#include "protocol/catalogue.h"

enum class TWireType : uint8_t {
  wtU8,
  wtI8,
  wtU16,
  wtI32,
  wtU32,
  wtI64,
  wtFloat,
  wtBool8,         // ByteBool
  wtBool32,        // LongBool
  wtRC,            // result code: 1 is success
  wtAStr,          // Size bytes of code page 932 text, zero-padded
  wtWStr,          // Size bytes of UTF-16LE text, zero-padded
  wtWStrWithLen,   // 16-bit byte count, then that many bytes of UTF-16LE text with a zero unit
  wtPad,           // Size bytes the reader skips (0x00 or 0xCC as the writer fills them)
  wtRecord,        // the fields of Record
};

struct TWireRecord;

struct TWireField {
  const char* Name = "";
  TWireType Type = TWireType::wtI32;
  int Size = 0;                          // bytes of wtAStr, wtWStr and wtPad
  const TWireRecord* Record = nullptr;   // wtRecord
  int Count = 1;                         // a fixed array of Count
  const char* CountField = nullptr;      // or as many as this earlier integer field of the record says
  const char* FlagField = nullptr;       // present only when FlagBit is set in this earlier field
  int32_t FlagBit = 0;
  bool Secret = false;                   // a password: a recorder blanks it
};

struct TWireRecord {
  const char* Name;
  std::span<const TWireField> Fields;
};

// The admin protocol's messages travel on the admin service only; their IDs are below the game's.
constexpr uint8_t kWireAdminService = 16;

struct TWireMessage {
  uint16_t ID;
  const char* Name;
  TMessageDirection Direction;
  uint8_t Services;                   // TServiceKind bits, or kWireAdminService
  const TWireRecord* Body = nullptr;  // null when the body has no fixed layout
};

// Every message: the game catalogue's entries with their layouts where the body is fixed, then
// the admin protocol's. Ordered by service group, then ID.
std::span<const TWireMessage> WireMessages();
const TWireMessage* FindWireMessage(uint16_t id, TMessageDirection direction, bool admin);

// The shared records, for the tests of their writers.
const TWireRecord& CharDispInfoLayout();
const TWireRecord& PCInfoLayout();
const TWireRecord& RoomInfoLayout();
const TWireRecord& AccountInfoLayout();
