// TNetPool: the one Asio io_context of the process and the small pool of threads that run it.
// All sockets of all services live on it; each connection serialises its own work on a strand.
// Owned by TMorvane (or a test); outlives every service built on it.
#pragma once

#include <asio.hpp>

#include <thread>
#include <vector>

class TNetPool {
 public:
  // threads == 0 picks the number of processors, at least 2 and at most 4.
  explicit TNetPool(unsigned threads = 0);
  ~TNetPool();
  TNetPool(const TNetPool&) = delete;
  TNetPool& operator=(const TNetPool&) = delete;

  asio::io_context& Io() { return FIo; }
  // Lets the threads finish and joins them; idempotent.
  void Stop();

 private:
  asio::io_context FIo;
  asio::executor_work_guard<asio::io_context::executor_type> FWork;
  std::vector<std::thread> FThreads;
};
