#include "app/file_watch.h"

#include <sys/stat.h>

#include <QFile>
#include <filesystem>

#include "platform/qt/file_names.h"

namespace flipstrip {

namespace {

// Qt's watcher takes names as its own text: one it cannot spell would be another name to it.
void WatchIfSpelled(QFileSystemWatcher& watcher, const std::string& path) {
  const QString text = FileNameText(path);
  if (QFile::encodeName(text).toStdString() == path) watcher.addPath(text);
}

}  // namespace

FileWatch::FileWatch(QObject* parent) : QObject(parent) {
  quiet_.setSingleShot(true);
  quiet_.setInterval(kQuietMs);
  connect(&quiet_, &QTimer::timeout, this, &FileWatch::Settled);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileWatch::Touched);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileWatch::Touched);
}

void FileWatch::Watch(const std::string& path, const Stamp& seen) {
  Stop();
  file_ = AbsoluteFileName(path);
  seen_ = seen;
  WatchIfSpelled(watcher_, std::filesystem::path(file_).parent_path().string());
  WatchIfSpelled(watcher_, file_);
  // A change between the reading and now has raised no signal: it is looked at as any other.
  if (StampOf(file_) != seen_) quiet_.start();
}

void FileWatch::Stop() {
  quiet_.stop();
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  file_.clear();
}

QString FileWatch::File() const { return FileNameText(file_); }

FileWatch::Stamp FileWatch::StampOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return Stamp{};
  return Stamp{true, std::int64_t(status.st_size),
               std::int64_t(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec,
               std::uint64_t(status.st_ino)};
}

void FileWatch::Touched() {
  if (file_.empty()) return;
  // A file replaced by a rename, or created again, is a new file to the watcher.
  if (!watcher_.files().contains(File()) && StampOf(file_).exists) WatchIfSpelled(watcher_, file_);
  quiet_.start();
}

void FileWatch::Settled() {
  const Stamp now = StampOf(file_);
  if (!now.exists || now == seen_) return;
  seen_ = now;
  emit Changed();
}

}  // namespace flipstrip
