/*
 * Starts one throwaway PostgreSQL cluster per test process from the newest installed server
 * programs and hands out fresh databases in it. Shared builds the cluster on its first call. The
 * constructor runs initdb and pg_ctl through RunServerProgram, which forks and, when the tests run
 * as root, drops to the postgres user. NewDatabase creates numbered databases over the folder's
 * Unix socket, and the destructor stops the server before the temporary folder is removed.
 */
#include "support/pg_cluster.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "morvane";
constexpr const char* kServerUser = "postgres";

// The newest installed server's programs, as Debian lays them out.
fs::path FindBinDir() {
  std::vector<fs::path> found;
  std::error_code ec;
  // A missing /usr/lib/postgresql sets ec and yields no entries instead of throwing.
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec))
    if (fs::exists(entry.path() / "bin" / "pg_ctl") && fs::exists(entry.path() / "bin" / "initdb"))
      found.push_back(entry.path() / "bin");
  if (found.empty()) return {};
  // The highest numeric version folder wins, for example 16 over 15; std::stoi throws on a folder
  // name that does not start with a number.
  return *std::max_element(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
    return std::stoi(a.parent_path().filename()) < std::stoi(b.parent_path().filename());
  });
}

}  // namespace

std::string TPgCluster::Missing() {
  return "PostgreSQL server programs not found under /usr/lib/postgresql/*/bin (install postgresql)";
}

TPgCluster* TPgCluster::Shared() {
  // Built once; a constructor that throws leaves it unbuilt, so a later call tries again, while
  // missing programs are kept as nullptr.
  static std::unique_ptr<TPgCluster> cluster = []() -> std::unique_ptr<TPgCluster> {
    fs::path bin = FindBinDir();
    if (bin.empty()) return nullptr;
    return std::unique_ptr<TPgCluster>(new TPgCluster(bin));
  }();
  return cluster.get();
}

TPgCluster::TPgCluster(fs::path binDir) : FBinDir(std::move(binDir)) {
  // When run as root, the folder is handed to postgres before initdb runs as that user.
  if (geteuid() == 0) {
    const passwd* server = getpwnam(kServerUser);
    if (server == nullptr) throw std::runtime_error("no user postgres to run the test cluster");
    if (chown(FDir.Path().c_str(), server->pw_uid, server->pw_gid) != 0)
      throw std::runtime_error("cannot hand the test cluster's folder to postgres");
  }
  std::string data = (FDir.Path() / "data").string();
  // Creates the data folder with a single user, morvane, trusted without a password.
  RunServerProgram("initdb", {"-D", data, "-U", kUser, "-A", "trust", "-E", "UTF8", "--locale=C", "--no-sync"});
  // No TCP at all; the socket lives in the folder; durability is not what these tests test.
  RunServerProgram("pg_ctl", {"-D", data, "-l", (FDir.Path() / "server.log").string(), "-w", "-o",
                              "-h '' -k '" + FDir.Path().string() + "' -F", "start"});
}

TPgCluster::~TPgCluster() {
  try {
    // Immediate mode stops without a clean shutdown; FDir's destructor, which runs after this
    // body, removes the folder.
    RunServerProgram("pg_ctl", {"-D", (FDir.Path() / "data").string(), "-m", "immediate", "-w", "stop"});
  } catch (const std::exception&) {
    // The folder goes anyway; a server left behind has lost its files.
  }
}

void TPgCluster::RunServerProgram(const std::string& program, const std::vector<std::string>& args) const {
  std::string path = (FBinDir / program).string();
  std::string log = (FDir.Path() / (program + ".log")).string();
  // execv takes non-const char*, so argv points into copies that live until the call returns.
  std::vector<char*> argv{path.data()};
  std::vector<std::string> copies(args);
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Looked up in the parent, before fork.
  const passwd* server = geteuid() == 0 ? getpwnam(kServerUser) : nullptr;
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Groups are set before setuid, because setuid takes away the right to change them; any
    // failure exits with 126.
    if (server != nullptr &&
        (initgroups(kServerUser, server->pw_gid) != 0 || setgid(server->pw_gid) != 0 || setuid(server->pw_uid) != 0))
      _exit(126);
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    // The server must not keep the test's output pipes open after pg_ctl returns.
    int in = open("/dev/null", O_RDONLY);
    dup2(in, STDIN_FILENO);
    execv(argv[0], argv.data());
    // Reached only when execv fails.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal and a non-zero exit both throw, naming the log file.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(program + " failed for the test cluster: see " + log);
}

std::string TPgCluster::Uri(const std::string& database) const {
  // host names a folder, so libpq connects through the Unix socket in it.
  return fmt::format("postgresql://{}@/{}?host={}", kUser, database, FDir.Path().string());
}

std::string TPgCluster::NewDatabase() {
  // Names run test1, test2 and so on within this cluster.
  std::string name = "test" + std::to_string(++FDatabases);
  PGconn* admin = PQconnectdb(Uri("postgres").c_str());
  // The name is this counter's, never outside text: a database name cannot be a parameter.
  PGresult* result = PQexec(admin, ("CREATE DATABASE " + name).c_str());
  bool made = PQresultStatus(result) == PGRES_COMMAND_OK;
  // Read before PQfinish, because the message belongs to the connection.
  std::string reason = PQerrorMessage(admin);
  PQclear(result);
  PQfinish(admin);
  if (!made) throw std::runtime_error("cannot create a test database: " + reason);
  return Uri(name);
}
