// The selection filter, the chooser of one element among several and the
// symbol picker.
#include "CadCommandFixture.h"

#include "cad/gui/dialogs/SelectFilterDlg.h"
#include "cad/gui/dialogs/SelectObjectDlg.h"
#include "cad/gui/dialogs/SelectSymbolDlg.h"
#include "drawing/styles/ProgramStyles.h"
#include "drawing/styles/Symbol.h"
#include "drawing/styles/SymbolLibrary.h"
#include "ui/ControlId.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

// Each case goes from mask to boxes and back through OK. Some boxes stand for one bit and others
// for a group, so the mask that comes out can have more bits than the one put in.
TEST(SelectFilterDlg, TheMaskMapsToTheBoxesAndBackWithPrintAreasAlwaysOn)
{
    // Bit 0x4000000 has no box and is added on every OK. Box 1021 covers 0x7000: the single bit
    // 0x2000 checks it, and OK returns all three bits. Box 1934 covers 0x7F0000 in the same way.
    // Bits above 0x7FFFFFF are dropped.
    const struct {
        uint32_t mask;
        std::vector<int> checked; // box ids
        uint32_t afterOk;
    } cases[] = {
        {0x0, {}, 0x4000000},
        {0x2000, {1021}, 0x4007000},
        {0x11, {1141, 1145}, 0x4000011},
        {0x100000, {1934}, 0x47F0000},
        {0xFFFFFFFF,
         {1141, 1142, 1143, 1144, 1145, 1146, 1147, 1148, 1149, 1150, 1151, 1152, 1021, 1933, 1934, 1935,
          1936, 1937},
         0x7FFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        CSelectFilterDlg dialog(c.mask);
        dialog.InitDialog();
        int checked = 0;
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
            // Every box in the dialog is visited, so one that is checked without being listed
            // fails as well as one that is missing.
            const bool wanted = std::count(c.checked.begin(), c.checked.end(), GetCtrlId(box)) > 0;
            EXPECT_EQ(box->isChecked(), wanted) << GetCtrlId(box);
            checked += box->isChecked();
        }
        EXPECT_EQ(checked, int(c.checked.size()));
        dialog.accept();
        EXPECT_EQ(dialog.result(), int(IDOK));
        EXPECT_EQ(dialog.kindMask, c.afterOk);
    }
    // Disable All, Enable All; Cancel keeps the mask.
    CSelectFilterDlg dialog(0x123);
    dialog.InitDialog();
    static_cast<QPushButton*>(GetDlgItem(&dialog, CSelectFilterDlg::IDC_DISABLE_ALL))->click();
    dialog.accept();
    EXPECT_EQ(dialog.kindMask, 0x4000000u);
    CSelectFilterDlg enable(0);
    enable.InitDialog();
    static_cast<QPushButton*>(GetDlgItem(&enable, CSelectFilterDlg::IDC_ENABLE_ALL))->click();
    enable.accept();
    EXPECT_EQ(enable.kindMask, 0x7FFFFFFu);
    CSelectFilterDlg cancelled(0x123);
    cancelled.InitDialog();
    // Box 1141 belongs to bit 0, which is set in 0x123. Clearing it and cancelling must not touch
    // the mask, because the boxes are read back on OK.
    static_cast<QCheckBox*>(GetDlgItem(&cancelled, 1141))->setChecked(false);
    cancelled.reject();
    EXPECT_EQ(cancelled.kindMask, 0x123u);
}

// The chooser lets the view blink the element of its current row. The inner block ends the
// dialog's life, so the line after it can check that the view has stopped.
TEST_F(CadCommands, TheChoosersRowBlinksInTheViewUntilOneIsChosen)
{
    CElement* first = AddLine(*drawing, 0, 0, 10, 10);
    CElement* second = AddLine(*drawing, 0, 10, 10, 0);
    {
        CSelectObjectDlg chooser(view);
        // ids and kinds run in parallel, one pair per row, and must be filled before InitDialog
        // builds the list.
        chooser.ids = {first->GetId(), second->GetId()};
        chooser.kinds = {ELEM_LINE, ELEM_LINE};
        chooser.InitDialog();
        EXPECT_EQ(chooser.pos(), QPoint(0, 0));
        QTreeWidget* list = chooser.GetList();
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->headerItem()->text(0), "Element type");
        EXPECT_EQ(list->topLevelItem(1)->text(1).toInt(), second->GetId());
        // The first row is current at once and its element blinks red, green, red.
        EXPECT_EQ(view->m_blinkElement.GetId(), first->GetId());
        std::vector<COLORREF> colours;
        for (int i = 0; i < 3; ++i) {
            // The blink timer is stepped by hand, so no time has to pass; each tick switches to
            // the other colour.
            view->OnTimer(2);
            colours.push_back(view->m_crBlink);
        }
        EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 0, 0)}));
        // Changing the current row moves the blinking and updates the chosen index at once,
        // without waiting for OK.
        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_EQ(view->m_blinkElement.GetId(), second->GetId());
        EXPECT_EQ(chooser.chosen, 1);
    }
    // The blinking ends with the dialog.
    EXPECT_EQ(view->m_blinkElement.GetKind(), 0);

    // OK without touching the list takes the first row; no rows, -1.
    CSelectObjectDlg untouched(view);
    untouched.ids = {first->GetId(), second->GetId()};
    untouched.kinds = {ELEM_LINE, ELEM_LINE};
    untouched.InitDialog();
    untouched.accept();
    EXPECT_EQ(untouched.chosen, 0);
    CSelectObjectDlg empty(view);
    empty.InitDialog();
    empty.accept();
    EXPECT_EQ(empty.chosen, -1);
}

TEST_F(CadGui, TheSymbolPickerGivesTheSelectedNameOrNone)
{
    // OK with no row selected still closes with IDOK, so a caller has to look at the name to know
    // whether a symbol was picked.
    CSelectSymbolDlg none;
    none.InitDialog();
    none.accept();
    EXPECT_EQ(none.result(), int(IDOK));
    EXPECT_TRUE(none.chosenName.empty());

    // The program's symbols, sorted by name.
    CSymbolLibrary& library = GetProgramStyles().symbols;
    // The library is shared by the whole program, so its symbols are copied out first and put back
    // after the picker has been used.
    const CSymbolLibrary saved = [&] {
        CSymbolLibrary copy;
        for (const auto& symbol : library)
            copy.AddCopy(*symbol);
        return copy;
    }();
    library.RemoveAll();
    // Added in reverse order, so that finding "ARROW" first proves the picker sorts them. Each
    // holds one line, which gives its icon something to show.
    for (const char* name : {"TRIANGLE", "ARROW"}) {
        CSymbol symbol;
        symbol.name = name;
        CElement line;
        line.SetLine(0, 0, 1, 1);
        symbol.AddElement(&line);
        library.AddCopy(symbol);
    }
    CSelectSymbolDlg picked;
    picked.InitDialog();
    QListWidget* list = picked.GetList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "ARROW");
    EXPECT_FALSE(list->item(0)->icon().isNull());
    list->setCurrentRow(0);
    picked.accept();
    library.RemoveAll();
    for (const auto& symbol : saved)
        library.AddCopy(*symbol);
    // Read after the library was emptied and refilled: the picker's result does not depend on the
    // symbols it listed.
    EXPECT_EQ(picked.chosenName, "ARROW");
}
