// The page's resources, from res/ and core/plots.
#include "PageResources.h"

#include <initializer_list>

#include "platform/framework/resources/Resources.h"
#include "plots/PlotGrid.h"
#include "res/resource.h"

namespace {

// Builds one JSON text by appending to a single string. PageResourcesJson writes the outer object
// and its keys, and the helpers append one complete value each to the string they are given.
// Commas and brackets are written by hand, so every key a caller adds needs its own leading comma.
// Texts from the resources go through AppendString, which quotes and escapes them, while numbers
// and the fixed kind names are written as they are.
void AppendString(std::string& out, const std::string& s) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : s) {
    // Where char is signed, a byte from 0x80 up would be negative and pass the test for control
    // characters below; as unsigned it is copied unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendLine(std::string& out, const CanvasLine& line) {
  out += "[" + std::to_string(line.from.x) + "," + std::to_string(line.from.y) + "," +
         std::to_string(line.to.x) + "," + std::to_string(line.to.y) + "]";
}

void AppendLines(std::string& out, PlotKind kind) {
  out += "[";
  bool first = true;
  for (const CanvasLine& line : PlotGridLines(kind)) {
    if (!first) out += ",";
    first = false;
    AppendLine(out, line);
  }
  out += "]";
}

const char* KindName(DialogControl kind) {
  switch (kind) {
    case DialogControl::PushButton:
      return "PushButton";
    case DialogControl::DefPushButton:
      return "DefPushButton";
    case DialogControl::CheckBox:
      return "CheckBox";
    case DialogControl::Edit:
      return "Edit";
    case DialogControl::Static:
      return "Static";
    case DialogControl::GroupBox:
      return "GroupBox";
    // Leaves the switch for the return after it, which also answers for a value outside the
    // enumeration.
    case DialogControl::Icon:
      break;
  }
  return "Icon";
}

void AppendDialog(std::string& out, const DialogResource& dialog) {
  out += "{\"caption\":";
  AppendString(out, dialog.caption);
  out += ",\"cx\":" + std::to_string(dialog.cx) + ",\"cy\":" + std::to_string(dialog.cy);
  out += ",\"controls\":[";
  bool first = true;
  for (const DialogItemResource& item : dialog.items) {
    if (!first) out += ",";
    first = false;
    out += "{\"kind\":\"";
    out += KindName(item.kind);
    out += "\",\"id\":" + std::to_string(item.id) + ",\"text\":";
    AppendString(out, item.text);
    out += ",\"x\":" + std::to_string(item.x) + ",\"y\":" + std::to_string(item.y) +
           ",\"cx\":" + std::to_string(item.cx) + ",\"cy\":" + std::to_string(item.cy) + "}";
  }
  out += "]}";
}

void AppendCommand(std::string& out, const MenuItemResource& item) {
  out += "{\"id\":" + std::to_string(item.id) + ",\"text\":";
  // Without the key's text after the tab: the page has no accelerators of its own.
  const std::string text = item.text;
  // Without a tab, find gives npos and substr keeps the whole text; "Open\tCtrl+O" gives "Open".
  AppendString(out, text.substr(0, text.find('\t')));
  out += ",\"prompt\":";
  AppendString(out, AfxLoadStringLine(item.id, 0));
  out += ",\"tip\":";
  AppendString(out, AfxLoadStringLine(item.id, 1));
  out += "}";
}

// The menu bar's items that are commands, not popups: the six of the simulation; and the
// file menu's items with the given ids.
void AppendCommands(std::string& out, const MenuResource& menu) {
  out += "[";
  bool first = true;
  for (const MenuItemResource& item : menu.items) {
    // Skipped before the comma is handled, so a popup in first place leaves no stray comma.
    if (item.flags & MF_POPUP) continue;
    if (!first) out += ",";
    first = false;
    AppendCommand(out, item);
  }
  out += "]";
}

// The output follows the order of ids, not that of the menu. Only the direct items of the menu's
// first entry are searched, so the menu can't be empty; an id that isn't found there adds nothing.
void AppendFileCommands(std::string& out, const MenuResource& menu,
                        std::initializer_list<UINT> ids) {
  out += "[";
  bool first = true;
  for (const UINT id : ids) {
    for (const MenuItemResource& item : menu.items.front().items) {
      if (item.id != id) continue;
      if (!first) out += ",";
      first = false;
      AppendCommand(out, item);
    }
  }
  out += "]";
}

}  // namespace

// The settings dialog and the menu must be among the resources, since the lookups' results are
// dereferenced at once.
std::string PageResourcesJson() {
  std::string out = "{\"title\":";
  AppendString(out, AfxFindString(AFX_IDS_APP_TITLE));
  out += ",\"dialog\":";
  AppendDialog(out, *AfxFindDialog(IDD_SETTINGS));
  out += ",\"commands\":";
  AppendCommands(out, *AfxFindMenu(IDR_KESTTYPE));
  // The page's settings file is read with 開く and written with 名前を付けて保存.
  out += ",\"fileCommands\":";
  AppendFileCommands(out, *AfxFindMenu(IDR_KESTTYPE), {ID_FILE_OPEN, ID_FILE_SAVE_AS});
  out += ",\"canvas\":{\"width\":" + std::to_string(kCanvasWidth) +
         ",\"height\":" + std::to_string(kCanvasHeight) + "}";
  out += ",\"grids\":{\"response\":";
  AppendLines(out, PlotKind::Response);
  out += ",\"wave\":";
  AppendLines(out, PlotKind::Wave);
  out += ",\"spectrum\":";
  AppendLines(out, PlotKind::Spectrum);
  // The first brace closes "grids"; the two lines after it are members of the outer object.
  out += "},\"zeroDbLine\":";
  AppendLine(out, ResponseZeroDbLine());
  out += ",\"centreLine\":";
  AppendLine(out, CentreLine());
  out += "}";
  return out;
}
