// Editor tools of the main window: find and replace, upper case, font and printer set-up.
#include "app/MemoEditor.h"
#include "app/Project1.h"
#include "app/Unit1.h"
#include "platform/Dialogs.h"

void TForm1::ToolButton9Click() {}

void TForm1::ReplaceDialog1Replace() {}

void TForm1::ToolButton5Click() {}

void TForm1::fondClick() {}

void TForm1::PrinteryClick() {}
