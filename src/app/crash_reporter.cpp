#include "app/crash_reporter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "base/log.h"

namespace {

// Local time offset from UTC, taken at installation: the signal path cannot call localtime.
long gUtcOffset = 0;

// --- async-signal-safe writing of one error line -----------------------------------------------

struct TLineBuffer {
  char Data[256];
  size_t Size = 0;
  void Put(const char* s) {
    while (*s && Size < sizeof Data) Data[Size++] = *s++;
  }
  void PutDigits(unsigned long v, int width) {
    char tmp[24];
    int n = 0;
    do {
      tmp[n++] = char('0' + v % 10);
      v /= 10;
    } while (v && n < 24);
    while (n < width && n < 24) tmp[n++] = '0';
    while (n > 0 && Size < sizeof Data) Data[Size++] = tmp[--n];
  }
  void PutHex(uintptr_t v) {
    static const char digits[] = "0123456789ABCDEF";
    for (int shift = int(sizeof v * 8) - 4; shift >= 0; shift -= 4)
      if (Size < sizeof Data) Data[Size++] = digits[(v >> shift) & 0xF];
  }
};

// "[yy/mm/dd hh:nn:ss] " from the clock and the saved offset, without any library call that
// may lock (civil-from-days conversion).
void PutTimeStamp(TLineBuffer& b) {
  long t = long(time(nullptr)) + gUtcOffset;
  long days = t / 86400, secs = t % 86400;
  if (secs < 0) secs += 86400, --days;
  long z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
  long doe = z - era * 146097, yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9, y = yoe + era * 400 + (m <= 2);
  b.Put("[");
  b.PutDigits(unsigned(y % 100), 2);
  b.Put("/");
  b.PutDigits(unsigned(m), 2);
  b.Put("/");
  b.PutDigits(unsigned(d), 2);
  b.Put(" ");
  b.PutDigits(unsigned(secs / 3600), 2);
  b.Put(":");
  b.PutDigits(unsigned(secs / 60 % 60), 2);
  b.Put(":");
  b.PutDigits(unsigned(secs % 60), 2);
  b.Put("] ");
}

void WriteSafeErrorLine(TLineBuffer& b) {
  (void)!write(STDERR_FILENO, b.Data, b.Size);
  (void)!write(STDERR_FILENO, "\n", 1);
  int fd = open("error.log", O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) {
    (void)!write(fd, b.Data, b.Size);
    (void)!write(fd, "\r\n", 2);
    close(fd);
  }
}

const char* SignalMessage(int sig) {
  switch (sig) {
    case SIGSEGV: return "Access violation (SIGSEGV)";
    case SIGBUS: return "Bus error (SIGBUS)";
    case SIGFPE: return "Arithmetic error (SIGFPE)";
    case SIGILL: return "Illegal instruction (SIGILL)";
    case SIGABRT: return "Aborted (SIGABRT)";
    default: return "Fatal signal";
  }
}

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
  uintptr_t address = reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr);
#if defined(__x86_64__)
  // The instruction that faulted, rather than the data address it touched.
  if (context) address = uintptr_t(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#endif
  TLineBuffer message;
  PutTimeStamp(message);
  message.Put("Message: ");
  message.Put(SignalMessage(sig));
  WriteSafeErrorLine(message);
  TLineBuffer where;
  PutTimeStamp(where);
  where.Put("Address: 0x");
  where.PutHex(address);
  WriteSafeErrorLine(where);
  // Let the default action end the process (and leave a core where enabled).
  signal(sig, SIG_DFL);
  raise(sig);
}

// --- uncaught exceptions ----------------------------------------------------------------------

// The code address of the throw: the caller of __cxa_throw on the current stack, which the
// runtime has not unwound when no handler was found.
void* ThrowAddress() {
  void* frames[32];
  int n = backtrace(frames, 32);
  for (int i = 0; i + 1 < n; ++i) {
    Dl_info info;
    if (dladdr(frames[i], &info) && info.dli_sname && std::strcmp(info.dli_sname, "__cxa_throw") == 0)
      return frames[i + 1];
  }
  return n > 1 ? frames[1] : nullptr;
}

void OnTerminate() {
  std::string message = "unknown error";
  if (auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
      if (const char* type = abi::__cxa_current_exception_type() ? abi::__cxa_current_exception_type()->name() : nullptr)
        message = type;
    }
  } else {
    message = "terminate called without an active exception";
  }
  LogErrorFormat("Message: %s", message);
  // %p would add its own "0x"; the address is written as the bare hexadecimal number.
  LogError(fmt::format("Address: 0x{:016X}", reinterpret_cast<uintptr_t>(ThrowAddress())));
  signal(SIGABRT, SIG_DFL);  // reported already; the abort below must not report again
  std::abort();
}

}  // namespace

void InstallCrashReporter() {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  gUtcOffset = local.tm_gmtoff;

  std::set_terminate(OnTerminate);
  struct sigaction sa {};
  sa.sa_sigaction = OnFatalSignal;
  sa.sa_flags = SA_SIGINFO | SA_RESETHAND;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &sa, nullptr);
}
