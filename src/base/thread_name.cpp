/*
 * Sets the calling thread's name, cut to the first 15 bytes.
 */
#include "base/thread_name.h"

#include <pthread.h>

void NameThisThread(const std::string& name) {
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}
