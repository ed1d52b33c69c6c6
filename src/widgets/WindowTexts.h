#pragma once

#include "common/ProgramTexts.h"
#include "common/RunWarning.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace prelvan {

// The windows' own texts, UTF-8, blanks included: each is defined here only, and a text with a
// part that varies is a function. The core gives kinds and data; the windows word them with
// these (widgets/FileNames.h, transfer/ui/TransferTexts.h, toolpath/ui/PathTexts.h).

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

// A text about one line of the editor: "Строка 8: ...".
std::string atLineText(int64_t line, std::string_view text);
// A run that failed at a line, with the reason.
std::string failedAtLine(int64_t line, std::string_view reason);

// A number a conversion cannot read (a lone sign, blanks, out of the range of a double), as a
// message shows it (conversion/MessageText.h): "«-» не является числом"; `readByLine`, when not 0,
// is the line of the compensation block that read it in the block after it.
std::string badNumberReason(std::string_view shown, int64_t readByLine);

// "Строка 3: G91: ...".
std::string runWarningText(const RunWarning& warning);
// How many there were in all, after the listed ones: "всего предупреждений: 25".
std::string runWarningCountText(int64_t count);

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
// The status bar after a long action the user stopped: nothing was changed.
inline constexpr std::string_view kCancelledStatus = " Отменено";
// The status bar during Replace All, and after it.
inline constexpr std::string_view kReplacingStatus = " Замена…";
std::string replacedStatus(std::size_t count);

// The line under the backplot's picture; numbers come written, a range as "from…to":
// "Габариты X −12.5…140, Y 0…80, Z −5…50 · рабочий ход 1234 мм · холостой 456 мм · ≈ 12 мин".
inline constexpr std::string_view kFiguresSeparator = " · ";
inline constexpr std::string_view kNoMovesText = "Ходов нет";
std::string pathExtentsText(std::string_view x, std::string_view y, std::string_view z);
std::string feedLengthText(std::string_view millimetres);
std::string rapidLengthText(std::string_view millimetres);
std::string feedTimeText(std::string_view minutes); // "≈ 12 мин"
inline constexpr std::string_view kShortFeedTimeText = "< 0.1 мин";
std::string untimedFeedText(std::string_view millimetres); // "без F 34 мм": feed moves not timed
inline constexpr std::string_view kNoFeedRateText = "время: нет F";

// What the backplot finds wrong in a program by itself; numbers come written.
std::string arcOffCircleText(std::string_view startRadius, std::string_view endRadius);
std::string radiusTooShortText(std::string_view radius, std::string_view halfChord);
inline constexpr std::string_view kIncrementalText = "G91: X, Y и Z отсюда — приращения";
std::string unreadableNumberText(std::string_view letter, std::string_view number, bool outOfRange);
inline constexpr std::string_view kUndrawableText =
    "ход не нарисован: его значения выходят за пределы диапазона чисел";
// The list of findings shows the first `shown` of them.
std::string findingsHeading(std::size_t total, std::size_t shown);

// The check of a conversion run's path against the text it started from: the verdict the status
// bar and the backplot pane show, and the question on a changed path with its three answers.
inline constexpr std::string_view kPathCheckRunning = "Проверка траектории…";
inline constexpr std::string_view kPathKept = "Траектория совпадает";
std::string pathChangedText(int64_t line);
// The source has findings of its own (unreadable numbers, arcs off their circles): the check
// cannot vouch for the path.
std::string pathUndecidedText(std::size_t findings, int64_t firstLine);
// A compensation block whose I and J do not lead where its next move goes: `words` as the program
// writes them ("I0 J-10000"), `towards` the signs of the move's direction ("+X −Y").
std::string leadInText(std::string_view words, int64_t nextLine, std::string_view towards);
// Such a block in a converted program: the window's question on it.
std::string leadInChangedQuestion(int64_t line, int64_t sourceLine, std::string_view words, int64_t nextLine,
                                  std::string_view towards);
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

// The transfer window: what it asks and refuses, and the lines of its session log (the outcomes
// themselves are worded by transfer/ui/TransferTexts.h).
inline constexpr std::string_view kTransferPreparingPhase = "Подготовка к передаче…";
std::string unmappableSendRefused(int64_t line);
inline constexpr std::string_view kNoPortChosenMessage = " Не выбран порт станка ";
inline constexpr std::string_view kProfileNameMissingMessage = " Введите имя профиля ";
inline constexpr std::string_view kEditorTextSource = "текст из редактора";
std::string sendStartedLog(std::string_view source, uint64_t bytes); // the source: a file or the editor
inline constexpr std::string_view kReceiveStartedLog = "Приём: ожидание программы со станка";
inline constexpr std::string_view kSendResumedLog = "Передача продолжена";
inline constexpr std::string_view kCancelRequestedLog = "Отмена передачи…";
std::string profileSavedLog(std::string_view name);
// Saving a profile writes the whole file: the entries it could not read would be gone.
std::string profilesRewriteQuestion(std::size_t skipped);
inline constexpr std::string_view kReceivedToEditorLog = "Принятая программа открыта в редакторе";
std::string receivedSavedLog(std::string_view path);

