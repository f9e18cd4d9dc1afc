// The file layer under the fault shim: a group of one to five files, with the Nth rename, link,
// fsync or close failing for every N, is put in place whole or not at all and leaves no
// temporary, on the test folder's file system (ext4 on the test machine), on tmpfs, and as on
// a file system that cannot swap; a commit syncs its folder after the rename.
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/AtomicFile.h"
#include "tests/atomic_file/AtomicFileTest.h"
#include "tests/support/FaultShim.h"
#include "tests/support/FolderSnapshot.h"

namespace {

// The shim armed on a folder for one scope.
class Armed {
 public:
  Armed(const std::string& dir, const char* call, long nth, bool noSwap, const std::string& log)
      : m_call(call) {
    const FaultShimArming arming{dir.c_str(), call, nth, EIO, noSwap, 0, log.c_str()};
    FaultShimArm(&arming);
  }
  ~Armed() {
    const FaultShimArming off{};
    FaultShimArm(&off);
  }
  Armed(const Armed&) = delete;
  Armed& operator=(const Armed&) = delete;
  long Count() const { return FaultShimCount(m_call); }

 private:
  const char* m_call;
};

// The group's paths, the files they write, and the folder before: old files of several modes,
// one through a link into a second folder, and a name that is new. Without swaps only the first
// file is old: the one rename that cannot be taken back has to wait for all the others.
struct Group {
  std::vector<std::string> paths;
  std::vector<std::string> holds;
  FolderSnapshot before;
};

Group GroupOf(int nFiles, bool bSwap) {
  Group g;
  g.before["sub"] = FolderEntryOf(0755);
  const struct {
    const char* path;
    const char* holds;
    mode_t mode;  // 0: new
  } files[] = {{"t1", "t1", 0644},
               {"l2", "sub/t2", 0640},
               {"t3", "t3", 0600},
               {"t4", "t4", 0},
               {"t5", "t5", 0755}};
  for (int i = 0; i < nFiles; ++i) {
    const auto& f = files[i];
    g.paths.push_back(f.path);
    g.holds.push_back(f.holds);
    if (g.paths.back() != g.holds.back()) {
      g.before[f.path] = LinkEntry(f.holds);
    }
    const bool old = bSwap ? f.mode != 0 : i == 0;
    if (old)
      g.before[f.holds] = FileEntry("old " + std::to_string(i + 1) + "\n", f.mode ? f.mode : 0644);
  }
  return g;
}

// Writes "new <i>" to each path as one group: 0 or the failure; the notices.
int WriteGroup(const std::string& dir, const std::vector<std::string>& paths, bool bAnonymous,
               std::vector<FileNotice>* notices) {
  std::vector<std::unique_ptr<AtomicFile>> files;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    files.push_back(std::make_unique<AtomicFile>());
    if (const int error = files.back()->Open(dir + "/" + paths[i], bAnonymous)) return error;
    const std::string bytes = "new " + std::to_string(i + 1) + "\n";
    if (const int error = files.back()->Write(bytes.data(), bytes.size())) return error;
  }
  // One file through Commit, as the window program saves; several through a group.
  if (files.size() == 1) return files[0]->Commit(notices);
  std::vector<AtomicFile*> members;
  for (const auto& f : files) members.push_back(f.get());
  AtomicGroup group(members);
  std::size_t failed = 0;
  if (const int error = group.Place(&failed, notices)) return error;
  *notices = group.Keep();
  return 0;
}

bool NamesFolder(const std::vector<FileNotice>& notices, const std::string& dir) {
  return std::any_of(notices.begin(), notices.end(), [&](const FileNotice& n) {
    return n.kind == FileNotice::kFolderNotSynced && n.path == dir;
  });
}

