// The application shell: start-up, windows, titles, documents.
#include <gtest/gtest.h>

#include <QWidget>

#include "app/MainFrm.h"
#include "tests/support/AppFixture.h"
#include "view/KestView.h"

using ShellTest = AppFixture;

TEST_F(ShellTest, StartsWithOneDocumentWindow) {
  ASSERT_TRUE(StartApp());
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_EQ(MainFrame()->m_hWnd->windowTitle().toStdString(), "Kest - Kest1");
  CKestView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->m_bResponsePlot, 1);
}