// A file command that failed: "<what> <path>: <reason>".
inline constexpr std::string_view kCannotOpenFile = "Не удалось открыть файл";
inline constexpr std::string_view kCannotReadFile = "Не удалось прочитать файл";
inline constexpr std::string_view kCannotWriteFile = "Не удалось записать файл";
// Reasons of the program's own: a file or a stream larger than the limit a text may have, an
// existing target that is a device or a pipe (refused by the windows).
std::string fileTooLargeReason(uint64_t size, uint64_t limit);
std::string dataTooLargeReason(uint64_t limit);
inline constexpr std::string_view kNotARegularFileReason =
    "это не обычный файл, а устройство или канал; выберите другое имя";

// Printing that cannot start or fails on the way.
inline constexpr std::string_view kNoPrinterMessage = "Печать невозможна: принтер не выбран";
inline constexpr std::string_view kPrinterBusyMessage =
    "Печать невозможна: принтер не готов или уже печатает";
inline constexpr std::string_view kPrintFailedMessage = "Ошибка вывода на принтер";
inline constexpr std::string_view kNewPageFailedMessage =
    "Ошибка вывода на принтер: новая страница не начата";

// Why a file command failed, for the windows: the system's common reasons (an errno) in Russian;
// nothing for the others, which keep the system's own text.
inline constexpr std::string_view kNoAccessReason = "нет доступа";
std::optional<std::string_view> russianSystemReason(int error);

// Why a write refuses an existing file that has no write permission for its owner (for every user,
// root included): "Не удалось записать файл <name>: файл только для чтения".
inline constexpr std::string_view kReadOnlyFileReason = "файл только для чтения";

// Why a command's input is refused after the work: another program cut it short, grew it or wrote
// to it while it was being read, so what was read may mix the old text and the new.
inline constexpr std::string_view kFileChangedWhileReadReason = "файл изменился во время чтения";

// Serial transfer to and from the machine (transfer/ui/TransferTexts.h puts them together).
// Numbers, times ("1:05") and a system's reason come written.
inline constexpr std::string_view kPauseXoffText = "Пауза: станок не готов (XOFF)";
inline constexpr std::string_view kPauseCtsText = "Пауза: станок не готов (CTS)";
inline constexpr std::string_view kWaitingForStartText = "Ожидание начала передачи";
inline constexpr std::string_view kWaitingForDataText = "Ожидание данных от станка…";
std::string sevenBitRefusedText(int64_t line, std::string_view character); // line 0: the leader or trailer
inline constexpr std::string_view kFramingTextInvalid =
    "текст начала или конца ленты: неверная escape-последовательность (допустимы \\xHH, \\r, \\n, \\t, "
    "\\0, \\\\)";
std::string sendProgressText(int64_t line, int64_t lines, uint64_t bytes, std::string_view elapsed,
                             std::string_view remaining);
std::string sendDoneText(int64_t lines, uint64_t bytes, std::string_view elapsed);
std::string sendCancelledText(int64_t line, int64_t lines);
std::string sendPortLostText(std::string_view device, std::string_view reason, int64_t line, int64_t lines);
std::string receiveProgressText(uint64_t bytes, int64_t lines, std::string_view elapsed);
std::string receiveDoneText(int64_t lines, uint64_t bytes);
std::string receiveIdleText(int64_t lines, uint64_t bytes);
std::string receiveCancelledText(int64_t lines, uint64_t bytes);
std::string receivePortLostText(std::string_view device, std::string_view reason, int64_t lines,
                                uint64_t bytes);
// A port that cannot be opened, or refuses a setting ("биты данных 7").
std::string portOpenFailedText(std::string_view device, std::string_view reason);
std::string portSettingRefusedText(std::string_view device, std::string_view setting,
                                   std::string_view reason);
inline constexpr std::string_view kNoSuchDeviceReason = "нет такого устройства";
inline constexpr std::string_view kPortBusyReason = "порт занят другой программой";
inline constexpr std::string_view kPortNoAccessReason =
    "нет доступа (пользователь должен быть в группе dialout)";
inline constexpr std::string_view kNotASerialPortReason = "это не последовательный порт";
inline constexpr std::string_view kSettingKeptReason = "устройство оставило свою настройку";
inline constexpr std::string_view kBaudSetting = "скорость";
inline constexpr std::string_view kDataBitsSetting = "биты данных";
inline constexpr std::string_view kParitySetting = "чётность";
inline constexpr std::string_view kStopBitsSetting = "стоповые биты";
inline constexpr std::string_view kFlowSetting = "управление потоком";
inline constexpr std::string_view kRawModeSetting = "прозрачный режим";
// The machine profiles' file: an entry or a line that was skipped.
std::string profileProblemText(std::string_view file, int64_t line, std::string_view profile,
                               std::string_view what);
inline constexpr std::string_view kProfileDuplicate = "профиль с таким именем уже есть: пропущен";
inline constexpr std::string_view kProfileBadHeading =
    "заголовок профиля не читается (нужно [имя] в UTF-8): профиль пропущен";
inline constexpr std::string_view kProfileBadLine = "строка не читается (нужно «ключ = значение»): пропущена";
std::string profileUnknownKey(std::string_view key);
std::string profileBadValue(std::string_view key, std::string_view value);

} // namespace prelvan
