#pragma once

#include "widgets/Dialogs.h"

#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <utility>

// Answers the program's dialogs from a script and records what they showed. Nothing here opens a
// window or runs a modal loop.
class ScriptedDialogs : public prelvan::Dialogs {
public:
    QStringList messages;  // plain message boxes, in order
    QStringList questions; // Yes/No questions, in order
    QStringList errors;    // general error reports, in order
    int openDialogs = 0;
    int saveDialogs = 0;
    QString lastOpenFolder; // where the open dialog last started
    QString lastSaveStart;  // what the save dialog was last given to start from
    int printerSetups = 0;
    int printDialogs = 0;
    std::optional<QFont> lastInitialFont;

    std::deque<bool> answers;      // for askYesNo; No when empty
    std::deque<Answer> choices;    // for askYesNoCancel, also recorded in questions; Cancel when empty
    std::deque<QString> openNames; // for getOpenFileName; cancelled when empty
    std::deque<QString> saveNames; // for getSaveFileName; cancelled when empty
    std::deque<std::optional<QFont>> fonts;
    std::deque<bool> printAnswers; // for printSetup; cancelled when empty
    // for reportAtLine: true presses "Перейти к строке"; OK when empty
    std::deque<bool> goToLineAnswers;
    // for askChoice: the index of the button pressed; its escape when empty. What it showed is
    // recorded in choiceTexts, with the buttons offered.
    std::deque<int> buttonAnswers;
    QStringList choiceTexts;
    QList<QStringList> choiceButtons;
    std::deque<std::optional<int>> lineNumbers;       // for getLineNumber; cancelled when empty
    std::optional<std::pair<int, int>> lastLineOffer; // current and last of the last getLineNumber
    // What the user does in a modal window of the program; the window is shown meanwhile.
    std::deque<std::function<void(QDialog&)>> modalActions;

    void showMessage(QWidget*, const QString& text) override { messages << text; }
    bool askYesNo(QWidget*, const QString& text) override
    {
        questions << text;
        return take(answers, false);
    }
    Answer askYesNoCancel(QWidget*, const QString& text) override
    {
        questions << text;
        return take(choices, Answer::Cancel);
    }
    void reportError(QWidget*, const QString& text) override { errors << text; }
    bool reportAtLine(QWidget*, const QString& text, bool error) override
    {
        (error ? errors : messages) << text;
        return take(goToLineAnswers, false);
    }
    int askChoice(QWidget*, const QString& text, const QStringList& buttons, int escape) override
    {
        choiceTexts << text;
        choiceButtons << buttons;
        return take(buttonAnswers, escape);
    }
    std::optional<int> getLineNumber(QWidget*, int current, int last) override
    {
        lastLineOffer = {current, last};
        return take(lineNumbers, std::optional<int>());
    }
    QString getOpenFileName(QWidget*, const QString& folder) override
    {
        ++openDialogs;
        lastOpenFolder = folder;
        return take(openNames, QString());
    }
    QString getSaveFileName(QWidget*, const QString& initialName) override
    {
        ++saveDialogs;
        lastSaveStart = initialName;
        return take(saveNames, QString());
    }
    std::optional<QFont> getFont(QWidget*, const QFont& initial) override
    {
        lastInitialFont = initial;
        return take(fonts, std::optional<QFont>());
    }
    void printerSetup(QWidget*, QPrinter&) override { ++printerSetups; }
    bool printSetup(QWidget*, QPrinter&) override
    {
        ++printDialogs;
        return take(printAnswers, false);
    }
    int showModal(QDialog& window) override
    {
        window.show();
        auto action = take(modalActions, std::function<void(QDialog&)>());
        if (action)
            action(window);
        const int result = window.result();
        window.hide();
        return result;
    }

private:
    template <typename T> static T take(std::deque<T>& queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};
