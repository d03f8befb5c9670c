#include "app/file_watch.h"

#include <sys/stat.h>

#include <QFileInfo>

namespace flipstrip {

FileWatch::FileWatch(QObject* parent) : QObject(parent) {
  quiet_.setSingleShot(true);
  quiet_.setInterval(kQuietMs);
  connect(&quiet_, &QTimer::timeout, this, &FileWatch::Settled);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileWatch::Touched);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileWatch::Touched);
}

void FileWatch::Watch(const QString& path, const Stamp& seen) {
  Stop();
  file_ = QFileInfo(path).absoluteFilePath();
  seen_ = seen;
  watcher_.addPath(QFileInfo(file_).absolutePath());
  watcher_.addPath(file_);
  // A change between the reading and now has raised no signal: it is looked at as any other.
  if (StampOf(file_) != seen_) quiet_.start();
}

void FileWatch::WatchBeside(const QString& path) {
  if (!beside_.isEmpty()) watcher_.removePath(beside_);
  beside_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  besideSeen_ = beside_.isEmpty() ? Stamp{} : StampOf(beside_);
  if (beside_.isEmpty()) return;
  watcher_.addPath(QFileInfo(beside_).absolutePath());
  watcher_.addPath(beside_);
}

void FileWatch::Stop() {
  quiet_.stop();
  beside_.clear();
  besideSeen_ = {};
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  file_.clear();
}

FileWatch::Stamp FileWatch::StampOf(const QString& path) {
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return Stamp{};
  return Stamp{true, std::int64_t(status.st_size),
               std::int64_t(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec,
               std::uint64_t(status.st_ino)};
}

void FileWatch::Touched() {
  if (file_.isEmpty()) return;
  AddMissingFiles();
  quiet_.start();
}

void FileWatch::AddMissingFiles() {
  // A file replaced by a rename, or created again, is a new file to the watcher.
  for (const QString& file : {file_, beside_})
    if (!file.isEmpty() && !watcher_.files().contains(file) && QFileInfo::exists(file)) watcher_.addPath(file);
}

void FileWatch::Settled() {
  const Stamp now = StampOf(file_);
  const Stamp besideNow = beside_.isEmpty() ? Stamp{} : StampOf(beside_);
  if (!now.exists || (!beside_.isEmpty() && !besideNow.exists)) return;
  if (now == seen_ && besideNow == besideSeen_) return;
  seen_ = now;
  besideSeen_ = besideNow;
  emit Changed();
}

}  // namespace flipstrip
