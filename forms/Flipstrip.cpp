#include "forms/Flipstrip.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QList>
#include <QMimeData>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <cstdlib>
#include <optional>

#include "app/clipboard_strip.h"
#include "app/animation_choice.h"
#include "app/dropped_file.h"
#include "app/window_placement.h"
#include "engine/playback.h"
#include "engine/viewer_state.h"
#include "forms/UAvtor.h"
#include "forms/UOProgramme.h"
#include "forms/USheetLayout.h"
#include "forms/digit_filter.h"
#include "platform/picture_file.h"
#include "platform/pixel_zoom.h"
#include "platform/qt/control_adapters.h"
#include "platform/qt/exception_box.h"

namespace flipstrip {

TMainForm* MainForm = nullptr;

struct TMainForm::Wiring {
  explicit Wiring(TMainForm& form)
      : EWidth(*form.EWidth),
        EHeight(*form.EHeight),
        Edit1(*form.Edit1),
        Edit2(*form.Edit2),
        Lkol(*form.Lkol),
        BitBtn1(*form.BitBtn1),
        playback(Viewer, PlaybackControls{EWidth, EHeight, Edit1, Edit2, Lkol, BitBtn1, form.Timer_Game, *form.GameBox}),
        grid(Viewer, *form.Image),
        animations(*form.Image, form.N8, [&form](const std::optional<std::string>& tag) { form.AnimationChosen(tag); }) {}

  WidgetText<QLineEdit> EWidth, EHeight, Edit1, Edit2;
  WidgetText<QLabel> Lkol;
  WidgetEnable BitBtn1;
  Playback playback;
  SheetGrid grid;
  AnimationChoice animations;
};

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setupUi(this);
  designedTitle_ = windowTitle();
  OpenPictureDialog1.Filter =
      "Bitmaps (*.bmp)|*.bmp|PNG images (*.png)|*.png|All pictures (*.bmp *.png)|*.bmp;*.png|"
      "Sprite sheet data (*.json)|*.json";
  // A file dropped anywhere on the window opens; the fields take typed digits, not dropped text.
  setAcceptDrops(true);
  for (QLineEdit* field : {EWidth, EHeight, Edit1, Edit2}) field->setAcceptDrops(false);
  wiring_ = std::make_unique<Wiring>(*this);
  connect(&timerBackend_.Timer(), &QTimer::timeout, this, &TMainForm::Timer_GameTimer);
  connect(&loader_, &StripLoader::Loaded, this, &TMainForm::StripLoaded);
  AddWindowKeys();
  // The strip view's own menu items follow its zoom factors; Ctrl+G, the grid's, acts anywhere in
  // the window. Both areas offer the backdrop, the drawing area then the export of what it plays.
  AddPasteItem();
  Image->addActions({N8, N9, N10, backdrop_.Menu().menuAction(), PasteItem});
  PingPongItem = new QAction(QStringLiteral("Туда и обратно"), this);
  PingPongItem->setCheckable(true);
  connect(PingPongItem, &QAction::triggered, this, &TMainForm::PingPongClick);
  FileDurationsItem = new QAction(QStringLiteral("Паузы из файла"), this);
  FileDurationsItem->setCheckable(true);
  // Of use only while a data file's sheet plays, which checks it.
  FileDurationsItem->setEnabled(false);
  connect(FileDurationsItem, &QAction::triggered, this, &TMainForm::FileDurationsClick);
  GameBox->addActions({PingPongItem, FileDurationsItem, backdrop_.Menu().menuAction()});
  connect(&backdrop_, &BackdropChoice::Changed, this, &TMainForm::BackdropChanged);
  AddSaveAnimationItem();
  // A new zoom clears the area: the settings that exports copy follow it there.
  connect(GameBox, &PaintBoxWidget::Cleared, this, [this] {
    Viewer.Zoom = GameBox->Zoom();
    wiring_->grid.AreaCleared();
  });
  // One load at a time: "Открыть" is off while one runs.
  connect(&loader_, &StripLoader::OpeningChanged, N2, [this](bool opening) { N2->setEnabled(!opening); });
  FixHeightAndCentreOnScreen(*this);
  FormCreate();
}

