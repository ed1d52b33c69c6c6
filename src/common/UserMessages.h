#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace prelvan {

// The program's own texts that the windows and prelvan-cli show, UTF-8, blanks included. Each is
// defined here only; a text with a part that varies is a function.

inline constexpr std::string_view kProgramTitle = "Прелван 1.6";

// Refusals of a processing run.
inline constexpr std::string_view kNothingChosenMessage = " Обработка не задана ";
inline constexpr std::string_view kEmptyEditorMessage = " В поле редактирования пусто ";

// A split of an empty text: the window puts it into the editor, the command line prints it.
inline constexpr std::string_view kSplitEmptyTextMessage =
    " Ошибка в редакторе: Возможно в поле редактирования пусто или одни пробелы";

// A command of the windows that ran out of memory. It ends there and changes nothing more.
inline constexpr std::string_view kOutOfMemoryMessage =
    " Недостаточно памяти для этого текста: команда не выполнена ";
// A command of the windows that failed for a reason the program has no words for.
inline constexpr std::string_view kUnexpectedFailureMessage = " Непредвиденная ошибка: команда не выполнена ";

// The question before unsaved work would be dropped (closing, opening another file).
inline constexpr std::string_view kUnsavedChangesQuestion =
    " Содержимое редактора изменилось \n\r Хотите сохранить данные?";
// Save under the name of a file that exists.
std::string replaceFileQuestion(std::string_view path);
// A recent file that is gone.
std::string recentFileMissingMessage(std::string_view path);

// A character the editor holds that code page 1251 cannot: what each command does about it.
std::string unmappableBeforeSave(int64_t line); // asks to write it as "?"
std::string unmappableRunRefused(int64_t line);
std::string unmappableSplitRefused(int64_t line);

// A run that failed at a line, with the reason.
std::string failedAtLine(int64_t line, std::string_view reason);

// A conversion chosen for a text that reads as another dialect than the one it converts from.
std::string dialectMismatchQuestion(std::string_view textDialect, std::string_view conversionCaption);

// The status bar: the chosen conversion, and a run's progress.
inline constexpr std::string_view kParametersAtStart = " Параметры:  Не обрабатывать ";
std::string parametersText(std::string_view conversionCaption);
std::string progressText(int percent);

// What a long action is doing, shown beside its progress.
inline constexpr std::string_view kLoadingPhase = "Загрузка…";
inline constexpr std::string_view kWritingPhase = "Запись…";
inline constexpr std::string_view kRunPhase = "Обработка…";
inline constexpr std::string_view kReplacePhase = "Замена…";
inline constexpr std::string_view kSplitPhase = "Разбивка…";

// The check of a conversion run's path against the text it started from: the verdict the status
// bar and the backplot pane show, and the question on a changed path with its three answers.
inline constexpr std::string_view kPathCheckRunning = "Проверка траектории…";
inline constexpr std::string_view kPathKept = "Траектория совпадает";
std::string pathChangedText(int64_t line);
// The source has findings of its own (unreadable numbers, arcs off their circles): the check
// cannot vouch for the path.
std::string pathUndecidedText(std::size_t findings, int64_t firstLine);
// The paths agree, but a compensation block's I and J do not point where the tool goes next.
std::string pathCompensationDoubtText(int64_t line);
// One side of a changed path, its numbers already written as words ("X12.5 Y0 Z0").
enum class PathPieceKind { Rapid, Feed, ArcCw, ArcCcw };
std::string pathPieceText(PathPieceKind kind, bool compensation, bool fullCircle, std::string_view start,
                          std::string_view end, std::string_view centre);
inline constexpr std::string_view kPathEnded = "ничего: программа кончилась";
std::string pathChangedQuestion(int64_t line, int64_t sourceLine, std::string_view before,
                                std::string_view after, std::string_view distance);
inline constexpr std::string_view kGoToChangedLine = "К строке";
inline constexpr std::string_view kUndoConversion = "Отменить преобразование";
inline constexpr std::string_view kKeepConversion = "Оставить";

// The stored settings: a value that is not a path, and a store that cannot be written.
std::string settingNotTextMessage(std::string_view name, std::string_view place);
std::string settingNotSavedMessage(std::string_view name, std::string_view place, bool accessDenied);
std::string recentFilesNotSavedMessage(std::string_view place);

// The split window.
inline constexpr std::string_view kSplitDoneMessage = " Обработка завершена ";
std::string splitDoneMessage(std::string_view folder); // the done message and where the parts went
std::string partSizeNotWholeMessage(std::string_view typed);
std::string partSizeOutOfRangeMessage(int64_t maxKb);

// Why a write refuses an existing file that has no write permission for its owner (for every user,
// root included): "Не удалось записать файл <name>: файл только для чтения".
inline constexpr std::string_view kReadOnlyFileReason = "файл только для чтения";

} // namespace prelvan
