#include "drawing/styles/DimStyleTable.h"

// The smallest style record: version, note, three line types, the text
// style and the fixed fields, name.
CDimStyleTable::CDimStyleTable() : CNamedStyleTable<CDimStyle>(".qst", 4 + 4 + 3 * 44 + 32 + 200 + 4) {}
