// The framework's dialogs: numbers as dialogs print and read them, dialogs built from their
// templates (pixels, tab order, first focus, readable labels), their keys and close box, and
// the about box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>

#include "app/AboutDlg.h"
#include "app/MainFrm.h"
#include "platform/base/NumberText.h"
#include "platform/framework/resources/Resources.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DialogDriver.h"
#include "view/SettingsDlg.h"

namespace {

// Two groups of tests share this code. The number tests feed FormatDouble and ParseDouble with
// tables and random bit patterns, while the dialog tests open real modal dialogs. DoModal blocks,
// so a dialog test first hands its checks to WhenDialogOpens, which runs them while the dialog is
// up, and only then calls DoModal. The checks finish by pressing or clicking something that closes
// the dialog, which lets DoModal return its result. Controls, InDialog and Px put template items
// and live widgets into the same pixel coordinates.
TEST(NumberTextTest, PrintsTheShortestTextThatReadsBack) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {1000.0, "1000"},
      {10000.0, "10000"},
      {-50.0, "-50"},
      {2.5, "2.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {10000.0001, "10000.0001"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1e+15"},
      {1e300, "1e+300"},
      {-1.5e-7, "-1.5e-07"},
  };
  // The rows pin where the exponent form begins: 123456789012345 prints in full but 1e15 as
  // "1e+15", and 0.0001 in full but 0.00001 as "1e-05". The sum 0.1 + 0.2 needs 17 digits, since
  // anything shorter reads back as another double.
  for (const auto& c : cases) EXPECT_EQ(FormatDouble(c.value), c.text) << c.value;
}

TEST(NumberTextTest, EveryPrintedDoubleReadsBackBitForBit) {
  // The fixed seed gives the same patterns on each run, so a failure can be repeated.
  std::mt19937_64 bits(20240611);
  for (int i = 0; i < 20000; ++i) {
    // Random bits reach tiny, huge and negative values alike, where a uniform range would hardly
    // leave its largest exponents.
    const double value = std::bit_cast<double>(bits());
    // One pattern in 2048 is an infinity or a NaN, about ten of the 20000. ParseDouble refuses
    // their texts, so they cannot make the round trip.
    if (!std::isfinite(value)) continue;
    const std::string text = FormatDouble(value);
    const std::optional<double> back = ParseDouble(text);
    ASSERT_TRUE(back.has_value()) << text;
    // Bits are compared because == takes -0.0 and 0.0 for equal and would hide a lost sign.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(value)) << text;
  }
}

TEST(NumberTextTest, ReadsTheWholeTextAsADecimalNumber) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1e3", 1000.0},
      {"  12.5 ", 12.5},
      {"\t-3\t", -3.0},
      {"+5", 5.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1E3", 1000.0},
      {"-0", -0.0},
      {"007", 7.0},
      {"1e-400", 0.0},
      {"10000.0001", 10000.0001},
  };
  for (const auto& c : cases) {
    // Blanks and tabs around the number are passed over, and leading zeros do not make it octal. A
    // value too small for a double, such as 1e-400, reads as zero, while one too large is refused
    // in the next test.
    const std::optional<double> v = ParseDouble(c.text);
    ASSERT_TRUE(v.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(*v, c.value) << '"' << c.text << '"';
  }
}

TEST(NumberTextTest, RefusesAnythingButOneFiniteNumber) {
  for (const char* text : {"",      "   ",    "abc",  "1,5",  "1.5.2", "12abc",    "1 2", "e5",
                           "1e",    "+-5",    "--5",  "inf",  "-inf",  "infinity", "nan", "NaN",
                           "1e999", "-1e999", "0x10", "0X10", "１２",  "5%"}) {
    // One bad character refuses the whole text, so "12abc" does not read as 12. Overflow,
    // hexadecimal, a decimal comma and full-width digits are refused too.
    EXPECT_FALSE(ParseDouble(text).has_value()) << '"' << text << '"';
  }
}

using DialogTest = AppFixture;

// Pixels of n dialog units at a base unit of base / div, rounded as the framework does.
int Px(int n, int base, int div) { return (n * base + div / 2) / div; }

// The widgets of a dialog's controls, in the group boxes that hold them too.
QList<QWidget*> Controls(const QDialog* dialog) {
  QList<QWidget*> controls;
  // The search goes down through all levels, which is how controls inside group boxes are found.
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    // Widgets without a CWnd, such as parts that Qt makes for itself, are left out, so the count
    // can be compared with the template's.
    if (CWnd::FromHandle(w) != nullptr) controls << w;
  }
  return controls;
}

