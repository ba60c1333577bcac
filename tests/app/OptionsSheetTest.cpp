/*
 * Drives the two option sheets as a user would: it opens them modally, types into their controls
 * and ends them with OK or Cancel. The sheets work on the global g_Opzioni, which the fixture
 * resets before each test and restores afterwards. Run queues the actions before it opens the
 * sheet, and Item switches to a page and fetches a control by id. Fake views registered for the
 * drawing or the machining side count what reaches them, and a message recorder catches the
 * refusals.
 */
#include "app/OpzioniCamPages.h"
#include "app/OpzioniPages.h"
#include "common/MessageRecorder.h"
#include "core/MessageService.h"
#include "ui/ControlId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A view that counts the apply steps that reach it.
class FakeView : public IOptionsView
{
public:
    // Registered for exactly as long as it lives, so a view declared before the sheet outlasts it.
    explicit FakeView(Kind kind) : m_kind(kind) { RegisterOptionsView(this); }
    ~FakeView() override { UnregisterOptionsView(this); }
    Kind GetOptionsViewKind() const override { return m_kind; }
    void ApplyViewOptions(bool undoDepthChanged) override
    {
        ++applied;
        undoChanges += undoDepthChanged ? 1 : 0;
    }
    // The sheet gets the address and writes the new length directly into this view.
    double* GetLinePatternLength() override { return &patternLength; }

    int applied = 0;
    int undoChanges = 0;
    double patternLength = 2.5;

private:
    Kind m_kind;
};

// The saved copy is made in the initializer list, before the constructor body resets the options
// to their defaults. The destructor runs even after a failed check, so later tests get the old
// values back.
class OptionsSheets : public ::testing::Test
{
protected:
    OptionsSheets() : m_saved(g_Opzioni) { g_Opzioni = COpzioni(); }
    ~OptionsSheets() override { g_Opzioni = m_saved; }

    // Runs the sheet modally; the actions run inside, then the button is pressed.
    static int Run(COptionsSheetBase& sheet, const std::function<void()>& actions, int button)
    {
        // DoModal blocks, so the actions are queued first and start once its event loop runs. The
        // captured references stay valid because Run does not return before the sheet has closed.
        // The actions must leave values that OK accepts: a refused OK keeps the sheet open and
        // DoModal would not return.
        QTimer::singleShot(0, [&] {
            actions();
            static_cast<QPushButton*>(GetDlgItem(&sheet, button))->click();
        });
        return sheet.DoModal();
    }
    template <class T> static T* Item(COptionsSheetBase& sheet, int page, int id)
    {
        // Switching the page also checks the page being left, so a bad value there can stop the
        // switch. A wrong id or control type is reported as a failure and gives null.
        sheet.SetActivePage(page);
        auto* item = dynamic_cast<T*>(GetDlgItem(sheet.GetPage(page), id));
        EXPECT_NE(item, nullptr) << "page " << page << " control " << id;
        return item;
    }

private:
    COpzioni m_saved;
};

} // namespace

