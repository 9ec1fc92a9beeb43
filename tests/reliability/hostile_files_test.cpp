// What root does with files that another user planted: it follows a link only where the system's
// protection of shared folders would, and its output stays its own where that user could not
// have put the file without it. Runs of the whole program as root; the other user is made by the
// test.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/other_user.h"
#include "support/temp_dir.h"
#include "tests/cli/program_run.h"

namespace {

const std::string example = CIMREPORT_SOURCE_DIR "/examples/server.json";
const char kSecret[] = "root's own file\n";
const char kTheirs[] = "the other user's file\n";
const std::string seeNothingFollowed = ": a link another user made in a shared folder is not followed";
// Writes past 512 bytes fail, so that a report that got through would leave its partial report.
const std::string fullDisk = "trap '' XFSZ; ulimit -f 1; ";

struct TFileStatus {
  uid_t owner;
  mode_t mode;
};

TFileStatus StatusOf(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return {static_cast<uid_t>(-1), 0};
  return {status.st_uid, status.st_mode & 07777};
}

// The run's folder holds "shared" (sticky and writable by anyone, as the system's temporary
// folder), "open" (root's, writable by anyone, not sticky), "private" (root's alone, with root's
// file "secret"), "readable" (root's, written by root alone) and "theirs" (the other user's own).
class HostileFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to make a second user who plants the files";
    user.emplace();
    ASSERT_EQ(chmod(directory.path.c_str(), 0755), 0);
    for (const auto& [name, mode] : std::vector<std::pair<std::string, mode_t>>{
             {"shared", 01777}, {"open", 0777}, {"private", 0700}, {"readable", 0755}, {"theirs", 0755}}) {
      ASSERT_EQ(mkdir(Path(name).c_str(), 0700), 0);
      ASSERT_EQ(chmod(Path(name).c_str(), mode), 0);
    }
    ASSERT_EQ(chown(Path("theirs").c_str(), user->uid, user->gid), 0);
    std::ofstream(Path("private/secret")) << kSecret;
    ASSERT_EQ(chmod(Path("private/secret").c_str(), 0600), 0);
  }

  std::string Path(const std::string& name) const { return directory / name; }

  // The other user links name to target.
  void PlantLink(const std::string& target, const std::string& name) const {
    const std::string link = Path(name);
    ASSERT_TRUE(user->Run([&] { return symlink(target.c_str(), link.c_str()) == 0; })) << name;
  }
  // The other user makes name, with mode given whatever the umask.
  void PlantFile(const std::string& name, mode_t mode) const {
    const std::string file = Path(name);
    ASSERT_TRUE(user->Run([&] {
      const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      const bool done = descriptor >= 0 && fchmod(descriptor, mode) == 0 &&
                        write(descriptor, kTheirs, sizeof kTheirs - 1) == sizeof kTheirs - 1;
      return close(descriptor) == 0 && done;
    })) << name;
  }

  TProgramRun Run(const std::vector<std::string>& arguments, const std::string& before = "umask 022; ") const {
    return RunProgram(directory, arguments, before);
  }

  TTempDir directory;
  std::optional<TOtherUser> user;
};

