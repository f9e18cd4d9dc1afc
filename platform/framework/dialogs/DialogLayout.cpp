// Group boxes around their controls, labels for edits, and the names they give.
#include "platform/framework/dialogs/DialogLayout.h"

#include <QGroupBox>
#include <QLabel>
#include <QRect>
#include <QWidget>
#include <cstddef>

#include "platform/framework/resources/Resources.h"
#include "platform/framework/resources/SpokenText.h"

namespace {

QRect TemplateRect(const DialogItemResource& item) { return {item.x, item.y, item.cx, item.cy}; }

// The index of the smallest group box that holds item i, or -1.
int GroupOf(const std::vector<DialogItemResource>& items, std::size_t i) {
  int group = -1;
  long long area = 0;
  for (std::size_t j = 0; j < items.size(); ++j) {
    if (j == i || items[j].kind != DialogControl::GroupBox) continue;
    const QRect box = TemplateRect(items[j]);
    if (!box.contains(TemplateRect(items[i]))) continue;
    const long long boxArea = static_cast<long long>(box.width()) * box.height();
    if (group < 0 || boxArea < area) {
      group = static_cast<int>(j);
      area = boxArea;
    }
  }
  return group;
}

QString Words(const char* text) { return AfxSpokenText(QString::fromUtf8(text)).words; }

}  // namespace

void AfxArrangeTemplateControls(const DialogResource& res, const std::vector<QWidget*>& widgets) {
  const std::vector<DialogItemResource>& items = res.items;
  std::vector<int> groups(items.size());
  std::vector<QPoint> places(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    groups[i] = GroupOf(items, i);
    places[i] = widgets[i]->pos();
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DialogItemResource& item = items[i];
    QWidget* widget = widgets[i];
    QString name = Words(item.text);
    if (item.kind == DialogControl::Edit) {
      auto* label = i > 0 ? qobject_cast<QLabel*>(widgets[i - 1]) : nullptr;
      if (label != nullptr && items[i - 1].kind == DialogControl::Static) {
        label->setBuddy(widget);
        name = Words(items[i - 1].text);
      }
    }
    // An icon is named by its resource's string: the program's icon by the program's name.
    if (item.kind == DialogControl::Icon) {
      name = QString::fromStdString(AfxLoadStringLine(item.iconId, 0));
    }
    const int group = groups[i];
    if (group >= 0) {
      const bool shown = !widget->isHidden();
      widget->setParent(widgets[static_cast<std::size_t>(group)]);
      widget->move(places[i] - places[static_cast<std::size_t>(group)]);
      widget->setVisible(shown);
      const bool ownName =
          item.kind == DialogControl::Edit || item.kind == DialogControl::CheckBox ||
          item.kind == DialogControl::PushButton || item.kind == DialogControl::DefPushButton;
      if (ownName && !name.isEmpty()) {
        name = Words(items[static_cast<std::size_t>(group)].text) + QLatin1Char(' ') + name;
      }
    }
    // A static text says what it shows; everything else is named here.
    if (item.kind != DialogControl::Static && !name.isEmpty()) widget->setAccessibleName(name);
  }
  // Group boxes lie beneath the other controls beside them, in template order, which is also
  // the order in which assistive technology finds them.
  for (std::size_t i = items.size(); i-- > 0;) {
    if (items[i].kind == DialogControl::GroupBox) widgets[i]->lower();
  }
}
