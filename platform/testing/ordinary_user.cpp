#include "platform/testing/ordinary_user.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"

extern char** environ;

namespace qbx::tests {

namespace {

namespace fs = std::filesystem;

// Whether another user can run the program where it lies: every folder on
// the way searchable by others, the file readable and runnable by them.
bool OthersCanRun(const fs::path& program) {
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0 || (st.st_mode & (S_IROTH | S_IXOTH)) != (S_IROTH | S_IXOTH))
    return false;
  for (fs::path folder = program.parent_path(); !folder.empty(); folder = folder.parent_path()) {
    if (::stat(folder.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
    if (folder == folder.root_path()) break;
  }
  return true;
}

}  // namespace

OrdinaryUserRun RunCurrentTestAsOrdinaryUser() {
  if (::geteuid() != 0) return OrdinaryUserRun::kHere;
  const struct passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr || nobody->pw_uid == 0) return OrdinaryUserRun::kNoUser;
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;

  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();

  // The child's home, and a copy of the program when nobody cannot reach it.
  const TempFolder home("qbx-nobody");
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  EXPECT_FALSE(ec) << ec.message();
  const bool copied = !OthersCanRun(program);
  if (copied) {
    const fs::path copy = home / program.filename().string();
    fs::copy_file(program, copy, ec);
    EXPECT_FALSE(ec) << "cannot copy " << program << ": " << ec.message();
    // The shared libraries the program loads from its own folder go with it.
    for (const auto& entry : fs::directory_iterator(program.parent_path(), ec)) {
      if (entry.is_regular_file() && entry.path().extension() == ".so")
        fs::copy_file(entry.path(), home.Path() / entry.path().filename(), ec);
    }
    program = copy;
  }
  EXPECT_EQ(::chmod(home.Path().c_str(), 0755), 0);
  EXPECT_EQ(::chown(home.Path().c_str(), uid, gid), 0) << std::strerror(errno);

  const std::string reuid = "--reuid=" + std::to_string(uid);
  const std::string regid = "--regid=" + std::to_string(gid);
  const std::string filter = "--gtest_filter=" + name;
  std::vector<std::string> args{"setpriv", reuid, regid, "--clear-groups", program.string(), filter};
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "GTEST_", 6) != 0) env.emplace_back(*e);
  }
  env.push_back("HOME=" + home.Path().string());
  // A copied program finds its libraries beside the copy.
  if (copied) {
    std::erase_if(env, [](const std::string& e) { return e.rfind("QBX_PROGRAM_DIR=", 0) == 0; });
    env.push_back("QBX_PROGRAM_DIR=" + home.Path().string());
  }
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The child's report comes through a pipe: it must have run this one test.
  int out[2];
  if (::pipe(out) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return OrdinaryUserRun::kInChild;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // The child starts in its home: the test may stand in a folder of root's.
  posix_spawn_file_actions_addchdir_np(&actions, home.Path().c_str());
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, "setpriv", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    report.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(out[0]);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start setpriv: " << std::strerror(spawned);
    return OrdinaryUserRun::kInChild;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                      report.find("[  PASSED  ] 1 test.") != std::string::npos;
  EXPECT_TRUE(passed) << "as nobody (uid " << uid << "):\n" << report;
  return OrdinaryUserRun::kInChild;
}

}  // namespace qbx::tests
