#include "app/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace flipstrip {

namespace {

// The few texts of Qt's that the windows meet and its Russian translation leaves in English: the
// message box's button, which it keeps as the Latin "OK", and the open dialog's kinds of entry,
// which it has under a name Qt no longer asks for.
class MissingQtTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                    int /*n*/) const override {
    struct Text {
      const char* context;
      const char* source;
      const char* russian;
    };
    static constexpr Text kTexts[] = {
        {"QPlatformTheme", "OK", "ОК"},
        {"QAbstractFileIconProvider", "Drive", "Диск"},
        {"QAbstractFileIconProvider", "File", "Файл"},
        {"QAbstractFileIconProvider", "Folder", "Папка"},
        {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
        {"QAbstractFileIconProvider", "Unknown", "Неизвестно"},
    };
    if (context == nullptr || sourceText == nullptr) return {};
    for (const Text& text : kTexts)
      if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0)
        return QString::fromUtf8(text.russian);
    return {};  // the next translator's, or the text itself
  }

  bool isEmpty() const override { return false; }
};

}  // namespace

bool InstallQtTranslation(QCoreApplication& application) {
  return InstallQtTranslation(application, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool InstallQtTranslation(QCoreApplication& application, const QString& folder) {
  // What Qt words from its locale data rather than from translations (a file's kind in the open
  // dialog) follows the default locale.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  // By name rather than by QLocale::system(): the windows are Russian for every user.
  auto* translator = new QTranslator(&application);
  if (!translator->load(QStringLiteral("qtbase_ru"), folder) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  // Asked first, so it fills the gaps of the translation and changes nothing else.
  QCoreApplication::installTranslator(new MissingQtTexts(&application));
  return true;
}

}  // namespace flipstrip
