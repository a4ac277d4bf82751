// TServiceDeps: what the sessions of every service use of the rest of the server: the world, the
// settings and the command list. Made once by the main object and handed to each service, which
// hands it to each new session. The objects it names outlive every service.
#pragma once

class TCommandList;
class TGameWorld;
class TSettings;

struct TServiceDeps {
  TGameWorld& World;
  const TSettings& Settings;
  TCommandList& Commands;
};
