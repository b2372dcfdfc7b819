#ifndef PF_RECORDMANAGER_POSTGRES_TEST_SERVER_H_
#define PF_RECORDMANAGER_POSTGRES_TEST_SERVER_H_

#include <memory>
#include <string>
#include <vector>

namespace pf::recordmanager::postgres::testing {

// A throwaway PostgreSQL cluster for tests: initdb in a new directory
// under /tmp, the server listening on a Unix socket there and on a free
// loopback port, trusting local connections of the user "pftest". Run as
// root, the cluster belongs to the user "postgres" (made by the server's
// package), or "nobody" without it, since the server refuses to run as
// root. Stopped and removed when destroyed.
class TestServer {
 public:
  // The directory of initdb, pg_ctl and postgres
  // (/usr/lib/postgresql/VERSION/bin, the newest), or empty.
  static std::string binaryDirectory();

  // Makes and starts a cluster. Null with `problem` set when it cannot.
  static std::unique_ptr<TestServer> start(std::string& problem);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // Stops the server: at once, as a crash would (`immediate`), or after
  // its clients are gone. start() again on the same cluster.
  bool stop(bool immediate);
  bool restart();

  // The text of a pointer file that names `table` on this server.
  std::string pointerText(const std::string& table) const;
  const std::string& directory() const { return directory_; }
  int port() const { return port_; }

 private:
  TestServer() = default;
  // Runs a program of the server (as its user); its exit status.
  int runAsServerUser(const std::string& program, const std::vector<std::string>& arguments) const;

  std::string binaries_;
  std::string directory_;
  std::string user_;  // empty: ourselves
  int port_ = 0;
  bool running_ = false;
};

// One server for the whole test process, started on first use; null with
// `problem` set when the server's programs are not installed (a test then
// skips) or the cluster could not be started (a test then fails).
TestServer* sharedTestServer(std::string& problem, bool& installed);

// Writes a pointer file at `path` naming a new, empty table on the shared
// server. False with `problem` set as sharedTestServer does.
bool pointAtNewTable(const std::string& path, std::string& problem, bool& installed);

}  // namespace pf::recordmanager::postgres::testing

#endif  // PF_RECORDMANAGER_POSTGRES_TEST_SERVER_H_
