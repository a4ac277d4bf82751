// TServiceSet: the five services of the server (admin, login, school, attraction, community, in
// the order they are opened and closed) and the world broadcast they carry, made and wired from
// the service dependencies. Owned by the main object (or a test's in-process world); the
// services outlive their sessions, the dependencies outlive the services.
#pragma once

#include <memory>

#include "net/server_base.h"
#include "services/server_broadcast.h"
#include "services/service_deps.h"

struct TNetContext;

struct TServiceSet {
  std::unique_ptr<TServerBase> Admin, Login, School, Attraction, Comm;
  std::unique_ptr<TServerBroadcast> Broadcast;

  // The services on the ports of the settings (not opened yet), the admin service working on
  // the world's accounts and store; the world's broadcasts go to the school and attraction
  // services from now on. Takes the global lock briefly.
  static TServiceSet Create(TNetContext& context, const TServiceDeps& deps);

  // Every service, in the order of opening and closing.
  template <typename F>
  void ForEach(F f) {
    for (auto* s : {&Admin, &Login, &School, &Attraction, &Comm})
      if (*s) f(**s);
  }
};
