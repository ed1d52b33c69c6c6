/*
 * Installs Russian texts for Qt's own strings: a small table for the file dialog's entry kinds,
 * then Qt's translation file. Qt asks the translator installed last first, so the table answers
 * only where the file has no text. Both translators are children of the application.
 */
#include "app/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace prelvan {

namespace {

// The kinds of entry the file dialog lists: Qt's own Russian file has no texts for them.
class FileTypeTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override
    {
        // A null string tells Qt that this translator has no text, and the search goes on to the
        // next one.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const struct {
            const char* english;
            const char* russian;
        } kTypes[] = {{"Folder", "Папка"},   {"File Folder", "Папка"}, {"Drive", "Диск"},
                      {"Shortcut", "Ярлык"}, {"Alias", "Ярлык"},       {"Unknown", "Неизвестно"}};
        for (const auto& type : kTypes)
            if (qstrcmp(sourceText, type.english) == 0)
                return QString::fromUtf8(type.russian);
        return {};
    }
    // QTranslator calls itself empty until it has loaded a file; the texts here are in the code.
    bool isEmpty() const override { return false; }
};

} // namespace

bool installQtTranslation(QCoreApplication& application)
{
    QCoreApplication::installTranslator(new FileTypeTranslator(&application));
    auto* translator = new QTranslator(&application);
    // When the file cannot be loaded, false is returned but the table above stays installed.
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace prelvan
