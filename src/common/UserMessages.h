#pragma once

#include <string_view>

namespace prelvan {

// The program's own texts that both the windows and prelvan-cli show, UTF-8, blanks included.
// Each is defined here only.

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

// Why a write refuses an existing file that has no write permission for its owner (for every user,
// root included): "Не удалось записать файл <name>: файл только для чтения".
inline constexpr std::string_view kReadOnlyFileReason = "файл только для чтения";

} // namespace prelvan
