/*
 * Defines the gate's constructor and destructor where TLobby is complete, so the owned lobby can
 * be deleted.
 */
#include "places/lobby/episode_gate.h"

#include "places/lobby/lobby.h"

TEpisodeGate::TEpisodeGate() : TFieldObject(2, 99) {}
TEpisodeGate::~TEpisodeGate() = default;
