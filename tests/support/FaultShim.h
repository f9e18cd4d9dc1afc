// FaultShim: a library that stands between a program and the C library's open (open, open64,
// openat, openat64), rename (rename, renameat, renameat2), linkat, fsync and close, logs each
// call that concerns a file or a folder, fails the Nth of one of them with an errno value, and
// can pause after each rename. It works preloaded
// (LD_PRELOAD) into a program, set up by these variables, or linked into a test and armed by
// FaultShimArm:
//   KEST_FAULT_UNDER   the file or folder, absolute: a call concerns it when a path it names,
//                      or the file behind its descriptor, is that one or lies below it
//   KEST_FAULT_CALL    the call to fail: open, rename, linkat, fsync or close
//   KEST_FAULT_NTH     which of its calls that concern the folder fails, from 1 (0: none)
//   KEST_FAULT_ERRNO   the errno value it fails with (EIO by default)
//   KEST_FAULT_SWAP    "no": renameat2 with flags fails with EINVAL, as on a file system
//                      without RENAME_EXCHANGE and RENAME_NOREPLACE
//   KEST_FAULT_PAUSE_MS  a pause after each rename that concerns the folder, so that a signal
//                      sent at a random moment lands between renames more often
//   KEST_FAULT_LOG     a file that gets one line "<call> <path>" for each call that concerns
//                      the folder, failed ones included
// The wrappers allocate nothing and take no lock, so that a signal handler may call them.
#pragma once

extern "C" {

struct FaultShimArming {
  const char* under;  // nullptr or "": disarmed
  const char* call;
  long nth;
  int error;
  bool noSwap;
  int pauseMs;
  const char* log;
};

// Arms the shim in this process as the variables above do.
void FaultShimArm(const FaultShimArming* arming);

// How many calls that concern the folder were made to call since the shim was armed.
long FaultShimCount(const char* call);
}
