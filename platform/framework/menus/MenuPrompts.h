// The status bar's prompt while a menu is dropped: the idle text once the highlight leaves
// the items, over a separator or outside the menu (the items' own prompts follow the
// highlight through QMenu::hovered).
#pragma once

class CFrameWnd;
class QMenu;

void AfxIdleWhenMenuHighlightLeaves(QMenu* pMenu, CFrameWnd* pFrame);
