// FailNthOpen: makes one open of a file fail with a chosen errno, inside a test program that
// links this file. Its open, open64, openat and openat64 come before the C library's for every
// caller in the process, the program's own code and the libraries alike, and pass each call on
// to the C library unless it is the one chosen.
#pragma once

#include <string>

// Counting from now, the nth open of path, or of a file under it when it is a folder, fails with
// nErrno and opens nothing; the others go through. A relative name given to openat with a folder's
// descriptor is not counted.
void FailNthOpen(const std::string& path, int n, int nErrno);
// Every open goes through again.
void StopFailingOpens();
