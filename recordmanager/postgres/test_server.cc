/*
 * Finds the installed PostgreSQL programs, makes a cluster with initdb in a fresh /tmp directory
 * and starts it on a free loopback port. Each server program runs in a forked child that, when the
 * process is root, first drops to the user chosen in start(). If initdb or the first start fails,
 * start() clears directory_ so the destructor neither stops nor deletes anything, leaving
 * server.log to read. sharedTestServer keeps one server per process in function-local statics, and
 * pointAtNewTable writes pointer files naming a fresh table name on it at each call.
 */
#include "recordmanager/postgres/test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace pf::recordmanager::postgres::testing {

namespace {

// A loopback port no one listens on now.
int freePort() {
  // Binding to port 0 lets the kernel choose a port, and getsockname reads it back. The socket is
  // closed before the server binds, so another process may take the port in between; start()
  // therefore tries up to three ports.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

}  // namespace

std::string TestServer::binaryDirectory() {
  std::vector<std::string> found;
  std::error_code ignored;
  // With the error_code, a missing /usr/lib/postgresql yields no entries instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
    const std::string bin = entry.path().string() + "/bin";
    if (::access((bin + "/initdb").c_str(), X_OK) == 0 &&
        ::access((bin + "/pg_ctl").c_str(), X_OK) == 0)
      found.push_back(bin);
  }
  // The newest version: the longest name, then the largest.
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    // A longer version name sorts after a shorter one, and equal lengths compare as text. For
    // example, "16" sorts after "9", and "16" after "15", so back() is the newest.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  // Empty means not installed, for both start() and sharedTestServer.
  return found.empty() ? std::string() : found.back();
}

std::unique_ptr<TestServer> TestServer::start(std::string& problem) {
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<TestServer> server(new TestServer());
  server->binaries_ = binaryDirectory();
  if (server->binaries_.empty()) {
    problem = "the PostgreSQL server's programs are not installed (/usr/lib/postgresql/*/bin)";
    return nullptr;
  }
  // mkdtemp rewrites the XXXXXX in place, so the name must be a writable array.
  char directory[] = "/tmp/pfpg-XXXXXX";
  if (!::mkdtemp(directory)) {
    problem = "cannot make a directory for the test cluster";
    return nullptr;
  }
  server->directory_ = directory;
  // As root, the directory is handed to the chosen user, whose name runAsServerUser later switches
  // to for every program.
  if (::geteuid() == 0) {
    const passwd* user = ::getpwnam("postgres");
    if (!user) user = ::getpwnam("nobody");
    if (!user || ::chown(directory, user->pw_uid, user->pw_gid) != 0) {
      problem = "running as root, and no user to run the test cluster as";
      return nullptr;
    }
    server->user_ = user->pw_name;
  }
  const std::string data = server->directory_ + "/data";
  // Trust authentication for "pftest" matches the user= line that pointerText writes.
  if (server->runAsServerUser("initdb", {"-D", data, "-U", "pftest", "--auth=trust", "--no-sync",
                                         "-E", "UTF8", "--locale=C"}) != 0) {
    problem = "initdb failed; see " + server->directory_ + "/server.log";
    // With directory_ empty, the destructor skips both stop and remove_all.
    server->directory_.clear();  // kept for a look
    return nullptr;
  }
  // Each attempt takes a new port, in case the previous one was taken before the server bound it.
  for (int attempt = 0; attempt < 3 && !server->running_; ++attempt) {
    server->port_ = freePort();
    server->restart();
  }
  if (!server->running_) {
    problem = "the test cluster did not start; see " + server->directory_ + "/server.log";
    server->directory_.clear();  // kept for a look
    return nullptr;
  }
  return server;
}

TestServer::~TestServer() {
  if (directory_.empty()) return;
  // An immediate stop, since the directory is removed right after.
  if (running_) stop(true);
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

int TestServer::runAsServerUser(const std::string& program,
                                const std::vector<std::string>& arguments) const {
  const std::string path = binaries_ + "/" + program;
  const std::string log = directory_ + "/server.log";
  std::vector<std::string> words{path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // execv needs mutable char pointers; `words` stays alive until execv replaces the process.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The user is looked up in the parent, before fork.
  const passwd* user = user_.empty() ? nullptr : ::getpwnam(user_.c_str());
  const pid_t child = ::fork();
  // Groups are dropped before the uid, because a process that is no longer root can no longer
  // change its groups. Exit 126 marks a setup failure and 127 a failed exec.
  if (child == 0) {
    if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 ||
                 ::setuid(user->pw_uid) != 0))
      ::_exit(126);
    // The log is the server user's, which the server appends to as well.
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // If the log cannot be opened, output goes to the inherited stdout and stderr.
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    if (::chdir(directory_.c_str()) != 0) ::_exit(126);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  // waitpid is retried while it fails, as it does when a signal interrupts it.
  while (child > 0 && ::waitpid(child, &status, 0) < 0) {
  }
  // Returns -1 when fork failed or the child did not exit normally. Callers compare the result
  // with 0, so 126 and 127 count as failures.
  return child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool TestServer::stop(bool immediate) {
  const bool stopped =
      runAsServerUser("pg_ctl", {"-D", directory_ + "/data", "-m", immediate ? "immediate" : "fast",
                                 "-w", "stop"}) == 0;
  // If pg_ctl fails, running_ stays true.
  if (stopped) running_ = false;
  return stopped;
}

bool TestServer::restart() {
  // The machine does not crash under a throwaway cluster, so nothing is
  // synced to disk; the server may, in a test: commits reach the log
  // before they are acknowledged.
  const std::string options = "-k " + directory_ + " -p " + std::to_string(port_) +
                              " -c listen_addresses=127.0.0.1 -c fsync=off"
                              " -c full_page_writes=off";
  // "-w -t 60" makes pg_ctl wait up to 60 seconds for the server to accept connections, so exit
  // status 0 means it is ready.
  running_ =
      runAsServerUser("pg_ctl", {"-D", directory_ + "/data", "-l", directory_ + "/server.log", "-o",
                                 options, "-w", "-t", "60", "start"}) == 0;
  return running_;
}

std::string TestServer::pointerText(const std::string& table) const {
  // A host that is a directory path makes libpq connect over the Unix socket that "-k" placed
  // there, not over TCP.
  return "PFSUITE-POSTGRES 1\nhost=" + directory_ + "\nport=" + std::to_string(port_) +
         "\nuser=pftest\ndbname=postgres\ntable=" + table + "\n";
}

TestServer* sharedTestServer(std::string& problem, bool& installed) {
  // Because of these statics, start() runs once per process. A failed start is never retried, and
  // every later caller gets the same problem.
  static std::unique_ptr<TestServer> server;
  static std::string startProblem;
  static bool tried = false;
  // Set on every call, whatever the outcome of start().
  installed = !TestServer::binaryDirectory().empty();
  if (!tried) {
    tried = true;
    server = TestServer::start(startProblem);
  }
  problem = startProblem;
  return server.get();
}

bool pointAtNewTable(const std::string& path, std::string& problem, bool& installed) {
  // Gives records_1, records_2 and so on, a name not handed out before in this process.
  static int tables = 0;
  TestServer* server = sharedTestServer(problem, installed);
  if (!server) return false;
  std::ofstream out(path, std::ios::trunc);
  out << server->pointerText("records_" + std::to_string(++tables));
  out.close();
  // The stream is checked after close, so a failed final flush also counts.
  if (!out) problem = "cannot write " + path;
  return static_cast<bool>(out);
}

}  // namespace pf::recordmanager::postgres::testing
