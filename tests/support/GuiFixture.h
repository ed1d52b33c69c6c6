#pragma once

#include "Controls.h"
#include "ScriptedDialogs.h"
#include "app/MainWindow.h"
#include "app/ProgramBody.h"
#include "app/ui/ElidedLabel.h"
#include "app/ui/MemoEditor.h"
#include "app/ui/ReplaceDialog.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

// A whole program, as started, with scripted dialogs (ScriptedDialogs or a test's own kind) and
// its files in a temporary folder.
template <typename Dialogs> struct ProgramFixture {
    QTemporaryDir dir;
    Dialogs dialogs;
    std::unique_ptr<Project1> app;

    ProgramFixture()
        : app(std::make_unique<Project1>(dialogs,
                                         ProgramPlaces{dir.filePath("parts"), dir.filePath("settings.ini")}))
    {
    }

    TForm1& form() { return *app->Form1; }
    MemoEditor& memo() { return *ui<MemoEditor>(*app->Form1, "memo1"); }

    // The editor text as code page 1251 bytes.
    std::string text() { return memo().programText().bytes; }
    void setText(const std::string& bytes) { memo().setProgramText(bytes); }
};

using GuiFixture = ProgramFixture<ScriptedDialogs>;
