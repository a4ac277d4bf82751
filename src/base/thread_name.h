// NameThisThread: gives the calling thread a short name that top -H, ps -L and the profilers
// show, so an operator can tell the network threads, the flushers and the frame loop apart.
// Stateless.
#pragma once

#include <string>

// Names longer than the system allows (15 bytes) are cut.
void NameThisThread(const std::string& name);
