/*
 * Runs SAVESYMBOL through the view twice, first with nothing selected and then with one selected
 * line, and reads the result back from the program's symbol library. The fixture's answer callback
 * plays the user in the name dialog, and its dialogs list shows whether one opened. The symbols
 * folder is program-wide, so it is pointed into the fixture's folder and put back at the end.
 */
#include "CadCommandFixture.h"

#include "cad/gui/dialogs/NewSymbolDlg.h"
#include "core/ProgramGlobals.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/ProgramStyles.h"
#include "drawing/styles/Symbol.h"
#include "ui/FilteredEdit.h"

#include <QDir>

// SAVESYMBOL asks for the name in dialog 312 and stores the selection with
// its lower-left corner as the origin; without a selection it waits for one.
TEST_F(CadCommands, SaveSymbolStoresTheSelectionUnderTheNameGiven)
{
    const std::string savedFolder = g_strSymbolsFolder;
    g_strSymbolsFolder = dir.folder() + "Symbols/";
    QDir().mkpath(QString::fromStdString(g_strSymbolsFolder));
    ASSERT_TRUE(view->ParseCommand("SAVESYMBOL", true));
    EXPECT_TRUE(dialogs.empty());
    view->CancelCommand(false);

    // The lower-left corner (30, 40) becomes the origin, so the stored line runs from (0, 0) to
    // (20, 5).
    AddLine(*drawing, 30, 40, 50, 45)->SetSelected(true, 0);
    answer = [](QDialog& dialog) {
        auto& symbol = dynamic_cast<CNewSymbolDlg&>(dialog);
        symbol.InitDialog();
        // The blanks around the name must be dropped, because the lookup below asks for "Arrow".
        symbol.GetNameEdit()->setText(QStringLiteral(" Arrow "));
        symbol.accept();
        return symbol.result();
    };
    ASSERT_TRUE(view->ParseCommand("SAVESYMBOL", true));
    ASSERT_EQ(dialogs.size(), 1u);
    const CSymbol* saved = GetProgramStyles().symbols.FindSymbol("Arrow");
    ASSERT_NE(saved, nullptr);
    saved->GetContent()->RecalcExtents(false);
    const CDoubleRect extents = saved->GetContent()->GetExtents(false);
    EXPECT_NEAR(extents.left, 0, 1e-9);
    EXPECT_NEAR(extents.bottom, 0, 1e-9);
    EXPECT_NEAR(extents.right, 20, 1e-9);
    g_strSymbolsFolder = savedFolder;
}
