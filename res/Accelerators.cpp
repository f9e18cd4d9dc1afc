// The accelerator table IDR_MAINFRAME, used by the main frame and by every child window.
#include "platform/framework/resources/Resources.h"
#include "res/resource.h"

// Looks up an accelerator table by id: IDR_MAINFRAME yields the address of one constant table, and
// other ids yield null. The table is a function-local static, built on the first call and still
// valid after the return, so the pointer can be kept. FVIRTKEY in each row makes the letters
// virtual-key codes, so Caps Lock does not matter. Undo, cut, copy and paste have two rows each,
// such as Ctrl+Z and Alt+Backspace for undo.
const AccelResource* AfxFindAccelerators(UINT id) {
  // clang-format off
  static const AccelResource table{
      IDR_MAINFRAME,
      {
          {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
          {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
          {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
          {FVIRTKEY | FCONTROL, 'P', ID_FILE_PRINT},
          {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},
          {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},
          {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},
          {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE},
          {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
          {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},
          {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
          {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
          {FVIRTKEY, VK_F6, ID_NEXT_PANE},
          {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},
      }};
  // clang-format on
  return id == IDR_MAINFRAME ? &table : nullptr;
}
