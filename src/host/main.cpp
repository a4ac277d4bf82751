// Entry point of the server program.
#include "host/log.h"

int main(int argc, char** argv) {
  LogLine("\"Morvane\" 起動中...");
  return 0;
}
