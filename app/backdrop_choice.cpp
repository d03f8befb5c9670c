/*
 * Fills one menu with exclusive checkable actions that mirror current_: the fixed backdrops from
 * kNamedBackdrops, then own_, hidden until a colour is picked, then the entry that opens the
 * colour dialog. Changes go through Choose, which updates the check marks with ShowCurrent and
 * emits Changed. ChooseNext steps through Cycle(), which follows the menu's order.
 */
#include "app/backdrop_choice.h"

#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QColorDialog>
#include <QPixmap>
#include <algorithm>

#include "platform/named_backdrops.h"
#include "platform/qt/system_actions.h"

namespace flipstrip {

namespace {

const char* const kOwnColour = "Другой цвет…";
const char* const kMenuTitle = "Фон";

QColor ToQColor(TColor colour) { return QColor::fromRgb(QRgb(colour)); }

// A swatch of the colour, for the menu entry that names it by its code.
QIcon Swatch(TColor colour) {
  QPixmap swatch(16, 16);
  swatch.fill(ToQColor(colour));
  return QIcon(swatch);
}

}  // namespace

BackdropChoice::BackdropChoice(QWidget* window) : window_(window), menu_(kMenuTitle, window) {
  auto* group = new QActionGroup(&menu_);
  const auto add = [&](const QString& caption) {
    QAction* action = menu_.addAction(caption);
    action->setCheckable(true);
    group->addAction(action);
    return action;
  };
  for (const NamedBackdrop& choice : kNamedBackdrops) {
    QAction* action = add(QString::fromUtf8(choice.caption));
    fixed_.emplace_back(action, choice.backdrop);
    connect(action, &QAction::triggered, this, [this, backdrop = choice.backdrop] { Choose(backdrop); });
  }
  // Added to the same group, so picking it unchecks the fixed entries; its caption and icon are
  // set once there is a colour.
  own_ = add(QString());
  own_->setVisible(false);
  // The action only becomes visible after ownColour_ has been set, so the optional holds a value
  // here.
  connect(own_, &QAction::triggered, this, [this] { Choose(TBackdrop::Colour(*ownColour_)); });
  menu_.addSeparator();
  connect(menu_.addAction(QString::fromUtf8(kOwnColour)), &QAction::triggered, this, &BackdropChoice::ChooseOwnColour);
  ShowCurrent();
}

BackdropChoice::~BackdropChoice() = default;

std::vector<TBackdrop> BackdropChoice::Cycle() const {
  std::vector<TBackdrop> cycle;
  for (const auto& [action, backdrop] : fixed_) cycle.push_back(backdrop);
  if (ownColour_) cycle.push_back(TBackdrop::Colour(*ownColour_));
  return cycle;
}

void BackdropChoice::Choose(const TBackdrop& backdrop) {
  if (backdrop == current_) return;
  current_ = backdrop;
  ShowCurrent();
  emit Changed(current_);
}

void BackdropChoice::ChooseNext() {
  const std::vector<TBackdrop> cycle = Cycle();
  const auto at = std::find(cycle.begin(), cycle.end(), current_);
  // Example with four fixed backdrops and no own colour: from the fourth, at + 1 is the end, so
  // the first comes next. A current backdrop that is not in the cycle also moves to the first.
  Choose(at == cycle.end() || at + 1 == cycle.end() ? cycle.front() : *(at + 1));
}

void BackdropChoice::ChooseOwnColour() {
  if (!colourDialog_) {
    colourDialog_ = std::make_unique<QColorDialog>(window_);
    colourDialog_->setOption(QColorDialog::DontUseNativeDialog);
  }
  // The dialog starts from the current colour, or from kCheckerLight when the backdrop is not a
  // plain colour.
  colourDialog_->setCurrentColor(ToQColor(current_.kind == TBackdrop::Kind::kColour ? current_.colour : kCheckerLight));
  const std::optional<QColor> chosen = System().ChooseColour(*colourDialog_);
  // Covers both a cancelled dialog and an invalid colour; either way nothing changes.
  if (!chosen || !chosen->isValid()) return;
  const TBackdrop backdrop = TBackdrop::Colour(TColor(chosen->rgb()));
  // A colour the list has already is simply chosen; another one joins the list.
  const bool listed = std::any_of(fixed_.begin(), fixed_.end(), [&](const auto& entry) { return entry.second == backdrop; });
  if (!listed) {
    // A new own colour replaces the previous one: only one is kept.
    ownColour_ = backdrop.colour;
    own_->setText(ToQColor(backdrop.colour).name().toUpper());
    own_->setIcon(Swatch(backdrop.colour));
    own_->setVisible(true);
  }
  Choose(backdrop);
  // Needed when the chosen colour is already current: Choose then returns early, and the newly
  // shown own_ would stay unchecked.
  ShowCurrent();
}

void BackdropChoice::ShowCurrent() {
  for (const auto& [action, backdrop] : fixed_) action->setChecked(backdrop == current_);
  own_->setChecked(ownColour_ && TBackdrop::Colour(*ownColour_) == current_);
}

}  // namespace flipstrip
