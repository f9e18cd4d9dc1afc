// The window chooser on QDialog and QListWidget.
#include "platform/framework/frames/MDIWindowChooser.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/framework/resources/FrameworkStrings.h"

namespace {

// Offers a list of titles in a modal dialog and turns the outcome into a position in the vector
// passed in.
QString Text(FrameworkString id) { return QString::fromStdString(FormatFrameworkString(id)); }

}  // namespace

int AfxChooseWindow(QWidget* parent, const std::vector<QString>& titles, int current) {
  QDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog.setObjectName(QStringLiteral("selectwindow"));
  dialog.setWindowTitle(Text(kIdsSysSelectWindow));
  // The list, the buttons and the layout are children of the dialog on the stack, so they go with
  // it on return.
  auto* list = new QListWidget(&dialog);
  for (const QString& title : titles) list->addItem(title);
  list->setCurrentRow(current);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(Text(kIdsButtonOk), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(Text(kIdsSysCancel), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(list);
  layout->addWidget(buttons);
  list->setFocus();
  if (dialog.exec() != QDialog::Accepted) return -1;
  // Nothing sorts the list, so its row is the index into titles. OK with no row selected, as with
  // empty titles, gives -1 too, the same as Cancel.
  return list->currentRow();
}
