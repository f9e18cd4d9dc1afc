// What assistive technology reads of an item of the frame's menus: its words without the
// mnemonic mark and the key text ("新規作成(&N)\tCtrl+N" is "新規作成"), its keys apart (the
// accelerator, else the letter that chooses it: Alt and the letter on the bar), and its state
// as the menu shows it. Choosing it through the accessibility bus posts the command, as the
// platform's menu does, so that the assistive tool's call returns before a dialog that the
// command opens.
#pragma once

class QAction;

// Gives the item its interface; once, when the item is made.
void AfxMakeMenuItemAccessible(QAction* pAction);