// Where a control stands in its dialog.
QRect InDialog(const QWidget* control) {
  // A control's own position is relative to its parent, which may be a group box. Mapping to the
  // window makes all controls comparable.
  return {control->mapTo(control->window(), QPoint(0, 0)), control->size()};
}

TEST_F(DialogTest, SettingsDialogStandsAsItsTemplateInTheDialogFont) {
  const DialogResource& res = *AfxFindDialog(IDD_SETTINGS);
  CSettingsDlg dlg;
  WhenDialogOpens([&](DialogDriver& d) {
    QDialog* w = d.Widget();
    EXPECT_EQ(w->windowTitle().toStdString(), "設定");
    // By either of its names: Qt gives the Japanese one in a Japanese locale.
    const std::string family = QFontInfo(w->font()).family().toStdString();
    EXPECT_TRUE(family == "IPAPGothic" || family == "IPA Pゴシック") << family;
    EXPECT_EQ(QFontInfo(w->font()).pointSize(), 9);
    // IPA P Gothic at 9 points and 96 dots per inch: 7 pixels across, 13 down. The dialog,
    // with a title bar of up to 37 pixels, stays within the 620 that a 768-pixel laptop
    // screen leaves beside a desktop's panels.
    const int bx = 7;
    // Template units are quarters of the base width and eighths of the base height. 40 units
    // across give (40 * 7 + 2) / 4 = 70 pixels, and 14 down give (14 * 13 + 4) / 8 = 23.
    const int by = 13;
    EXPECT_EQ(w->size(), QSize(334, 566));
    // Written out in pixels, so that one control is checked without going through Px.
    EXPECT_EQ(InDialog(d.Control(IDC_FREQ1)), QRect(86, 47, 70, 23));

    QList<QWidget*> controls = Controls(w);
    // Equal counts, with each match erased below, make the pairing one to one: no control is
    // missing and none is left over.
    ASSERT_EQ(controls.size(), res.items.size());
    for (const DialogItemResource& item : res.items) {
      const QRect rect(Px(item.x, bx, 4), Px(item.y, by, 8), Px(item.cx, bx, 4),
                       Px(item.cy, by, 8));
      const QString text = QString::fromUtf8(item.text);
      // Place and height are compared along with the id, so items that share an id are still told
      // apart. Width is left to each kind, because labels follow another rule.
      auto found = std::find_if(controls.begin(), controls.end(), [&](QWidget* c) {
        CWnd* pWnd = CWnd::FromHandle(c);
        if (pWnd == nullptr || pWnd->GetDlgCtrlID() != item.id ||
            InDialog(c).topLeft() != rect.topLeft() || c->height() != rect.height()) {
          return false;
        }
        switch (item.kind) {
          case DialogControl::CheckBox:
            return qobject_cast<QCheckBox*>(c) && static_cast<QCheckBox*>(c)->text() == text &&
                   c->width() == rect.width();
          case DialogControl::Edit:
            return qobject_cast<QLineEdit*>(c) && static_cast<QLineEdit*>(c)->hasFrame() &&
                   c->width() == rect.width();
          case DialogControl::Static:
            // A label may be wider than its template says, since its text has to fit whole; the
            // next test checks that it does.
            return qobject_cast<QLabel*>(c) && static_cast<QLabel*>(c)->text() == text &&
                   c->width() >= rect.width();
          case DialogControl::GroupBox:
            return qobject_cast<QGroupBox*>(c) && static_cast<QGroupBox*>(c)->title() == text &&
                   c->width() == rect.width();
          case DialogControl::PushButton:
          case DialogControl::DefPushButton:
            // The default flag has to agree both ways: a plain button that became the default
            // fails as well.
            return qobject_cast<QPushButton*>(c) && static_cast<QPushButton*>(c)->text() == text &&
                   static_cast<QPushButton*>(c)->isDefault() ==
                       (item.kind == DialogControl::DefPushButton) &&
                   c->width() == rect.width();
          // A kind with no case here matches nothing, so a template that uses a new one fails
          // until its case is added.
          default:
            return false;
        }
      });
      EXPECT_NE(found, controls.end())
          << "no control for \"" << item.text << "\" at " << item.x << "," << item.y;
      // Taken out so that a second, equal item needs a widget of its own.
      if (found != controls.end()) controls.erase(found);
    }
    d.Click(IDCANCEL);
  });
  dlg.DoModal();
}