TEST_F(HostileFilesTest, AnotherUsersLinkInASharedFolderIsNotFollowed) {
  PlantLink(Path("private/secret"), "shared/report.txt");
  PlantFile("theirs/own.json", 0666);
  PlantLink(Path("theirs/own.json"), "shared/saved.json");
  PlantLink(Path("private"), "shared/folder");
  // Root's own link is followed, to the other user's, which is not.
  std::filesystem::create_symlink("report.txt", Path("shared/chain.txt"));
  const struct {
    const char* what;
    std::string before;
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      // The report failed on the full disk would otherwise have left its partial report beside
      // root's file.
      {"the report", fullDisk, {"-n", example, "-o", "shared/report"}, 1,
       "cimreport: cannot write shared/report.txt" + seeNothingFollowed + "\n"},
      {"the saved namespace", "", {"-n", example, "--save-namespace", "shared/saved.json"}, 1,
       "cimreport: cannot write shared/saved.json" + seeNothingFollowed + "\n"},
      {"a folder on the way", "", {"-n", example, "-o", "shared/folder/report"}, 1,
       "cimreport: cannot write shared/folder/report.txt" + seeNothingFollowed + "\n"},
      {"a link that root's own link leads to", "", {"-n", example, "-o", "shared/chain"}, 1,
       "cimreport: cannot write shared/chain.txt" + seeNothingFollowed + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TProgramRun run = Run(c.arguments, "umask 022; " + c.before);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_EQ(ReadFile(Path("private/secret")), kSecret);
  EXPECT_EQ(Files(Path("private")), std::vector<std::string>{"secret"});
  EXPECT_EQ(ReadFile(Path("theirs/own.json")), kTheirs);
  EXPECT_EQ(Files(Path("shared")), (std::vector<std::string>{"chain.txt", "folder", "report.txt", "saved.json"}));
  EXPECT_EQ(std::filesystem::read_symlink(Path("shared/saved.json")), Path("theirs/own.json"));
}

// A link in a shared folder that is root's own or the folder owner's, and one of a folder that is
// no shared one, are followed as the system would: the file replaced is where they lead.
TEST_F(HostileFilesTest, LinksTheSystemWouldFollowAreFollowed) {
  std::ofstream(Path("private/report.txt")) << "an earlier report\n";
  std::filesystem::create_symlink(Path("private/report.txt"), Path("shared/mine.txt"));
  PlantFile("theirs/target.txt", 0644);
  PlantLink("target.txt", "theirs/link.txt");
  ASSERT_EQ(chmod(Path("theirs").c_str(), 01777), 0);  // their own shared folder
  PlantLink("target.txt", "theirs/shared-link.txt");
  for (const char* name : {"shared/mine", "theirs/link", "theirs/shared-link"}) {
    SCOPED_TRACE(name);
    const TProgramRun run = Run({"-n", example, "-o", name});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(Path(name + std::string(".txt"))));
  }
  EXPECT_NE(ReadFile(Path("private/report.txt")).find("srv-build-01"), std::string::npos);
  EXPECT_NE(ReadFile(Path("theirs/target.txt")).find("srv-build-01"), std::string::npos);
  EXPECT_EQ(StatusOf(Path("theirs/target.txt")).owner, user->uid);  // their own folder: theirs still
}

// Where others may write the folder, root's report and saved namespace are root's own, with
// root's umask, whoever made the file first.
// A hard link that the other user made to a file of root's that anyone may write is no file of
// root's there either.
TEST_F(HostileFilesTest, AFileAnotherUserMadeWhereOthersMayWriteBecomesTheCallers) {
  for (const char* name : {"shared/report.txt", "shared/saved.json", "open/report.txt"}) PlantFile(name, 0666);
  std::ofstream(Path("readable/anyones.txt")) << "root's, written by anyone\n";
  ASSERT_EQ(chmod(Path("readable/anyones.txt").c_str(), 0666), 0);
  const std::string from = Path("readable/anyones.txt"), to = Path("shared/linked.txt");
  ASSERT_TRUE(user->Run([&] { return link(from.c_str(), to.c_str()) == 0; }));
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"-n", example, "-o", "shared/report", "--save-namespace", "shared/saved.json"},
           {"-n", example, "-o", "open/report"}, {"-n", example, "-o", "shared/linked"}}) {
    const TProgramRun run = Run(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
  }
  for (const char* name : {"shared/report.txt", "shared/saved.json", "open/report.txt", "shared/linked.txt"}) {
    SCOPED_TRACE(name);
    const TFileStatus status = StatusOf(Path(name));
    EXPECT_EQ(status.owner, 0u);
    EXPECT_EQ(status.mode, 0644u);
    EXPECT_NE(ReadFile(Path(name)), kTheirs);
  }
}

// A sudo run in a user's own folder, or in a folder that root alone writes, keeps the file the
// user's, with its mode, so that the user can replace it again.
TEST_F(HostileFilesTest, AFileItsOwnerCouldHavePutThereKeepsItsOwnerAndMode) {
  PlantFile("theirs/report.txt", 0640);
  PlantFile("theirs/saved.json", 0640);
  std::ofstream(Path("readable/report.txt")) << "given to the user by root\n";
  ASSERT_EQ(chown(Path("readable/report.txt").c_str(), user->uid, user->gid), 0);
  ASSERT_EQ(chmod(Path("readable/report.txt").c_str(), 0604), 0);
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"-n", example, "-o", "theirs/report", "--save-namespace", "theirs/saved.json"},
           {"-n", example, "-o", "readable/report"}}) {
    const TProgramRun run = Run(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
  }
  for (const auto& [name, mode] : std::vector<std::pair<std::string, mode_t>>{
           {"theirs/report.txt", 0640}, {"theirs/saved.json", 0640}, {"readable/report.txt", 0604}}) {
    SCOPED_TRACE(name);
    const TFileStatus status = StatusOf(Path(name));
    EXPECT_EQ(status.owner, user->uid);
    EXPECT_EQ(status.mode, mode);
    EXPECT_NE(ReadFile(Path(name)).find("srv-build-01"), std::string::npos);
  }
}

// A published report removes the partial report an earlier run of its own left, never one that
// another user put beside it.
TEST_F(HostileFilesTest, AnotherUsersPartialReportIsLeftAlone) {
  PlantFile("shared/report.txt.partial", 0644);
  const TProgramRun run = Run({"-n", example, "-o", "shared/report"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(Path("shared/report.txt.partial")), kTheirs);
}

}  // namespace