// Sizes are typed whole and stored as halves; below their least a size is
// refused by name, as typed, and the page cannot be left with it.
TEST_F(OptionsSheets, CadPagesStoreHalfSizesAndRefuseSizesBelowTheirLeast)
{
    MessageRecorder messages;
    COpzioniSheet sheet(nullptr);
    ASSERT_EQ(sheet.GetPageCount(), 4);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Options"));
    const int result = Run(
        sheet,
        [&] {
            EXPECT_EQ(sheet.GetPage(0)->GetTitle(), QStringLiteral("View"));
            EXPECT_EQ(sheet.GetPage(3)->GetTitle(), QStringLiteral("More....."));
            Item<QLineEdit>(sheet, 1, 2117)->setText("7");
            Item<QLineEdit>(sheet, 1, 2120)->setText("1");
            Item<QLineEdit>(sheet, 1, 2121)->setText("0");
            // Leaving page 1 is refused: the index stays 1 and the typed 1 stays in the field.
            // There is just one message, because the 0 in field 2121 is allowed.
            sheet.SetActivePage(2);
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_NE(messages.messages[0].text.find("'1' is below 4, the smallest value this field takes."),
                      std::string::npos);
            EXPECT_EQ(Item<QLineEdit>(sheet, 1, 2120)->text(), QStringLiteral("1"));
            Item<QLineEdit>(sheet, 1, 2120)->setText("4");
            Item<QLineEdit>(sheet, 2, 2123)->setText("6");
            Item<QLineEdit>(sheet, 2, 2126)->setText("2");
            Item<QLineEdit>(sheet, 0, 2116)->setText("0");
        },
        IDOK);
    EXPECT_EQ(result, IDOK);
    // The typed size is halved without a remainder: 7 becomes 3. The grip size of 4 becomes 2 and
    // the marker size of 6 becomes 3, while the seconds are stored as typed.
    EXPECT_EQ(g_Opzioni.LenLineeCursor, 3);
    EXPECT_EQ(g_Opzioni.GripSizePixel, 2);
    EXPECT_EQ(g_Opzioni.MaxNumLineePolilineaPerVT2PuntiMezzo, 0);
    EXPECT_EQ(g_Opzioni.AutosnapmarkerSizePixel, 3);
    EXPECT_EQ(g_Opzioni.SecondiDiVitaOSnapElementsFar, 2);
    EXPECT_EQ(g_Opzioni.DimPunto, 0);

    COpzioniSheet again(nullptr);
    Run(
        again,
        [&] {
            // The field shows twice the stored half, so the 7 typed before comes back as 6.
            EXPECT_EQ(Item<QLineEdit>(again, 1, 2117)->text(), QStringLiteral("6"));
            EXPECT_EQ(Item<QLineEdit>(again, 1, 2120)->text(), QStringLiteral("4"));
        },
        IDCANCEL);
}

TEST_F(OptionsSheets, CancelRestoresAndApplyKeeps)
{
    FakeView cad(IOptionsView::Kind::cad);
    FakeView cam(IOptionsView::Kind::cam);
    COpzioniSheet sheet(&cad);
    Run(
        sheet,
        [&] {
            g_Opzioni.CadBGColor = 0x123456; // as the colour swatch stores a choice
            Item<QCheckBox>(sheet, 3, 1143)->setChecked(true);
        },
        IDCANCEL);
    // The colour was written straight to the global, so Cancel has to restore the options as a
    // whole and not just skip the controls. The value is the default set by the fixture.
    EXPECT_EQ(g_Opzioni.CadBGColor, 16777215);
    EXPECT_EQ(g_Opzioni.MIRRTEXT, 0);
    EXPECT_EQ(cad.applied, 0);

    COpzioniSheet applied(&cad);
    Run(
        applied,
        [&] {
            g_Opzioni.CadBGColor = 0x123456;
            static_cast<QPushButton*>(GetDlgItem(&applied, ID_APPLY_NOW))->click();
            // Apply moves the point that Cancel returns to: the colour from before Apply stays,
            // this later one is dropped.
            g_Opzioni.CadBGColor = 0x654321;
        },
        IDCANCEL);
    EXPECT_EQ(g_Opzioni.CadBGColor, 0x123456);
    // How many times the view is told is left open, but a view of the other kind must not be told
    // at all.
    EXPECT_GE(cad.applied, 1);
    EXPECT_EQ(cam.applied, 0);
}

TEST_F(OptionsSheets, LinePatternLengthHasALeast)
{
    MessageRecorder messages;
    FakeView cad(IOptionsView::Kind::cad);
    COpzioniSheet sheet(&cad);
    Run(
        sheet,
        [&] {
            QLineEdit* length = Item<QLineEdit>(sheet, 3, 1822);
            EXPECT_EQ(length->text(), QStringLiteral("2.5000"));
            length->setText("0");
            // OK with a bad value leaves the sheet open, so the actions can go on and correct it.
            // The limit itself, 0.01, is accepted.
            static_cast<QPushButton*>(GetDlgItem(&sheet, IDOK))->click();
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_NE(messages.messages[0].text.find("'0' is below 0.01"), std::string::npos);
            length->setText("0.01");
        },
        IDOK);
    EXPECT_DOUBLE_EQ(cad.patternLength, 0.01);
}

