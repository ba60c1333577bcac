#pragma once

class CSymbolLibrary;
class QListWidget;

// One icon item per symbol of the library, in its order: the symbol's name
// under its 32 x 32 thumbnail (margin 4).
void FillSymbolList(QListWidget* list, const CSymbolLibrary& library);
