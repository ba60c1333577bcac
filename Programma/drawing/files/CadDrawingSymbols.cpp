// The drawing's symbols: saving the selection as a symbol, and offering a
// loaded drawing's symbols to the program's library.
#include "core/ProgramGlobals.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/styles/ProgramStyles.h"

bool CCadDrawing::SaveSelectionAsSymbol(double x, double y, const std::string& name)
{
    if (!m_pCurves || name.empty())
        return false;
    CSymbol symbol;
    symbol.name = name;
    int added = 0;
    for (CElement* e : *m_pCurves) {
        if (!e->IsSelected())
            continue;
        // A copy: making the symbol's lines continuous must not touch the
        // drawing.
        CElement copy;
        copy.Copy(*e);
        copy.Move(-x, -y);
        symbol.AddElement(&copy);
        ++added;
    }
    if (!added || !symbol.SaveFile(symbol.MakeFilePath(g_strSymbolsFolder)))
        return false;
    GetProgramStyles().symbols.LoadFolder(g_strSymbolsFolder);
    return true;
}

void CCadDrawing::RefreshAfterLoad()
{
    if (!m_pCurves)
        return;
    m_symbols.MergeIntoProgramLibrary(GetProgramStyles().symbols, g_strSymbolsFolder);
    m_colors.FlagUsedColors(m_pCurves.get());
}