TEST_F(DialogTest, LabelsShowTheirWholeTextAndOverlapNoOtherControl) {
  CSettingsDlg dlg;
  WhenDialogOpens([&](DialogDriver& d) {
    const auto controls = Controls(d.Widget());
    for (QWidget* c : controls) {
      auto* label = qobject_cast<QLabel*>(c);
      if (label == nullptr) continue;
      const QFontMetrics metrics(label->font());
      EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()))
          << label->text().toStdString();
      EXPECT_GE(label->height(), metrics.height()) << label->text().toStdString();
      for (QWidget* other : controls) {
        // Group boxes are passed over because they surround the labels they hold.
        if (other == c || qobject_cast<QGroupBox*>(other)) continue;
        EXPECT_FALSE(InDialog(label).intersects(InDialog(other)))
            << label->text().toStdString() << " overlaps a control";
      }
    }
    d.Click(IDCANCEL);
  });
  dlg.DoModal();
}

TEST_F(DialogTest, EveryControlShowsItsWholeTextInTheDialogFont) {
  CSettingsDlg dlg;
  WhenDialogOpens([&](DialogDriver& d) {
    for (QWidget* c : Controls(d.Widget())) {
      // Measured in the control's own font, so a control that did not take the dialog's font is
      // judged by what it really shows.
      const QFontMetrics metrics(c->font());
      QStyle* style = c->style();
      const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, c);
      if (auto* box = qobject_cast<QCheckBox*>(c)) {
        const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c) +
                              style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c);
        // The text starts after the indicator and the gap beside it, so both count towards the
        // width needed.
        EXPECT_GE(box->width(), indicator + metrics.horizontalAdvance(box->text()));
        EXPECT_GE(box->height(), metrics.height());
      } else if (auto* button = qobject_cast<QPushButton*>(c)) {
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, c);
        EXPECT_GE(button->width(), metrics.horizontalAdvance(button->text()) + 2 * margin)
            << button->text().toStdString();
        EXPECT_GE(button->height(), metrics.height() + 2 * frame) << button->text().toStdString();
      } else if (auto* edit = qobject_cast<QLineEdit*>(c)) {
        // The widest value a field takes, inside the frame and Qt's text margin.
        EXPECT_GE(edit->width(), metrics.horizontalAdvance(QStringLiteral("-10000")) + 2 * frame);
        EXPECT_GE(edit->height(), metrics.height() + 2 * frame + 2);
      } else if (auto* group = qobject_cast<QGroupBox*>(c)) {
        EXPECT_GE(group->width(), metrics.horizontalAdvance(group->title()));
      }
    }
    d.Click(IDCANCEL);
  });
  dlg.DoModal();
}

TEST_F(DialogTest, TabOrderIsTemplateOrderAndTheFirstTabStopHasTheFocus) {
  CSettingsDlg dlg;
  // All the flags are set before the dialog opens, because Tab passes over a disabled field and
  // the walk below expects the fields of all five rows.
  dlg.m_bEnable1 = dlg.m_bEnable2 = dlg.m_bEnable3 = dlg.m_bEnable4 = dlg.m_bEnable5 = 1;
  WhenDialogOpens([&](DialogDriver& d) {
    EXPECT_TRUE(d.HasFocus(IDC_ENABLE1));
    // Tab walks the tab stops in template order and comes back round.
    std::vector<int> order;
    // There are 21 tab stops; the 22nd step shows that the walk returns to the first.
    for (int i = 0; i < 22; ++i) {
      // The dialog's own focus widget is known even when the window system has not made the dialog
      // active.
      QWidget* focus = d.Widget()->focusWidget();
      ASSERT_NE(focus, nullptr);
      // A focus widget that is no control is noted as 0, which then shows up in the comparison.
      order.push_back(CWnd::FromHandle(focus) ? CWnd::FromHandle(focus)->GetDlgCtrlID() : 0);
      d.Press(Qt::Key_Tab);
    }
    const std::vector<int> expected = {
        IDC_ENABLE1, IDC_FREQ1, IDC_GAIN1, IDC_ENABLE2,   IDC_FREQ2, IDC_GAIN2,
        IDC_ENABLE3, IDC_FREQ3, IDC_GAIN3, IDC_ENABLE4,   IDC_FREQ4, IDC_GAIN4,
        IDC_ENABLE5, IDC_FREQ5, IDC_GAIN5, IDC_WAVE_FREQ, IDC_DUTY,  IDC_RISE,
        IDC_FALL,    IDOK,      IDCANCEL,  IDC_ENABLE1};
    EXPECT_EQ(order, expected);
    d.Click(IDCANCEL);
  });
  dlg.DoModal();
}

