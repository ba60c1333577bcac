#include "drawing/styles/TextStyleTable.h"

// Each record holds at least its version, face, 15 bytes of values and its name.
CTextStyleTable::CTextStyleTable() : CNamedStyleTable<CTextStyle>(".tst", 4 + 5 + 4 + 15 + 4) {}
