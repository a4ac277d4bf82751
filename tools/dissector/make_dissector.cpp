// make-dissector: writes the Wireshark (4.0, Lua 5.2) dissector of our protocol from the protocol
// layer's message list and wire layouts, so that it can never fall behind them.
//   make-dissector FILE   (or standard output without FILE)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/wire_layout.h"

namespace {

using enum TWireType;

const char* LuaType(TWireType t) {
  switch (t) {
    case wtU8: return "u8";
    case wtI8: return "i8";
    case wtU16: return "u16";
    case wtI32: return "i32";
    case wtU32: return "u32";
    case wtI64: return "i64";
    case wtFloat: return "float";
    case wtBool8: return "bool8";
    case wtBool32: return "bool32";
    case wtRC: return "rc";
    case wtAStr: return "astr";
    case wtWStr: return "wstr";
    case wtWStrWithLen: return "wstrlen";
    case wtPad: return "pad";
    case wtRecord: return "rec";
  }
  return "pad";
}

// The ProtoField constructor and display base of a field's type.
std::string ProtoFieldCall(const TWireField& f, const std::string& abbrev) {
  std::string label = "\"" + std::string(f.Name) + "\"";
  switch (f.Type) {
    case wtU8: case wtBool8: return "ProtoField.uint8(\"" + abbrev + "\", " + label + ", base.DEC)";
    case wtI8: return "ProtoField.int8(\"" + abbrev + "\", " + label + ", base.DEC)";
    case wtU16: return "ProtoField.uint16(\"" + abbrev + "\", " + label + ", base.DEC)";
    case wtI32: return "ProtoField.int32(\"" + abbrev + "\", " + label + ", base.DEC)";
    case wtU32: case wtBool32: case wtRC: return "ProtoField.uint32(\"" + abbrev + "\", " + label + ", base.DEC)";
    case wtI64: return "ProtoField.int64(\"" + abbrev + "\", " + label + ", base.DEC)";
    case wtFloat: return "ProtoField.float(\"" + abbrev + "\", " + label + ")";
    default: return "ProtoField.string(\"" + abbrev + "\", " + label + ")";
  }
}

class TGenerator {
 public:
  void Collect(const TWireRecord& record) {
    auto [it, added] = FNames.emplace(record.Name, &record);
    if (!added) {
      if (it->second != &record) throw std::logic_error(std::string("two wire records named ") + record.Name);
      return;
    }
    for (const TWireField& f : record.Fields)
      if (f.Type == wtRecord) Collect(*f.Record);
    FRecords.push_back(&record);  // a record after the records it holds
  }

  void Write(std::ostream& out) {
    out << "-- The Wireshark dissector of the morvane protocol, written by make-dissector from the\n"
           "-- server's message list and wire layouts: do not edit, run `make dissector` again.\n"
           "-- Wireshark 4.0 or later (Lua 5.2).\n"
           "local morvane = Proto(\"morvane\", \"Morvane\")\n"
           "local F = {}\n"
           "local R = {}\n"
           "local M = {}\n";
    int next = 1;
    for (const TWireRecord* record : FRecords) {
      std::ostringstream fields;
      for (const TWireField& f : record->Fields) {
        fields << "  {name = \"" << f.Name << "\", t = \"" << LuaType(f.Type) << "\"";
        if (f.Size) fields << ", size = " << f.Size;
        if (f.Count != 1) fields << ", count = " << f.Count;
        if (f.CountField) fields << ", countf = \"" << f.CountField << "\"";
        if (f.FlagField) fields << ", flag = \"" << f.FlagField << "\", bit = " << f.FlagBit;
        if (f.Type == wtRecord) fields << ", rec = \"" << f.Record->Name << "\"";
        if (f.Type != wtRecord && f.Type != wtPad) {
          out << "F[" << next << "] = "
              << ProtoFieldCall(f, std::string("morvane.") + record->Name + "." + f.Name) << "\n";
          fields << ", f = F[" << next++ << "]";
        }
        fields << "},\n";
      }
      out << "R[\"" << record->Name << "\"] = {\n" << fields.str() << "}\n";
    }
    for (const TWireMessage& m : WireMessages()) {
      out << "M[#M + 1] = {id = " << m.ID << ", name = \"" << m.Name << "\", c2s = "
          << (m.Direction == TMessageDirection::mdClientToServer ? "true" : "false")
          << ", services = " << int(m.Services);
      if (m.Body) out << ", body = \"" << m.Body->Name << "\"";
      out << "}\n";
    }
    out << kEngine;
  }

