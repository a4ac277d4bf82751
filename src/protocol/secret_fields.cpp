/*
 * Finds a frame's layout by its little-endian ID, reads the body against it with ReadWire, and
 * zeroes the byte range of each value marked Secret. A frame it cannot place is zeroed whole.
 */
#include "protocol/secret_fields.h"

#include <algorithm>

#include "protocol/wire_layout.h"
#include "protocol/wire_walk.h"

namespace {

// Recurses into nested records, so a Secret field inside a shared record such as kAccountInfo
// still counts.
bool HasSecret(const TWireRecord& record) {
  return std::any_of(record.Fields.begin(), record.Fields.end(), [](const TWireField& f) {
    return f.Secret || (f.Type == TWireType::wtRecord && HasSecret(*f.Record));
  });
}

}  // namespace

void BlankSecretFields(std::span<uint8_t> idAndBody, TMessageDirection direction, bool admin) {
  if (idAndBody.size() < 2) return;
  std::span<uint8_t> body = idAndBody.subspan(2);
  const TWireMessage* message = FindWireMessage(uint16_t(idAndBody[0] | idAndBody[1] << 8), direction, admin);
  if (!message) return std::fill(body.begin(), body.end(), 0);
  if (!message->Body || !HasSecret(*message->Body)) return;
  TWireReading reading = ReadWire(*message->Body, body);
  if (!reading.Complete) return std::fill(body.begin(), body.end(), 0);
  for (const TWireValue& v : reading.Values) {
    if (!v.Secret) continue;
    size_t keep = v.Type == TWireType::wtWStrWithLen ? 2 : 0;  // the byte count
    std::fill_n(body.begin() + ptrdiff_t(v.Offset + keep), v.Size - keep, 0);
  }
}
