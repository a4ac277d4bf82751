#include "net/net_pool.h"

#include <algorithm>

#include "base/log.h"
#include "base/thread_name.h"

TNetPool::TNetPool(unsigned threads) : FWork(asio::make_work_guard(FIo)) {
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
  for (unsigned i = 0; i < threads; ++i)
    FThreads.emplace_back([this] {
      NameThisThread("net");
      for (;;) {
        try {
          FIo.run();
          return;
        } catch (const std::exception& e) {
          // Handlers catch their own errors; anything reaching here is a fault of the net layer.
          LogErrorFormat("Net: %s", e.what());
        }
      }
    });
}

TNetPool::~TNetPool() { Stop(); }

void TNetPool::Stop() {
  FWork.reset();
  FIo.stop();
  for (std::thread& t : FThreads)
    if (t.joinable()) t.join();
  FThreads.clear();
}
