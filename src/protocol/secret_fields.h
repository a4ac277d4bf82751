// Blanks the password fields of a frame before it is kept anywhere (a recorded capture): each
// field its wire layout marks Secret is overwritten with zero bytes, so the frame keeps its length
// and still decodes. Plain function, any thread.
#pragma once

#include <cstdint>
#include <span>

#include "protocol/catalogue.h"

// `idAndBody` is one frame without its length: the 16-bit ID, then the body; `admin` for a frame
// of the admin protocol, whose IDs mean other messages.
// - A body that fits its layout: its Secret fields are zeroed (a counted text keeps its count and
//   loses its characters).
// - A body that does not fit a layout with a Secret field (cut short, a count beyond it): the
//   whole body is zeroed, as the password's place in it is unknown.
// - A message the table knows without a layout carries no password: kept as it is. A message the
//   table does not know at all is zeroed.
void BlankSecretFields(std::span<uint8_t> idAndBody, TMessageDirection direction, bool admin);
