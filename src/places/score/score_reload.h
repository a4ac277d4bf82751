// Rebuilding the world fields' score files while players are on: what each field shows (fixed
// objects, NPCs, warp gates) is taken down on every watching client, read again and shown again,
// and every link a character holds into the old objects is moved to its successor or dropped.
// Called by TGameWorld::ReloadScores under the global lock.
#pragma once

class TEpisodeGate;

// A rebuilt episode gate takes over the lobby of the gate it replaces (the same SubID), with the
// characters and rooms in it; the replaced gate leaves with the new gate's unused lobby.
void TakeOverLobby(TEpisodeGate& oldGate, TEpisodeGate& newGate);
