#include "forms/Flipstrip.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "engine/playback.h"
#include "engine/viewer_state.h"
#include "forms/UAvtor.h"
#include "forms/UOProgramme.h"
#include "forms/digit_filter.h"
#include "platform/picture_file.h"
#include "platform/qt/control_adapters.h"
#include "platform/qt/exception_box.h"
#include "platform/qt/window_placement.h"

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
        playback(Viewer, PlaybackControls{EWidth, EHeight, Edit1, Edit2, Lkol, BitBtn1, form.Timer_Game, *form.GameBox}) {}

  WidgetText<QLineEdit> EWidth, EHeight, Edit1, Edit2;
  WidgetText<QLabel> Lkol;
  WidgetEnable BitBtn1;
  Playback playback;
};

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setupUi(this);
  OpenPictureDialog1.Filter = "Bitmaps (*.bmp)|*.bmp";
  wiring_ = std::make_unique<Wiring>(*this);
  connect(&timerBackend_.Timer(), &QTimer::timeout, this, &TMainForm::Timer_GameTimer);
  move(CentredPosition(screen()->geometry(), frameGeometry().size()));
  FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {
  RunGuarded([this] {
    Viewer.StripWidth = kSampleStripWidth;
    Viewer.StripHeight = kSampleStripHeight;
    Viewer.StripBitmap.SetWidth(kSampleStripWidth);
    Viewer.StripBitmap.SetHeight(kSampleStripHeight);
    const TRect sample = Rect(0, 0, kSampleStripWidth, kSampleStripHeight);
    Viewer.StripBitmap.Canvas().CopyRect(sample, Image->Picture().Canvas(), sample);
  });
}

void TMainForm::N2Click() {
  RunGuarded([this] {
    if (!OpenPictureDialog1.Execute()) return;
    // A file that fails to load leaves everything, playback included, as it was.
    LoadPictureFromFile(OpenPictureDialog1.FileName, Viewer.StripBitmap, loadScratch_);
    Viewer.StripWidth = Viewer.StripBitmap.Width();
    Viewer.StripHeight = Viewer.StripBitmap.Height();
    Image->resize(Viewer.StripWidth, Viewer.StripHeight);
    // The copy below covers the whole picture, so its old pixels need not be kept.
    Image->Picture().ResizeUninitialized(Viewer.StripWidth, Viewer.StripHeight);
    const TRect strip = Rect(0, 0, Viewer.StripWidth, Viewer.StripHeight);
    Image->Picture().Canvas().CopyRect(strip, Viewer.StripBitmap.Canvas(), strip);
    Image->update();
    Timer_Game.SetEnabled(false);
    BitBtn1->setEnabled(true);
  });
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
  RunGuarded([this] { wiring_->playback.ApplySpriteSize(); });
}

void TMainForm::BitBtn2Click() {
  RunGuarded([this] { wiring_->playback.StartOrStop(); });
}

void TMainForm::BitBtn3Click() {
  RunGuarded([this] { wiring_->playback.SetPause(); });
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
  RunGuarded([this] { wiring_->playback.Tick(); });
}

}  // namespace flipstrip
