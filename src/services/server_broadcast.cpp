/*
 * Sends world broadcasts through the school and attraction services: world packets reach both
 * except the excluded character's connection, school packets reach school only.
 */
#include "services/server_broadcast.h"

#include "net/server_base.h"
#include "services/game/game_session.h"

void TServerBroadcast::ToWorld(const IKelPacket& packet, const ICharaConnection* excluded) {
  const ISessionConnection* connection = TGameSession::ConnectionOf(excluded);
  FSchool.BroadcastPacket(packet, connection);
  FAttraction.BroadcastPacket(packet, connection);
}

void TServerBroadcast::ToSchool(const IKelPacket& packet) { FSchool.BroadcastPacket(packet); }
