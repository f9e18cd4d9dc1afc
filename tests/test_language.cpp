// The interface's language whatever the user's locale: Qt's own texts and dates in Japanese,
// the file dialog's sizes and dates as the Japanese locale writes them, in columns that fit
// them at the dialog's default size.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/resources/AfxRes.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ModalDriver.h"

namespace {

TEST(InterfaceLanguageTest, QtsOwnTextsAndDatesAreJapaneseWhateverTheLocale) {
  // Qt's catalog: the buttons and labels of its dialogs.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "キャンセル");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "アドレス:");
  // What the catalog lacks: the type of a folder in the file dialog.
  EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())).toStdString(), "フォルダ");
  // Its dates.
  EXPECT_EQ(QLocale().toString(QDate(2026, 12, 25), QLocale::ShortFormat).toStdString(),
            "2026/12/25");
  // The program's own numbers stay in the C form.
  EXPECT_EQ(QString::number(1234.5).toStdString(), "1234.5");
}

using FileDialogTest = AppFixture;

// Runs the events until the condition holds; false if it does not within five seconds.
bool WaitUntil(const std::function<bool()>& condition) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > 5000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  return true;
}

// A file of this many bytes, last modified at 20:09 local time on 25 December 2026.
bool MakeFile(const QString& path, qint64 size) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.resize(size) &&
         f.setFileTime(QDateTime(QDate(2026, 12, 25), QTime(20, 9)),
                       QFileDevice::FileModificationTime);
}

TEST_F(FileDialogTest, SizesAndDatesAreWrittenInJapaneseInColumnsThatFitThem) {
  ASSERT_TRUE(StartApp());
  QTemporaryDir dir;
  const std::pair<const char*, qint64> files[] = {{"small.kst", 556}, {"big.kst", 123456}};
  for (const auto& [name, size] : files) ASSERT_TRUE(MakeFile(dir.filePath(name), size));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));

  // Name, size, type and date of each row, and whether every column holds what it shows.
  std::map<std::string, std::vector<std::string>> rows;
  std::vector<std::string> cut;
  WhenModalOpens([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(dir.path());
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    // The folder is read on a thread of Qt's.
    if (WaitUntil([&] { return model->rowCount(view->rootIndex()) == 3; })) {
      ProcessEvents();
      for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < 4; ++c) {
          row.push_back(model->index(r, c, view->rootIndex()).data().toString().toStdString());
        }
        rows[row[0]] = row;
      }
      QHeaderView* header = view->header();
      // What each column's items need (QTreeView hides its override of the public one).
      const QAbstractItemView* items = view;
      for (int c = 0; c < 4; ++c) {
        if (header->sectionSize(c) < items->sizeHintForColumn(c)) {
          cut.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString() + " " +
                        std::to_string(header->sectionSize(c)) + " < " +
                        std::to_string(items->sizeHintForColumn(c)));
        }
      }
      if (header->length() > view->viewport()->width()) cut.push_back("wider than the view");
    }
    dialog->reject();
  });
  Command(ID_FILE_OPEN);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows["small.kst"][1], "556 バイト");
  EXPECT_EQ(rows["big.kst"][1], "120.56 KiB");
  EXPECT_EQ(rows["folder"][1], "");
  for (const char* name : {"small.kst", "big.kst"}) EXPECT_EQ(rows[name][3], "2026/12/25 20:09");
  EXPECT_EQ(rows["folder"][2], "フォルダ");
  EXPECT_EQ(cut, std::vector<std::string>{});
}

}  // namespace
