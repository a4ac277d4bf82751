// The sequence a client in an episode receives once it has loaded a field: on its first field
// of the episode the play start, team scores and its arrival to the others; then the minimap,
// the fixed objects, the field's server-made objects, the monsters and characters of its area,
// its own appearance to the others, and the episode's hook. Under the global lock.
#pragma once

class TChara;
class TEpisodeInstance;

void SendEpisodeFieldInfoDone(TChara& chara, TEpisodeInstance& instance);
