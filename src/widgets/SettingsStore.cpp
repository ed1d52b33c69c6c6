#include "widgets/SettingsStore.h"

#include "widgets/Dialogs.h"
#include "widgets/WindowTexts.h"

#include <QDir>
#include <QSettings>

#include <memory>

namespace prelvan {

namespace {

const QString kValueName = QStringLiteral("pach");
const QString kRecentName = QStringLiteral("recent");
const QString kLayoutName = QStringLiteral("layout");

bool useRegistry(const QString& settingsFile)
{
#ifdef Q_OS_WIN
    return settingsFile.isEmpty();
#else
    Q_UNUSED(settingsFile);
    return false;
#endif
}

// The user's own key: an ordinary user cannot write under HKEY_LOCAL_MACHINE (the save would
// fail, or Windows would quietly put it elsewhere).
const QString kRegistryKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Prelvan");

std::unique_ptr<QSettings> openStore(const QString& settingsFile)
{
    if (useRegistry(settingsFile))
        return std::make_unique<QSettings>(kRegistryKey, QSettings::NativeFormat);
    auto settings = settingsFile.isEmpty()
                        ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                      QStringLiteral("Prelvan"), QStringLiteral("prelvan"))
                        : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
    // In a file the value sits in its own section, as under the registry key.
    settings->beginGroup(QStringLiteral("Prelvan"));
    return settings;
}

} // namespace

SettingsStore::SettingsStore(QString settingsFile) : settingsFile_(std::move(settingsFile)) {}

SettingsStore::Reading SettingsStore::readSplitPath() const
{
    const auto settings = openStore(settingsFile_);
    if (settings->status() != QSettings::NoError)
        return {};
    const QVariant value = settings->value(kValueName);
    if (!value.isValid())
        return {};
    // A hand-edited "a,b" in a file reads back as a list, a registry DWORD as a number: neither is
    // a path, and passing them off as one would hide the damage.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return {{}, messageText(settingNotTextMessage(kValueName.toStdString(), placeName().toStdString()))};
    return {value.toString(), {}};
}

std::optional<QString> SettingsStore::writeSplitPath(const QString& path) const
{
    const auto settings = openStore(settingsFile_);
    settings->setValue(kValueName, path);
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return std::nullopt;
    return messageText(settingNotSavedMessage(kValueName.toStdString(), placeName().toStdString(),
                                              settings->status() == QSettings::AccessError));
}

QStringList SettingsStore::readRecentFiles() const
{
    const auto settings = openStore(settingsFile_);
    return settings->value(kRecentName).toStringList();
}

std::optional<QString> SettingsStore::writeRecentFiles(const QStringList& files) const
{
    const auto settings = openStore(settingsFile_);
    settings->setValue(kRecentName, files);
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return std::nullopt;
    return messageText(
        recentFilesNotSavedMessage(QDir::toNativeSeparators(settings->fileName()).toStdString()));
}

QByteArray SettingsStore::readPaneLayout() const
{
    const auto settings = openStore(settingsFile_);
    if (settings->status() != QSettings::NoError)
        return {};
    return settings->value(kLayoutName).toByteArray();
}

void SettingsStore::writePaneLayout(const QByteArray& layout) const
{
    openStore(settingsFile_)->setValue(kLayoutName, layout);
}

QString SettingsStore::placeName() const
{
    if (useRegistry(settingsFile_))
        return kRegistryKey;
    return QDir::toNativeSeparators(openStore(settingsFile_)->fileName());
}

} // namespace prelvan