TEST_F(DialogTest, AboutBoxShowsNameVersionNoticeAndIcon) {
  CAboutDlg dlg;
  WhenDialogOpens([&](DialogDriver& d) {
    EXPECT_EQ(d.Widget()->windowTitle().toStdString(), "ﾊﾞｰｼﾞｮﾝ情報(Kest)");
    QStringList texts;
    const QLabel* icon = nullptr;
    for (QLabel* label : d.Widget()->findChildren<QLabel*>()) {
      // The icon's label is known by its picture, not by an id.
      if (!label->pixmap().isNull()) icon = label;
      if (!label->text().isEmpty()) texts << label->text();
    }
    // The whole list is compared, so an extra text or another order fails too.
    EXPECT_EQ(texts, (QStringList{"Kest Version 1.0", "Copyright (C) 2026 Kest developers"}));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(d.Text(IDOK), "OK");
    d.Click(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Every way out of a dialog, with the result DoModal gives.
TEST_F(DialogTest, EnterClicksTheDefaultButtonWhileEscapeAndTheCloseBoxCancel) {
  const struct {
    const char* way;
    std::function<void(DialogDriver&)> act;
    int result;
  } cases[] = {
      {"OK button", [](DialogDriver& d) { d.Click(IDOK); }, IDOK},
      {"Enter", [](DialogDriver& d) { d.Press(Qt::Key_Return); }, IDOK},
      {"Escape", [](DialogDriver& d) { d.Press(Qt::Key_Escape); }, IDCANCEL},
      {"close box", [](DialogDriver& d) { d.CloseBox(); }, IDCANCEL},
  };
  for (const auto& c : cases) {
    CAboutDlg dlg;
    // Set again for each row, before the DoModal that it answers.
    WhenDialogOpens(c.act);
    EXPECT_EQ(dlg.DoModal(), c.result) << c.way;
  }
}

TEST_F(DialogTest, EnterInAnEditOrOnCancelGoesToTheRightButton) {
  const struct {
    int focus;
    // Enter in an edit or on a check box goes to the default button, OK. On Cancel it clicks the
    // button that has the focus.
    int result;
  } cases[] = {{IDC_FREQ1, IDOK}, {IDC_ENABLE2, IDOK}, {IDCANCEL, IDCANCEL}};
  for (const auto& c : cases) {
    CSettingsDlg dlg;
    // Enables the first row, so that IDC_FREQ1 can take the focus.
    dlg.m_bEnable1 = 1;
    WhenDialogOpens([&](DialogDriver& d) {
      d.Control(c.focus)->setFocus(Qt::TabFocusReason);
      d.Press(Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), c.result) << c.focus;
  }
}

// Minimized anyway (a compositor's own title bar may offer it), a dialog comes back when the
// window that it blocks is activated or clicked, and still answers as before.
TEST_F(DialogTest, MinimizedDialogComesBackWhenTheWindowBehindItIsActivated) {
  // The main window has to exist, as it is the one the dialog blocks.
  ASSERT_TRUE(StartApp());
  const struct {
    const char* how;
    std::function<void(QWidget*)> act;
  } cases[] = {
      {"activated",
       [](QWidget* w) {
         QEvent activate(QEvent::WindowActivate);
         QApplication::sendEvent(w, &activate);
       }},
      {"clicked", [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(20, 20)); }},
  };
  for (const auto& c : cases) {
    CAboutDlg dlg;
    WhenDialogOpens([&](DialogDriver& d) {
      QWidget* dialog = d.Widget();
      EXPECT_FALSE(dialog->windowFlags() &
                   (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
          << "the dialog asks for no minimize or maximize button";
      dialog->showMinimized();
      // Without this the checks below would pass on a platform that ignored the request to
      // minimize.
      ASSERT_TRUE(dialog->isMinimized());
      c.act(MainFrame()->m_hWnd);
      EXPECT_FALSE(dialog->isMinimized()) << c.how;
      EXPECT_TRUE(dialog->isVisible()) << c.how;
      // The click shows that the restored dialog still takes input, and it ends DoModal.
      d.Click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK) << c.how;
  }
}

TEST_F(DialogTest, AboutCommandOpensTheAboutBox) {
  ASSERT_TRUE(StartApp());
  // If the command opened no dialog, the checks in the callback would never run; the flag makes
  // that a failure.
  bool opened = false;
  WhenDialogOpens([&](DialogDriver& d) {
    opened = d.Widget()->windowTitle() == QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報(Kest)");
    EXPECT_EQ(d.Widget()->parentWidget(), MainFrame()->m_hWnd);
    d.Click(IDOK);
  });
  Command(ID_APP_ABOUT);
  EXPECT_TRUE(opened);
}

}  // namespace