// Every group of one to five files, with swaps and without, under every failing call.
void CheckGroupsUnderFaults(const std::string& dir, bool bAnonymous) {
  for (const bool swap : {true, false}) {
    for (int nFiles = 1; nFiles <= 5; ++nFiles) {
      const Group group = GroupOf(nFiles, swap);
      RestoreSnapshot(dir, group.before);
      std::vector<FileNotice> notices;
      ASSERT_EQ(WriteGroup(dir, group.paths, bAnonymous, &notices), 0);
      const FolderSnapshot after = SnapshotOf(dir);
      for (int i = 0; i < nFiles; ++i) {
        const std::string& holds = group.holds[i];
        ASSERT_EQ(after.at(holds).bytes, "new " + std::to_string(i + 1) + "\n");
        if (group.before.count(holds) != 0) {
          EXPECT_EQ(after.at(holds).mode, group.before.at(holds).mode) << holds;
        }
      }
      for (const char* call : {"open", "rename", "linkat", "fsync", "close"}) {
        long nth = 1;
        for (; nth < 100; ++nth) {
          SCOPED_TRACE(std::string(swap ? "" : "no swaps, ") + std::to_string(nFiles) + " files, " +
                       call + " " + std::to_string(nth) + " fails");
          RestoreSnapshot(dir, group.before);
          notices.clear();
          int error = 0;
          bool failed = false;
          {
            const Armed armed(dir, call, nth, !swap, "");
            error = WriteGroup(dir, group.paths, bAnonymous, &notices);
            failed = armed.Count() >= nth;
          }
          const FolderSnapshot now = SnapshotOf(dir);
          if (error != 0) {
            EXPECT_TRUE(failed) << "an error with no call failed: " << error;
            EXPECT_EQ(now, group.before) << Differences(group.before, now);
          } else {
            EXPECT_EQ(now, after) << Differences(after, now);
          }
          // The only fsync that may fail once the files are in is the folder's: a notice.
          if (failed && error == 0 && std::string(call) == "fsync") {
            EXPECT_TRUE(NamesFolder(notices, dir) || NamesFolder(notices, dir + "/sub"));
          }
          if (!failed) break;
        }
        // A named temporary needs no link.
        if (bAnonymous || std::string(call) != "linkat") {
          EXPECT_GT(nth, 1) << "a group makes no " << call;
        }
      }
    }
  }
}

}  // namespace

TEST_P(AtomicFileTest, AGroupIsPutInPlaceWholeOrNotAtAllWhicheverCallFails) {
  CheckGroupsUnderFaults(m_dir, Anonymous());
}

TEST_P(AtomicFileTest, AGroupOnTmpfsIsPutInPlaceWholeOrNotAtAll) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  // In a mount namespace of the test's own, so that no other process sees the mount.
  ASSERT_EQ(unshare(CLONE_NEWNS), 0) << std::strerror(errno);
  ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
  ASSERT_EQ(mount("tmpfs", m_dir.c_str(), "tmpfs", 0, "size=16m"), 0) << std::strerror(errno);
  struct statfs fs {};
  ASSERT_EQ(statfs(m_dir.c_str(), &fs), 0);
  ASSERT_EQ(fs.f_type, TMPFS_MAGIC);
  CheckGroupsUnderFaults(m_dir, Anonymous());
  EXPECT_EQ(umount2(m_dir.c_str(), MNT_DETACH), 0);
}

TEST_P(AtomicFileTest, ACommitSyncsItsFolderAfterTheRename) {
  const std::string log = m_dir + ".log";
  {
    const Armed armed(m_dir, nullptr, 0, false, log);
    ASSERT_EQ(Replace(In("file"), "content"), 0);
  }
  std::ifstream in(log);
  std::vector<std::string> calls;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("fsync ") || line.starts_with("rename ")) calls.push_back(line);
  }
  std::filesystem::remove(log);
  ASSERT_EQ(calls.size(), 3u) << "the content's fsync, its rename, the folder's fsync";
  EXPECT_TRUE(calls[0].starts_with("fsync " + m_dir + "/")) << calls[0];
  EXPECT_TRUE(calls[1].starts_with("rename ")) << calls[1];
  EXPECT_EQ(calls[2], "fsync " + m_dir);
}