TEST_F(OptionsSheets, StoredFontFaceIsShownEvenWhenMissing)
{
    g_Opzioni.NomeFontEditView = "No Such Face 123";
    COpzioniSheet sheet(nullptr);
    Run(
        sheet,
        [&] {
            // A face that is not installed must still appear in the box. Otherwise pressing OK
            // without touching it would replace the stored name.
            auto* face = Item<QComboBox>(sheet, 0, 1895);
            EXPECT_EQ(face->currentText(), QStringLiteral("No Such Face 123"));
            EXPECT_EQ(Item<QComboBox>(sheet, 0, 1896)->count(), 4);
        },
        IDOK);
    EXPECT_EQ(g_Opzioni.NomeFontEditView, "No Such Face 123");
}

TEST_F(OptionsSheets, CamPagesTransparencyBackupAndUndoDepth)
{
    MessageRecorder messages;
    FakeView cam(IOptionsView::Kind::cam);
    g_Opzioni.CamMaterialBlockTransparency = 20;
    g_Opzioni.CAM_BACKUP = 0;
    COpzioniCamSheet sheet(&cam);
    ASSERT_EQ(sheet.GetPageCount(), 6);
    Run(
        sheet,
        [&] {
            EXPECT_EQ(sheet.GetPage(2)->GetTitle(), QStringLiteral("Toolpath"));
            auto* transparency = Item<QComboBox>(sheet, 0, COpzioniCamPage1::IDC_TRANSPARENCY);
            // With 20 entries the last index is 19, so the stored 20 selects nothing and the index
            // is -1. OK must then leave the stored value alone.
            EXPECT_EQ(transparency->count(), 20);
            EXPECT_EQ(transparency->currentIndex(), -1);
            QLineEdit* seconds = Item<QLineEdit>(sheet, 5, 2126);
            // The backup is switched off, so the field is disabled. setText still works on a
            // disabled field, but the 5 must not be stored: the value is still 10 after OK.
            EXPECT_FALSE(seconds->isEnabled());
            seconds->setText("5");
            // No undo at all is no depth: refused, by name.
            Item<QLineEdit>(sheet, 5, 2125)->setText("0");
            static_cast<QPushButton*>(GetDlgItem(&sheet, IDOK))->click();
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_NE(messages.messages[0].text.find("'0' is below 1"), std::string::npos);
            Item<QLineEdit>(sheet, 5, 2125)->setText("1");
        },
        IDOK);
    EXPECT_EQ(g_Opzioni.CamMaterialBlockTransparency, 20);
    EXPECT_EQ(g_Opzioni.SecondsBetweenBackupsCam, 10);
    EXPECT_EQ(g_Opzioni.MaxNumUndo, 1);
    // The flag tells the view that the undo depth is among the changes.
    EXPECT_GE(cam.undoChanges, 1);
}

TEST_F(OptionsSheets, ToolpathResetThenCancelRestores)
{
    g_Opzioni.Cam_ShowPlunge_Type = 0;
    g_Opzioni.Cam_RGBPlunges = 7;
    g_Opzioni.CAM_DOTTED_RAPID_MOVES = 0;
    COpzioniCamSheet sheet(nullptr);
    Run(
        sheet,
        [&] {
            sheet.SetActivePage(2);
            // The reset button writes to the global options at once and refreshes the controls,
            // before OK is pressed. Cancel must therefore bring back all three values set above.
            static_cast<QPushButton*>(GetDlgItem(sheet.GetPage(2), 1336))->click();
            EXPECT_EQ(g_Opzioni.Cam_RGBPlunges, 10813348);
            EXPECT_EQ(Item<QComboBox>(sheet, 2, 2208)->currentIndex(), 1);
            EXPECT_TRUE(Item<QCheckBox>(sheet, 2, 1142)->isChecked());
        },
        IDCANCEL);
    EXPECT_EQ(g_Opzioni.Cam_ShowPlunge_Type, 0);
    EXPECT_EQ(g_Opzioni.Cam_RGBPlunges, 7);
    EXPECT_EQ(g_Opzioni.CAM_DOTTED_RAPID_MOVES, 0);
}
