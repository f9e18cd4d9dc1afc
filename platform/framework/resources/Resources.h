// The shapes of the application's resources (menus, accelerators, strings, toolbar, dialog
// templates, icons, version block) and the lookups through which the framework finds them.
// The data itself is in res/.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/windowing/WindowTypes.h"

// Menu item flags.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;

struct MenuItemResource {
  UINT flags;
  UINT id;                              // command id; 0 for a popup or a separator
  const char* text;                     // "&" marks the mnemonic, "\t" starts the key text
  std::vector<MenuItemResource> items;  // a popup's items
};

struct MenuResource {
  UINT id;
  std::vector<MenuItemResource> items;  // the menu bar
};

// Accelerator flags and the virtual keys the tables use.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;
inline constexpr WORD VK_BACK = 0x08;
inline constexpr WORD VK_INSERT = 0x2D;
inline constexpr WORD VK_DELETE = 0x2E;
inline constexpr WORD VK_F6 = 0x75;

struct AccelEntry {
  BYTE fVirt;
  WORD key;  // a virtual key: 'A' to 'Z', '0' to '9' or a VK_ value
  WORD cmd;
};

struct AccelResource {
  UINT id;
  std::vector<AccelEntry> entries;
};

struct ToolbarResource {
  UINT id;
  int buttonWidth;
  int buttonHeight;
  std::vector<UINT> items;    // command ids in order, ID_SEPARATOR (0) for a gap
  const char* const* bitmap;  // XPM image of the buttons side by side
};

// Dialog control kinds and styles.
enum class DialogControl { PushButton, DefPushButton, CheckBox, Edit, Static, GroupBox, Icon };
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_NOPREFIX = 0x0080;
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_GROUPBOX = 0x0007;
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;

struct DialogItemResource {
  DialogControl kind;
  int id;
  const char* text;
  int x, y, cx, cy;  // dialog units
  DWORD style;       // includes WS_CHILD | WS_VISIBLE
  UINT iconId;       // the icon of an Icon control
};

struct DialogResource {
  UINT id;
  const char* caption;
  const char* fontName;
  int pointSize;
  DWORD style;
  int x, y, cx, cy;  // dialog units
  std::vector<DialogItemResource> items;
};

struct VersionResource {
  WORD fileVersion[4];
  WORD productVersion[4];
  const char* fileVersionText;
  const char* productVersionText;
  DWORD fileFlags;
  DWORD fileOS;
  DWORD fileType;
  const char* block;  // language and code page, "041104B0"
  std::vector<std::pair<const char*, const char*>> strings;
};

// Icons are XPM images; a group holds one image per size.
struct IconResource {
  UINT id;
  std::vector<const char* const*> images;
};

// Lookups, answered by res/; null when there is no such resource.
const MenuResource* AfxFindMenu(UINT id);
const AccelResource* AfxFindAccelerators(UINT id);
const char* AfxFindString(UINT id);
const ToolbarResource* AfxFindToolbar(UINT id);
const DialogResource* AfxFindDialog(UINT id);
const IconResource* AfxFindIcon(UINT id);
const VersionResource& AfxVersionResource();

// Line 0 (the status-bar prompt) or line 1 (the tooltip) of a string of the table; empty when
// there is no such string or line.
std::string AfxLoadStringLine(UINT id, int line);
