#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <string>

namespace flipstrip {

// Tells when a file has changed on disk and then stayed quiet for a moment, as after an editor's
// save. It watches the file and its folder: an editor that saves by writing a new file and renaming
// it over the old one ends a watch on the file alone, and so does deleting and creating it again.
// A change is told only when the file is there and differs from what was last seen of it (its size,
// time of change or identity), so other files of the folder changing tell nothing.
class FileWatch : public QObject {
  Q_OBJECT

 public:
  static constexpr int kQuietMs = 200;

  explicit FileWatch(QObject* parent = nullptr);

  // What tells one state of the file from another without reading it.
  struct Stamp {
    bool exists = false;
    std::int64_t size = 0;
    std::int64_t changedNs = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  static Stamp StampOf(const std::string& path);

  // Watches path, in the system's bytes, from now on, instead of any file before; seen is the state
  // of it that was read, so a change since then is told. A name that Qt cannot spell (see
  // FileNameText) is watched through its folder alone, which tells of saves by rename.
  void Watch(const std::string& path, const Stamp& seen);
  // Watches path (in the system's bytes) beside the file, as it is now, instead of any file beside
  // it before: a change of either is told. An empty path watches none.
  void WatchBeside(const std::string& path);
  // Watches nothing.
  void Stop();
  // The file watched, absolute: as Qt's text, and in the system's bytes; and the one beside it.
  QString File() const;
  const std::string& Path() const { return file_; }
  const std::string& Beside() const { return beside_; }

 signals:
  void Changed();

 private:
  void Touched();
  void Settled();

  // Re-adds whichever watched file a rename or a new creation took out of the watcher.
  void AddMissingFiles();

  QFileSystemWatcher watcher_;
  QTimer quiet_;
  std::string file_;
  Stamp seen_;
  std::string beside_;
  Stamp besideSeen_;
};

}  // namespace flipstrip
