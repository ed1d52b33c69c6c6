#pragma once

#include "Controls.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "app/MainWindow.h"
#include "app/ProgramBody.h"
#include "widgets/ElidedLabel.h"
#include "widgets/MemoEditor.h"
#include "widgets/ReplaceDialog.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <string>

// A whole program, as started, with scripted dialogs (ScriptedDialogs or a test's own kind) and
// its files in a temporary folder: the part files in its folder "parts", made here, the machine
// profiles in machines.ini, and the settings in settings.ini there unless another settings file
// is given.
template <typename Dialogs> struct ProgramFixture {
    QTemporaryDir dir;
    Dialogs dialogs;
    QString settingsFile;
    std::unique_ptr<prelvan::Project1> app;

    explicit ProgramFixture(const QString& settings = {})
        : settingsFile(settings.isEmpty() ? dir.filePath("settings.ini") : settings)
    {
        QDir(dir.path()).mkdir(QStringLiteral("parts"));
        restart();
    }

    // Ends the program and starts it again on the same files.
    void restart()
    {
        app.reset();
        app = std::make_unique<prelvan::Project1>(
            dialogs, prelvan::ProgramPlaces{splitFolder(), settingsFile, profilesFile()});
    }

    QString splitFolder() const { return dir.filePath("parts"); }
    QString profilesFile() const { return dir.filePath("machines.ini"); }
    prelvan::TForm1& form() { return *app->Form1; }
    prelvan::MemoEditor& memo() { return *ui<prelvan::MemoEditor>(*app->Form1, "memo1"); }

    // The editor text as code page 1251 bytes.
    std::string text() { return memo().programText().bytes; }
    void setText(const std::string& bytes) { memo().setProgramText(bytes); }
};

using GuiFixture = ProgramFixture<ScriptedDialogs>;
