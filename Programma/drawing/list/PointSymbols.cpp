/*
 * Reduces a symbol library to the symbols named by the list's point elements, each held once, with
 * the program's definition taking precedence over the library's own.
 */
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/ProgramStyles.h"
#include "drawing/styles/SymbolLibrary.h"

void CDDKCurves::CollectPointSymbols(CSymbolLibrary& library) const
{
    const CSymbolLibrary& program = GetProgramStyles().symbols;
    CSymbolLibrary used;
    for (const CElement* e : *this) {
        if (e->GetKind() != ELEM_POINT)
            continue;
        const CPointData* point = e->GetPointData();
        if (!point || !point->symbolMode || point->symbolName.empty())
            continue;
        if (used.FindSymbol(point->symbolName))
            continue;
        const CSymbol* symbol = program.FindSymbol(point->symbolName);
        if (!symbol)
            symbol = library.FindSymbol(point->symbolName);
        if (symbol)
            used.AddCopy(*symbol);
    }
    // Swapped last because the library is still searched during the loop; its unused symbols go
    // away with the local copy.
    library.swap(used);
}
