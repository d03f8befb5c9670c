/*
 * Keeps a set of checkable items among the view's actions and rebuilds them on each Show: Clear
 * takes the old items out of the view and deletes them, then one item is made for every frame and
 * one for each distinct tag name. Each item passes its own name to chosen_ when triggered.
 */
#include "app/animation_choice.h"

#include <QAction>
#include <QActionGroup>
#include <QString>
#include <QWidget>
#include <algorithm>

namespace flipstrip {

AnimationChoice::AnimationChoice(QWidget& view, QAction* before,
                                 std::function<void(const std::optional<std::string>&)> chosen)
    : view_(view), before_(before), chosen_(std::move(chosen)) {}

// Takes the items out of the view before deleting them, so the view's menu lists none of them once
// this object is gone.
AnimationChoice::~AnimationChoice() { Clear(); }

void AnimationChoice::Clear() {
  for (QAction* item : items_) {
    view_.removeAction(item);
    delete item;
  }
  items_.clear();
  group_.reset();
}

void AnimationChoice::Show(const SheetData* sheet, const std::optional<std::string>& tag) {
  Clear();
  if (!sheet) return;
  group_ = std::make_unique<QActionGroup>(nullptr);
  const auto add = [&](const QString& caption, const std::optional<std::string>& name) {
    auto* item = new QAction(caption);
    item->setCheckable(true);
    // A missing tag equals std::nullopt, so the all-frames item is the one checked then.
    item->setChecked(name == tag);
    group_->addAction(item);
    QObject::connect(item, &QAction::triggered, [this, name] { chosen_(name); });
    items_.push_back(item);
  };
  add(QString::fromUtf8(kAllFrames), std::nullopt);
  std::vector<std::string> listed;
  for (const SheetTag& each : sheet->tags) {
    if (std::find(listed.begin(), listed.end(), each.name) != listed.end()) continue;
    listed.push_back(each.name);
    // A menu takes "&" for a shortcut's mark; the name shows as written.
    add(QString::fromStdString(each.name).replace(QLatin1Char('&'), QStringLiteral("&&")), each.name);
  }
  auto* separator = new QAction();
  separator->setSeparator(true);
  items_.push_back(separator);
  // Each item goes in before the same before_, so they keep the order in which they were made.
  for (QAction* item : items_) view_.insertAction(before_, item);
}

}  // namespace flipstrip
