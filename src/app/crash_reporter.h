// The last-resort reporter: for an exception nothing caught and for a fatal signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) it writes the error lines "Message: %s" and "Address: 0x%p"
// (standard error and "error.log"), then lets the process end as the runtime would.
// Installed once by the main thread at the start of start-up.
#pragma once

void InstallCrashReporter();