 private:
  static const char* const kEngine;
  std::map<std::string, const TWireRecord*> FNames;
  std::vector<const TWireRecord*> FRecords;
};

// The part of the dissector that does not depend on the layouts.
const char* const TGenerator::kEngine = R"lua(
local SERVICE_LOGIN, SERVICE_SCHOOL, SERVICE_ATTRACTION, SERVICE_COMM, SERVICE_ADMIN = 1, 2, 4, 8, 16
local SERVICE_NAMES = {[1] = "login", [2] = "school", [4] = "attraction", [8] = "community", [16] = "admin"}

local f_length = ProtoField.uint32("morvane.length", "Body length", base.DEC)
local f_id = ProtoField.uint16("morvane.id", "Message ID", base.DEC)
local f_name = ProtoField.string("morvane.name", "Message")
local f_direction = ProtoField.string("morvane.direction", "Direction")
local f_service = ProtoField.string("morvane.service", "Service")
local f_body = ProtoField.bytes("morvane.body", "Body")
local fields = {f_length, f_id, f_name, f_direction, f_service, f_body}
for _, field in ipairs(F) do fields[#fields + 1] = field end
morvane.fields = fields

local e_malformed = ProtoExpert.new("morvane.malformed", "Frame length disagrees with the message's layout",
                                    expert.group.MALFORMED, expert.severity.ERROR)
morvane.experts = {e_malformed}

morvane.prefs.login_port = Pref.uint("Login service port", 10000, "TCP port of the login service")
morvane.prefs.school_port = Pref.uint("School service port", 10002, "TCP port of the school service")
morvane.prefs.attraction_port = Pref.uint("Attraction service port", 10003, "TCP port of the attraction service")
morvane.prefs.community_port = Pref.uint("Community service port", 10004, "TCP port of the community service")
morvane.prefs.admin_port = Pref.uint("Admin service port", 10010, "TCP port of the admin service")

-- Messages by direction and ID; the admin protocol's apart (its IDs are below the game's).
local by_key = {}
local function key(admin, c2s, id)
  return (admin and "a" or "g") .. (c2s and ">" or "<") .. id
end
for _, m in ipairs(M) do by_key[key(m.services == SERVICE_ADMIN, m.c2s, m.id)] = m end

-- Service by port, from the preferences (registered once the dissector exists, at the end).
local ports = {}

local SIZES = {u8 = 1, i8 = 1, bool8 = 1, u16 = 2, i32 = 4, u32 = 4, bool32 = 4, rc = 4, i64 = 8, float = 4}

-- UTF-16LE code units up to the first zero unit, as UTF-8.
local function utf16_text(range)
  local out, len, i = {}, range:len(), 0
  while i + 1 < len do
    local u = range(i, 2):le_uint()
    if u == 0 then break end
    i = i + 2
    if u >= 0xD800 and u < 0xDC00 and i + 1 < len then
      local low = range(i, 2):le_uint()
      if low >= 0xDC00 and low < 0xE000 then
        u = 0x10000 + (u - 0xD800) * 0x400 + (low - 0xDC00)
        i = i + 2
      end
    end
    if u < 0x80 then
      out[#out + 1] = string.char(u)
    elseif u < 0x800 then
      out[#out + 1] = string.char(0xC0 + math.floor(u / 64), 0x80 + u % 64)
    elseif u < 0x10000 then
      out[#out + 1] = string.char(0xE0 + math.floor(u / 4096), 0x80 + math.floor(u / 64) % 64, 0x80 + u % 64)
    else
      out[#out + 1] = string.char(0xF0 + math.floor(u / 262144), 0x80 + math.floor(u / 4096) % 64,
                                  0x80 + math.floor(u / 64) % 64, 0x80 + u % 64)
    end
  end
  return table.concat(out)
end

-- Code page 932 text up to the first zero byte; bytes beyond ASCII are shown as \xNN (Wireshark
-- 4.0 has no Shift-JIS decoder).
local function ansi_text(range)
  local out = {}
  for i = 0, range:len() - 1 do
    local b = range(i, 1):uint()
    if b == 0 then break end
    out[#out + 1] = b < 0x80 and string.char(b) or string.format("\\x%02X", b)
  end
  return table.concat(out)
end

-- Dissects the fields of a record from off; the offset after it, or nil when the frame ends first.
local function walk(rec, tvb, tree, off, stop)
  local values = {}
  for _, fd in ipairs(R[rec]) do
    local present = true
    if fd.flag then present = bit32.band(values[fd.flag] or 0, fd.bit) ~= 0 end
    if present then
      local n = fd.count or 1
      if fd.countf then n = values[fd.countf] or 0 end
      local array = fd.count ~= nil or fd.countf ~= nil
      for i = 1, n do
        if off >= stop and fd.t ~= "pad" then return nil end
        local index = array and ("[" .. (i - 1) .. "]") or ""
        if fd.t == "rec" then
          local sub = tree:add(tvb(off, 1), fd.name .. index)
          local start = off
          off = walk(fd.rec, tvb, sub, off, stop)
          if not off then return nil end
          sub:set_len(off - start)
        else
          local size = SIZES[fd.t] or fd.size
          if fd.t == "wstrlen" then
            if off + 2 > stop then return nil end
            size = 2 + tvb(off, 2):le_uint()
          end
          if off + size > stop then return nil end
          if fd.t ~= "pad" then
            local range = tvb(off, size)
            local item
            if fd.t == "wstr" then
              item = tree:add(fd.f, range, utf16_text(range))
            elseif fd.t == "wstrlen" then
              item = tree:add(fd.f, range, size > 2 and utf16_text(range(2, size - 2)) or "")
            elseif fd.t == "astr" then
              item = tree:add(fd.f, range, ansi_text(range))
            else
              item = tree:add_le(fd.f, range)
              if not array and size <= 4 and fd.t ~= "float" then values[fd.name] = range:le_uint() end
            end
            if array then item:append_text(" " .. index) end
          end
          off = off + size
        end
      end
    end
  end
  return off
end

-- Which service a segment belongs to and whether it goes to the server: by the service ports,
-- or, on a port given with Decode As, taking the lower port for the server's.
local function classify(pinfo)
  local service = ports[pinfo.dst_port]
  if service then return service, true end
  service = ports[pinfo.src_port]
  if service then return service, false end
  return nil, pinfo.dst_port < pinfo.src_port
end

local function service_text(services)
  local names = {}
  for _, bit in ipairs({SERVICE_LOGIN, SERVICE_SCHOOL, SERVICE_ATTRACTION, SERVICE_COMM, SERVICE_ADMIN}) do
    if bit32.band(services, bit) ~= 0 then names[#names + 1] = SERVICE_NAMES[bit] end
  end
  return table.concat(names, "/")
end

local function frame_length(tvb, pinfo, offset)
  return 6 + tvb(offset, 4):le_uint()
end

-- The Info column lists the messages of a segment; the first one of a segment replaces TCP's text.
local info_packet = -1

local function dissect_frame(tvb, pinfo, tree)
  local length = tvb(0, 4):le_uint()
  local id = tvb(4, 2):le_uint()
  local service, c2s = classify(pinfo)
  local admin = service == SERVICE_ADMIN or (service == nil and id < 20000)
  local m = by_key[key(admin, c2s, id)]
  local name = m and m.name or ("unknown message " .. id)
  local direction = c2s and "client to server" or "server to client"
  local where = service and SERVICE_NAMES[service] or (m and service_text(m.services) or "unknown service")
  local t = tree:add(morvane, tvb(), "Morvane, " .. name .. " (" .. id .. "), " .. direction .. ", " .. where)
  t:add_le(f_length, tvb(0, 4))
  t:add_le(f_id, tvb(4, 2))
  t:add(f_name, tvb(4, 2), name)
  t:add(f_direction, tvb(4, 2), direction)
  t:add(f_service, tvb(4, 2), where)
  local stop = 6 + length
  if m and m.body then
    local off = 6
    if stop > 6 or #R[m.body] > 0 then off = walk(m.body, tvb, t, 6, stop) end
    if off ~= stop then
      t:add_proto_expert_info(e_malformed, "Body of " .. length .. " bytes, layout of " .. name ..
                              (off and (" takes " .. (off - 6)) or " runs past it"))
    end
  elseif length > 0 then
    t:add(f_body, tvb(6, length))
  end
  if info_packet ~= pinfo.number then
    pinfo.cols.info:set(name)
    info_packet = pinfo.number
  else
    pinfo.cols.info:append(", " .. name)
  end
  return stop
end

function morvane.dissector(tvb, pinfo, tree)
  pinfo.cols.protocol = "MORVANE"
  info_packet = -1
  dissect_tcp_pdus(tvb, tree, 4, frame_length, dissect_frame, true)
  return tvb:len()
end

local tcp_table = DissectorTable.get("tcp.port")
local function register_ports()
  for port, _ in pairs(ports) do tcp_table:remove(port, morvane) end
  ports = {}
  ports[morvane.prefs.login_port] = SERVICE_LOGIN
  ports[morvane.prefs.school_port] = SERVICE_SCHOOL
  ports[morvane.prefs.attraction_port] = SERVICE_ATTRACTION
  ports[morvane.prefs.community_port] = SERVICE_COMM
  ports[morvane.prefs.admin_port] = SERVICE_ADMIN
  for port, _ in pairs(ports) do tcp_table:add(port, morvane) end
end
register_ports()
tcp_table:add_for_decode_as(morvane)
function morvane.prefs_changed() register_ports() end
)lua";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fputs("Usage: make-dissector [FILE]\n", stderr);
    return 2;
  }
  try {
    TGenerator generator;
    for (const TWireMessage& m : WireMessages())
      if (m.Body) generator.Collect(*m.Body);
    if (argc == 1) {
      generator.Write(std::cout);
      return 0;
    }
    std::ofstream file(argv[1]);
    generator.Write(file);
    file.close();
    if (!file) throw std::runtime_error(std::string("cannot write ") + argv[1]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-dissector: %s\n", e.what());
    return 1;
  }
}
