// A minimal HTTP/1.0 GET over plain TCP, used once at start-up to ask the address-echo service
// for the server's public address. Blocking, with its own short-lived io_context; any thread.
#pragma once

#include <chrono>
#include <string>

// The body of the answer to GET url ("http://host[:port][/path]"). Throws std::runtime_error on
// a malformed URL, a network error, a status other than 200 or a timeout.
std::string HttpGet(const std::string& url, std::chrono::milliseconds timeout = std::chrono::seconds(10));
