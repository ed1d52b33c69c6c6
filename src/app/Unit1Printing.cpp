// Printing the editor text as a plain listing.
#include "app/Project1.h"
#include "app/Unit1.h"

void TForm1::ToolButton3Click() {}

void TForm1::PrintClick() { ToolButton3Click(); }
