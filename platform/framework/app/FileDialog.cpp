// The file dialog's size and date columns in the default locale.
#include "platform/framework/app/FileDialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace {

// The columns of Qt's file model.
enum Column { kName = 0, kSize = 1, kType = 2, kDate = 3 };

class InterfaceLocaleFiles : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr ||
        (index.column() != kSize && index.column() != kDate)) {
      return QIdentityProxyModel::data(index, role);
    }
    const QModelIndex source = mapToSource(index);
    if (!source.isValid()) return {};
    const QLocale locale;
    if (index.column() == kSize) {
      // Folders have no size, as in Qt's own column.
      return files->isDir(source) ? QString() : locale.formattedDataSize(files->size(source));
    }
    return locale.toString(files->lastModified(source), QLocale::ShortFormat);
  }
};

}  // namespace

void AfxShowFilesInInterfaceLocale(QFileDialog& dialog) {
  dialog.setProxyModel(new InterfaceLocaleFiles(&dialog));
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (view == nullptr) return;
  // Size, type and date as wide as what they hold; the name takes the rest of the width.
  QHeaderView* header = view->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(kName, QHeaderView::Stretch);
  for (int column : {kSize, kType, kDate}) {
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}
