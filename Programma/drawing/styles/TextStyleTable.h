#pragma once

#include "drawing/styles/NamedStyleTable.h"
#include "drawing/styles/TextStyle.h"

// The named text styles of a drawing, or the program's library of ".tst"
// files. Names are unique without regard to case; "Standard" always exists.
class CTextStyleTable : public CNamedStyleTable<CTextStyle>
{
public:
    CTextStyleTable();
};
