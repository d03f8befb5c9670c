#pragma once

#include <QChar>
#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/animation_saving.h"
#include "app/backdrop_choice.h"
#include "app/progress_window.h"
#include "app/sheet_grid.h"
#include "app/strip_loader.h"
#include "engine/play_settings.h"
#include "platform/qt/open_picture_dialog.h"
#include "platform/qt/qt_timer_backend.h"
#include "platform/timer.h"
#include "ui_MainForm.h"

namespace flipstrip {

class TFSheetLayout;

// The main window: the settings on the left, the strip view above the drawing area on the right.
// Its behaviour lies in the handlers its layout binds by name. Each is thin: it calls the engine and
// shows whatever fails with the application's default exception display, so the loop goes on.
class TMainForm : public QMainWindow, public Ui::MainForm {
  Q_OBJECT

 protected:
  // One picture file dropped on the window opens as if chosen in the dialog.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Closing the window stops a save under way, which then leaves nothing.
  void closeEvent(QCloseEvent* event) override;

 public:
  // The built-in sample strip, which Image holds as part of the layout.
  static constexpr std::int32_t kSampleStripWidth = 524;
  static constexpr std::int32_t kSampleStripHeight = 29;

  // Lays the window out and runs FormCreate.
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

 private:
  QtTimerBackend timerBackend_;  // before Timer_Game, which runs on it

 public:
  // The playback timer, disabled at first.
  TTimer Timer_Game{timerBackend_, kDesigned.PauseMs};
  // The QTimer that delivers Timer_Game's ticks: its timeout calls Timer_GameTimer.
  const QTimer& Timer_GameTicks() const { return timerBackend_.Timer(); }
  // "Открыть"'s dialog, for bitmap files.
  TOpenPictureDialog OpenPictureDialog1{this};
  // "Разметка листа…"'s window, made when first asked for: nothing of it is needed before.
  TFSheetLayout& SheetLayoutWindow();

  // Opens the strip at path as "Открыть" does once a file is chosen: the file is decoded off the
  // user-interface thread, with a progress window if that takes a while, and only a whole picture
  // replaces the strip and stops playback; a failure is shown and changes nothing. Does nothing
  // while another load runs. From then on the file is watched, and loaded again when it changes.
  void OpenStrip(const std::string& path);
  // The same for a strip from anywhere: a file as above, a picture with no file (pasted, standard
  // input), which is never reloaded and which the window's title names.
  void OpenStrip(StripOrigin origin);
  bool Loading() const { return loader_.Opening(); }
  // Stops the running load, which then changes nothing.
  void CancelLoad();
  ProgressWindow& LoadProgressWindow() { return loader_.Progress(); }
  StripLoader& Loader() { return loader_; }
  // The grid over the strip view, which "Сетка кадров" and Ctrl+G switch.
  SheetGrid& Grid();
  // What transparent pixels show, which "Фон" in the drawing area's and the strip view's menus
  // chooses and Ctrl+B cycles through.
  BackdropChoice& Backdrop() { return backdrop_; }
  // "Вставить" in the strip view's menu, on while the clipboard offers a strip, and Ctrl+V wherever
  // no field has the focus (a field pastes text): opens what the clipboard holds (StripOnClipboard).
  QAction* PasteItem = nullptr;
  void PasteClick();
  // "Сохранить анимацию…" in the drawing area's menu, after its zoom factors, and what it runs.
  QAction* SaveAnimationItem = nullptr;
  // "Туда и обратно" in the drawing area's menu, before the backdrop: ping-pong, off at start.
  QAction* PingPongItem = nullptr;
  // "Паузы из файла" after it: a data file's sheet shows each frame for its own duration, checked
  // when one opens and unchecked by applying a pause; off while no sheet plays.
  QAction* FileDurationsItem = nullptr;
  AnimationSaving& Saving() { return saving_; }

 public slots:
  void FormCreate();
  void N2Click();
  void N4Click();
  void N6Click();
  void N7Click();
  // The strip view's own menu items, after its zoom factors: "Разметка листа…", "Все строки подряд"
  // and "Сетка кадров".
  void N8Click();
  void N9Click();
  void N10Click();
  void EWidthKeyPress(QChar& key);
  void EHeightKeyPress(QChar& key);
  void Edit1KeyPress(QChar& key);
  void Edit2KeyPress(QChar& key);
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void RadioButton1Click();
  void RadioButton2Click();
  void Timer_GameTimer();
  // A click on the strip view, at a pixel of the strip: picks the cell there.
  void ImagePixelClick(int x, int y);
  // The wheel over the drawing area, without Ctrl: steps through the cells while stopped, the next
  // one for each notch towards the user, the previous one for each away.
  void GameBoxWheelTurned(int notches);
  // Playing or stopped: asks for a file and saves one cycle of what the drawing area plays.
  void SaveAnimationClick();
  void PingPongClick();
  void FileDurationsClick();

 private:
  // The engine's view of the controls, made once the layout exists.
  struct Wiring;
  std::unique_ptr<Wiring> wiring_;
  std::unique_ptr<TFSheetLayout> sheetLayout_;
  // Keys that act wherever the focus is: Ctrl + "+", Ctrl + "-" and Ctrl + "0" zoom the drawing area
  // in, out and back to 1×; PageDown and PageUp step to the next and the previous cell; Ctrl+B
  // chooses the next backdrop.
  void AddWindowKeys();
  // A new backdrop: the next tick draws on it, the strip view and the preview show it at once, and
  // the drawing area is emptied meanwhile, as for a new size.
  void BackdropChanged(const TBackdrop& backdrop);
  // An animation of the sheet chosen in the strip view's menu: it plays from its first frame.
  void AnimationChosen(const std::optional<std::string>& tag);
  // After a sheet began or stopped playing: the strip view's menu lists its animations, or none.
  void ListAnimations();
  // Steps by +1 or -1 cell while stopped, and shows it.
  void StepWhileStopped(int by);
  // The loader's picture becomes the strip, shown in the strip view. An opened strip stops
  // playback; a reloaded one plays on, its cells counted again.
  void StripLoaded(LoadUse use);

  StripLoader loader_{this};
  QString designedTitle_;  // the layout's, for a strip from a file
  BackdropChoice backdrop_{this};
  // Makes PasteItem, following what the clipboard offers.
  void AddPasteItem();
  // Makes SaveAnimationItem, off while an export runs.
  void AddSaveAnimationItem();
  AnimationSaving saving_{this};
};

// The main window, from start-up to the end of the program.
extern TMainForm* MainForm;

}  // namespace flipstrip
