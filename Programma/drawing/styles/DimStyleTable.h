#pragma once

#include "drawing/styles/DimStyle.h"
#include "drawing/styles/NamedStyleTable.h"

// The named dimension styles of a drawing, or the program's library of
// ".qst" files.
class CDimStyleTable : public CNamedStyleTable<CDimStyle>
{
public:
    CDimStyleTable();
};