TMainForm::~TMainForm() = default;

TFSheetLayout& TMainForm::SheetLayoutWindow() {
  if (!sheetLayout_) sheetLayout_ = std::make_unique<TFSheetLayout>();
  return *sheetLayout_;
}

void TMainForm::FormCreate() {
  RunGuarded([this] {
    Viewer.StripWidth = kSampleStripWidth;
    Viewer.StripHeight = kSampleStripHeight;
    Viewer.StripBitmap.SetWidth(kSampleStripWidth);
    Viewer.StripBitmap.SetHeight(kSampleStripHeight);
    const TRect sample = Rect(0, 0, kSampleStripWidth, kSampleStripHeight);
    Viewer.StripBitmap.Canvas().CopyRect(sample, Image->Picture().Canvas(), sample);
    // From now on the strip view shows the strip itself, so no load copies it a second time.
    Image->ShowBitmap(Viewer.StripBitmap);
  });
}

void TMainForm::N2Click() {
  RunGuarded([this] {
    // One load at a time: the menu item is off while one runs, and a second click waits for nothing.
    if (Loading() || !OpenPictureDialog1.Execute()) return;
    OpenStrip(OpenPictureDialog1.FileName);
  });
}

void TMainForm::AddWindowKeys() {
  // Window shortcuts: they act wherever the focus is, a number field included, and as shortcuts they
  // never reach a field as typed characters, so the digit filter neither beeps at them nor lets
  // Ctrl + "0" type a digit.
  const auto add = [this](const QList<QKeySequence>& keys, auto command) {
    auto* action = new QAction(this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, command);
    addAction(action);
  };
  const auto zoom = [this](auto factor) { return [this, factor] { GameBox->SetZoom(factor(GameBox->Zoom())); }; };
  add({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, zoom([](int z) { return z + 1; }));
  add({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, zoom([](int z) { return z - 1; }));
  add({QKeySequence(Qt::CTRL | Qt::Key_0)}, zoom([](int) { return kMinZoom; }));
  add({QKeySequence(Qt::Key_PageDown)}, [this] { StepWhileStopped(1); });
  add({QKeySequence(Qt::Key_PageUp)}, [this] { StepWhileStopped(-1); });
  add({QKeySequence(Qt::CTRL | Qt::Key_B)}, [this] { RunGuarded([this] { backdrop_.ChooseNext(); }); });
}

void TMainForm::BackdropChanged(const TBackdrop& backdrop) {
  RunGuarded([&] {
    Viewer.Backdrop = backdrop;
    GameBox->Clear();
    Image->SetBackdrop(backdrop);
    OpenPictureDialog1.SetBackdrop(backdrop);
  });
}

SheetGrid& TMainForm::Grid() { return wiring_->grid; }

void TMainForm::OpenStrip(const std::string& path) { loader_.Open(path); }

void TMainForm::OpenStrip(StripOrigin origin) { loader_.Open(std::move(origin)); }

void TMainForm::AddPasteItem() {
  PasteItem = new QAction(QStringLiteral("Вставить"), this);
  // A field with the focus takes Ctrl+V as its own first, and pastes text.
  PasteItem->setShortcut(QKeySequence::Paste);
  PasteItem->setShortcutContext(Qt::WindowShortcut);
  addAction(PasteItem);
  connect(PasteItem, &QAction::triggered, this, &TMainForm::PasteClick);
  QClipboard* clipboard = QApplication::clipboard();
  const auto follow = [this, clipboard] {
    const QMimeData* data = clipboard->mimeData();
    PasteItem->setEnabled(data != nullptr && OffersStrip(*data));
  };
  connect(clipboard, &QClipboard::dataChanged, PasteItem, follow);
  follow();
}

void TMainForm::PasteClick() {
  RunGuarded([this] {
    // Only from the user's own action: some desktops give the clipboard only to the focused window.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr || Loading()) return;
    if (std::optional<StripOrigin> strip = StripOnClipboard(*data)) OpenStrip(std::move(*strip));
  });
}

void TMainForm::StripLoaded(LoadUse use) {
  RunGuarded([&] {
    // The old strip's buffer goes to the loader, for the next decode to reuse.
    AdoptDecoded(Viewer.StripBitmap, loader_.Decoded());
    Viewer.StripWidth = Viewer.StripBitmap.Width();
    Viewer.StripHeight = Viewer.StripBitmap.Height();
    Image->SetSizeInPixels(Viewer.StripWidth, Viewer.StripHeight);
    Image->update();
    Playback& playback = wiring_->playback;
    const std::shared_ptr<const SheetData>& sheet = loader_.DecodedSheet();
    if (use == LoadUse::kOpened) {
      setWindowTitle(TitleShowing(designedTitle_, loader_.Shown()));
      Timer_Game.SetEnabled(false);
      BitBtn1->setEnabled(true);
      if (sheet) {
        // A data file plays as its sheet's tool plays it: every frame, each for its own duration.
        playback.SetFileDurations(true);
        FileDurationsItem->setChecked(true);
        playback.PlaySheet(sheet, std::nullopt);
      } else {
        playback.PlayGrid();
      }
    } else if (sheet && Viewer.Sheet) {
      // Playback goes on as it was, with the new frames and pixels from the next tick.
      playback.ReloadSheet(sheet);
    } else {
      // A grid applied over a sheet's picture stays a grid.
      playback.PlayGrid();
      playback.RecountSprites();
    }
  });
  ListAnimations();
  wiring_->grid.CellsChanged();
}

void TMainForm::ListAnimations() {
  RunGuarded([this] { wiring_->animations.Show(Viewer.Sheet.get(), Viewer.Tag); });
  FileDurationsItem->setEnabled(Viewer.Sheet != nullptr);
}

void TMainForm::AnimationChosen(const std::optional<std::string>& tag) {
  RunGuarded([&] {
    if (!Viewer.Sheet) return;
    wiring_->playback.PlaySheet(Viewer.Sheet, tag);
    if (!Timer_Game.Enabled()) wiring_->playback.ShowCurrentCell();
  });
  wiring_->grid.CellsChanged();
  wiring_->grid.FollowShownCell();
}

void TMainForm::CancelLoad() { loader_.CancelOpen(); }

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  // Refused, and shown as refused, unless it is one address and nothing else is loading: a local
  // file, or a picture on the web, which the drop then says to save first.
  if (!Loading() && NamedFileIn(*event->mimeData()).kind != NamedFile::Kind::kNone) event->acceptProposedAction();
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event) {
  if (!Loading() && NamedFileIn(*event->mimeData()).kind != NamedFile::Kind::kNone) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  RunGuarded([&] {
    const NamedFile named = NamedFileIn(*event->mimeData());
    if (named.kind == NamedFile::Kind::kNone || Loading()) return;
    event->acceptProposedAction();
    if (named.kind == NamedFile::Kind::kLocal) return OpenStrip(named.name);
    // Told once the drop has ended, so that the program it came from is not kept waiting by the box.
    QTimer::singleShot(0, this, [address = named.name] { RunGuarded([&] { RefuseWebPicture(address); }); });
  });
}

void TMainForm::closeEvent(QCloseEvent* event) {
  saving_.Cancel();
  QMainWindow::closeEvent(event);
}

void TMainForm::N4Click() {
  RunGuarded([this] { close(); });
}

void TMainForm::N6Click() {
  RunGuarded([this] { ShowModalCentredOn(*FAvtor, *this); });
}

void TMainForm::N7Click() {
  RunGuarded([this] { ShowModalCentredOn(*FOProgramme, *this); });
}

void TMainForm::EWidthKeyPress(QChar& key) {
  RunGuarded([&] { DigitFilter(*EWidth, key); });
}

void TMainForm::EHeightKeyPress(QChar& key) {
  RunGuarded([&] { DigitFilter(*EHeight, key); });
}

void TMainForm::Edit1KeyPress(QChar& key) {
  RunGuarded([&] { DigitFilter(*Edit1, key); });
}

void TMainForm::Edit2KeyPress(QChar& key) {
  RunGuarded([&] { DigitFilter(*Edit2, key); });
}

void TMainForm::BitBtn1Click() {
  RunGuarded([this] {
    // A typed size cuts the picture as a grid, also under a sheet's data.
    wiring_->playback.PlayGrid();
    wiring_->playback.ApplySpriteSize();
  });
  // Also after a failure: the size is in as far as the command got.
  ListAnimations();
  wiring_->grid.CellsChanged();
}

void TMainForm::BitBtn2Click() {
  RunGuarded([this] { wiring_->playback.StartOrStop(); });
  ListAnimations();
  wiring_->grid.CellsChanged();
}

void TMainForm::BitBtn3Click() {
  RunGuarded([this] { wiring_->playback.SetPause(); });
  // Applied, the pause is what every frame shows for.
  FileDurationsItem->setChecked(Viewer.FileDurations && FileDurationsItem->isChecked());
}

void TMainForm::BitBtn4Click() {
  RunGuarded([this] { wiring_->playback.SetRepeatDelay(); });
}

void TMainForm::RadioButton1Click() {
  RunGuarded([this] { wiring_->playback.PlayForward(); });
}

void TMainForm::RadioButton2Click() {
  RunGuarded([this] { wiring_->playback.PlayBackward(); });
}

void TMainForm::Timer_GameTimer() {
  RunGuarded([this] {
    wiring_->playback.Tick();
    wiring_->grid.FollowShownCell();
  });
}

void TMainForm::N8Click() {
  RunGuarded([this] {
    TFSheetLayout& window = SheetLayoutWindow();
    window.ShowSpacing(Viewer.Layout.Spacing);
    ShowModalCentredOn(window, *this);
    if (window.result() != QDialog::Accepted) return;
    wiring_->playback.SetSpacing(window.Spacing());
    wiring_->grid.CellsChanged();
  });
}

void TMainForm::N9Click() {
  RunGuarded([this] { wiring_->playback.SetAllRows(N9->isChecked()); });
}

void TMainForm::N10Click() {
  RunGuarded([this] { wiring_->grid.SetShown(N10->isChecked()); });
}

void TMainForm::ImagePixelClick(int x, int y) {
  RunGuarded([&] {
    wiring_->playback.PickCellAt(x, y);
    wiring_->grid.FollowShownCell();
  });
}

void TMainForm::GameBoxWheelTurned(int notches) {
  for (int notch = 0; notch < std::abs(notches); ++notch) StepWhileStopped(notches > 0 ? -1 : 1);
}

void TMainForm::AddSaveAnimationItem() {
  SaveAnimationItem = new QAction(QStringLiteral("Сохранить анимацию…"), this);
  GameBox->addAction(SaveAnimationItem);
  connect(SaveAnimationItem, &QAction::triggered, this, &TMainForm::SaveAnimationClick);
  connect(&saving_, &AnimationSaving::RunningChanged, SaveAnimationItem,
          [this](bool running) { SaveAnimationItem->setEnabled(!running); });
}

void TMainForm::SaveAnimationClick() {
  RunGuarded([this] { saving_.Save(Viewer, loader_.StripFiles()); });
}

void TMainForm::PingPongClick() {
  RunGuarded([this] { wiring_->playback.SetPingPong(PingPongItem->isChecked()); });
}

void TMainForm::FileDurationsClick() {
  RunGuarded([this] { wiring_->playback.SetFileDurations(FileDurationsItem->isChecked()); });
}

void TMainForm::StepWhileStopped(int by) {
  RunGuarded([&] {
    wiring_->playback.StepWhileStopped(by);
    wiring_->grid.FollowShownCell();
  });
}

}  // namespace flipstrip
