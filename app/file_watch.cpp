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

// A file and its folder, for a save by rename to be seen too.
void WatchWithFolder(QFileSystemWatcher& watcher, const std::string& path) {
  WatchIfSpelled(watcher, std::filesystem::path(path).parent_path().string());
  WatchIfSpelled(watcher, path);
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
  WatchWithFolder(watcher_, file_);
  // A change between the reading and now has raised no signal: it is looked at as any other.
  if (StampOf(file_) != seen_) quiet_.start();
}

void FileWatch::WatchBeside(const std::string& path) {
  if (!beside_.empty()) watcher_.removePath(FileNameText(beside_));
  beside_ = path.empty() ? std::string() : AbsoluteFileName(path);
  besideSeen_ = beside_.empty() ? Stamp{} : StampOf(beside_);
  if (!beside_.empty()) WatchWithFolder(watcher_, beside_);
}

void FileWatch::Stop() {
  quiet_.stop();
  beside_.clear();
  besideSeen_ = {};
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
  AddMissingFiles();
  quiet_.start();
}

void FileWatch::AddMissingFiles() {
  // A file replaced by a rename, or created again, is a new file to the watcher.
  for (const std::string& file : {file_, beside_})
    if (!file.empty() && !watcher_.files().contains(FileNameText(file)) && StampOf(file).exists)
      WatchIfSpelled(watcher_, file);
}

void FileWatch::Settled() {
  const Stamp now = StampOf(file_);
  const Stamp besideNow = beside_.empty() ? Stamp{} : StampOf(beside_);
  if (!now.exists || (!beside_.empty() && !besideNow.exists)) return;
  if (now == seen_ && besideNow == besideSeen_) return;
  seen_ = now;
  besideSeen_ = besideNow;
  emit Changed();
}

}  // namespace flipstrip
