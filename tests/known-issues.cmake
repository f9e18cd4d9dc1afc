# Every skip and every retry that the test command allows, each with its reason and the evidence
# for it. scripts/test.sh prints at the end of a run how many tests each entry skipped or
# retried, and fails a run in which a test skipped that no entry names. Take an entry out with
# the fix that makes it needless.
#
# kest_known_skip(<regex over the test's name> REASON <why> EVIDENCE <what shows it>)
#   A test's name is its ctest name; a skip inside a program run whole is
#   "whole/<program>: <test>", one inside the Python tests "python: <pytest's SKIPPED line>".
# kest_known_retry(<label> TIMES <n> REASON <why> EVIDENCE <what shows it>)
#   The tests with that label run apart, each failing only when it fails n times running.

kest_known_retry(sound-pipewire TIMES 3
  REASON "the PipeWire server's recordings break off now and then once a whole run has loaded the machine, and then pass alone: not yet known whose fault"
  EVIDENCE "commit 4e48f1f; a mutation run saw the pipewire-pulse route fail SettingsAcceptedDuringPlayback... and TwoWindowsPlayAtOnce... three times running with no mutation; run beside the computing tests (-j on every core), pipewire/SoundTest.PlaysTheSynthesizedStreamWithoutAGap heard 2,048 samples and then something else in 2 of 2 whole runs, and passed the next try")

# Where the test command is not run as root (CI runs it as root) or in a container that may not
# mount: the kernel refuses what these tests need.
kest_known_skip("AtomicFileTest\\.KeepsTheOwnerWhereTheProcessMay"
  REASON "only root may give a file another owner"
  EVIDENCE "chown(2): EPERM for a process without CAP_CHOWN")
kest_known_skip("AtomicFileTest\\.AFullFileSystemLeavesTheOldFileWhole"
  REASON "mounting a small tmpfs needs root, and a mount namespace that the container allows"
  EVIDENCE "mount(2): EPERM without CAP_SYS_ADMIN")
kest_known_skip("AtomicFileTest\\.AGroupOnTmpfsIsPutInPlaceWholeOrNotAtAll"
  REASON "mounting a tmpfs needs root"
  EVIDENCE "mount(2): EPERM without CAP_SYS_ADMIN")
# A second user of the test's own (useradd) and the kernel's link rules (/proc/sys/fs) need root.
kest_known_skip("(AtomicFileTest\\.(AFileIsReplacedOnlyWhereTheKernelLetsTheUserWriteIt|AnotherUsersLinkInAStickyFolderIsNotFollowed)|RenderFileTest\\.(AnotherUserReplacesOnlyWhatTheKernelLetsThemWrite|AnotherUsersLinkInAStickyFolderLeadsNowhere)|SaveTest\\.SaveAsDoesNotFollowAnotherUsersLinkInAStickyFolder)"
  REASON "only root may add a user of the test's own and set the kernel's protection of links"
  EVIDENCE "tests/support/TestUser.h and KernelSetting.h: useradd and /proc/sys/fs/protected_* need root")

# The page computes what glibc's libm computes with its x86-64 code for FMA and AVX2, which libm
# picks on such a CPU; on another, the desktop's own last bits are others.
kest_known_skip("^web_(libm|module_exact|page)$"
  REASON "a CPU without FMA and AVX2, whose libm computes other last bits than the page reproduces"
  EVIDENCE "tests/web/cpu.js and libm_check.c exit 77 there; glibc's ifuncs pick their sse2 variants (sysdeps/x86_64/fpu/multiarch/ifunc-fma.h)")
