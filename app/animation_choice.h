#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sheet_data/sheet_data.h"

class QAction;
class QActionGroup;
class QWidget;

namespace flipstrip {

// The animations of a sheet a data file describes, listed in the strip view's context menu while it
// plays: "Все кадры", then each tag by its name in the file's order (a name used twice once, as the
// first tag of it plays), the one playing checked, then a separator. Nothing is listed while no
// sheet plays.
class AnimationChoice {
 public:
  // The items go into view's menu before the action before.
  AnimationChoice(QWidget& view, QAction* before, std::function<void(const std::optional<std::string>&)> chosen);
  ~AnimationChoice();
  AnimationChoice(const AnimationChoice&) = delete;
  AnimationChoice& operator=(const AnimationChoice&) = delete;

  // Lists sheet's animations, tag's checked (every frame's with none); nullptr lists none.
  void Show(const SheetData* sheet, const std::optional<std::string>& tag);

  static constexpr const char* kAllFrames = "Все кадры";

 private:
  void Clear();

  QWidget& view_;
  QAction* before_;
  std::function<void(const std::optional<std::string>&)> chosen_;
  std::unique_ptr<QActionGroup> group_;
  std::vector<QAction*> items_;  // the group's, and the separator after them
};

}  // namespace flipstrip
