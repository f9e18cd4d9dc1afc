// The lock keys that the status bar's indicator panes show, read from the display server
// where it tells them.
#pragma once

struct LockKeyState {
  bool caps = false;
  bool num = false;
  bool scroll = false;
  bool kana = false;
};

LockKeyState AfxGetLockKeyState();
