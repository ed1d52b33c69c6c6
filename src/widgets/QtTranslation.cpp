#include "widgets/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace prelvan {

namespace {

// Texts of the toolkits that have no Russian of their own: the button OK and the kinds of entry the
// file dialog lists (Qt's Russian file leaves them in Latin letters) and the editor's context menu
// (QScintilla ships no Russian).
class MissingTextsTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override
    {
        static const struct {
            const char* context;
            const char* english;
            const char* russian;
        } kTexts[] = {
            {"QPlatformTheme", "OK", "ОК"},
            {"QAbstractFileIconProvider", "Folder", "Папка"},
            {"QAbstractFileIconProvider", "File Folder", "Папка"},
            {"QAbstractFileIconProvider", "Drive", "Диск"},
            {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
            {"QAbstractFileIconProvider", "Alias", "Ярлык"},
            {"QAbstractFileIconProvider", "Unknown", "Неизвестно"},
            {"QsciScintilla", "&Undo", "&Отменить"},
            {"QsciScintilla", "&Redo", "&Повторить"},
            {"QsciScintilla", "Cu&t", "&Вырезать"},
            {"QsciScintilla", "&Copy", "&Копировать"},
            {"QsciScintilla", "&Paste", "Вст&авить"},
            {"QsciScintilla", "Delete", "&Удалить"},
            {"QsciScintilla", "Select All", "Выделить в&сё"},
        };
        for (const auto& text : kTexts)
            if (qstrcmp(context, text.context) == 0 && qstrcmp(sourceText, text.english) == 0)
                return QString::fromUtf8(text.russian);
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

bool installQtTranslation(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
    const bool loaded =
        translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator);
    if (!loaded)
        delete translator;
    // Installed last, so asked first: Qt's file keeps "OK" as it is.
    QCoreApplication::installTranslator(new MissingTextsTranslator(&application));
    return loaded;
}

} // namespace prelvan
