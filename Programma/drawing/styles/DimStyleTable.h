#pragma once

#include "drawing/styles/DimStyle.h"
#include "drawing/styles/NamedStyleTable.h"

class QComboBox;

// The named dimension styles of a drawing, or the program's library of
// ".qst" files.
class CDimStyleTable : public CNamedStyleTable<CDimStyle>
{
public:
    CDimStyleTable();
    // The named styles in table order, each with its index as item data;
    // a selected by-code entry (-1, -2, -3) stays selected by its text.
    // Defined with the drawing's windows (tf_drawing_gui).
    void FillCombo(QComboBox* combo) const;
};
