/*
 * Builds the pages of the CAM options sheet and moves their values to and from g_Opzioni. Each
 * constructor creates its rows in display order; DoDataExchange then loads the controls when save
 * is false and stores them when it is true. Colours and the block transparency bypass that
 * exchange: they are written the moment the user picks them, so only the sheet's backup can take
 * them back. The Reset handlers copy values from a freshly constructed COpzioni and must refresh
 * the controls too, or the next save would write the old ones back.
 */
#include "app/OpzioniCamPages.h"

#include "core/MessageService.h"
#include "drawing/gui/SelectColorDlg.h"
#include "drawing/styles/ColorTable.h"
#include "ui/ControlId.h"
#include "ui/NumericEdit.h"
#include "ui/controls/ComboBoxSuper.h"
#include "ui/controls/ComboFillers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The ascending order matters to the prefix search in DoDataExchange: 5 is met before 50, and 10
// before 100. The chosen text itself is converted to the stored number, so entries have to be
// plain integers.
const char* const kTransparencies[] = {"0",  "5",  "10", "15", "25", "30", "35", "40", "45", "50",
                                       "55", "60", "65", "70", "75", "80", "85", "90", "95", "100"};

void SetCheck(QCheckBox* box, int value)
{
    box->setChecked(value != 0);
}

int Checked(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

// ---- View ----

COpzioniCamPage1::COpzioniCamPage1(COptionsSheetBase* sheet) : COptionsPageBase(IDD, sheet)
{
    AddSwatch(2112, &g_Opzioni.CamBGColor);
    AddSwatch(2113, &g_Opzioni.ColoreSfondoTestoEditViewCam);
    AddSwatch(2114, &g_Opzioni.ColoreTestoEditViewCam);
    // The material block's colour is an index of the view's palette.
    AddSwatch(
        2115,
        [this] {
            // Looked up at each paint, as both the index and the palette may have changed since.
            // Without a view, or with a view that has no palette, the default colours apply.
            const CColorTable* palette = View() ? View()->GetViewPalette() : nullptr;
            return palette ? palette->GetColor(g_Opzioni.iCamMaterialBlockColor)
                           : CColorTable::DefaultColor(g_Opzioni.iCamMaterialBlockColor);
        },
        [this] { ChooseBlockColour(); });
    m_transparency = AddCombo(IDC_TRANSPARENCY, 50);
    for (const char* value : kTransparencies)
        m_transparency->addItem(QString::fromLatin1(value));
    // activated fires only on a choice by the user, so setting the index while loading does not
    // write back. The save branch leaves this option out because it is stored here.
    connect(m_transparency, &QComboBox::activated, this, [this](int index) {
        g_Opzioni.CamMaterialBlockTransparency = m_transparency->itemText(index).toInt();
    });
    QComboBox* face = AddCombo(1895, 140, new CComboBoxSuper(this));
    QComboBox* style = AddCombo(1896, 80);
    // The face and style combos are created first so that the height field's row falls below them.
    m_font.Create(face, style, AddRealEdit(1897, kLeastFontHeight, kMostFontHeight));
    NextColumn();
    m_checks[0] = AddCheck(1141);
    m_checks[1] = AddCheck(1142);
    m_checks[2] = AddCheck(1143);
    m_pointSize = AddIntEdit(2116, 0, kMostPixels);
    m_minArea = AddIntEdit(2118, 0, kMostArea);
}

void COpzioniCamPage1::ChooseBlockColour()
{
    // The dialog gets a local palette, filled from the view's when there is one.
    CColorTable palette;
    if (View() && View()->GetViewPalette())
        palette = *View()->GetViewPalette();
    CSelectColorDlg dialog(palette, this);
    dialog.initialIndex = g_Opzioni.iCamMaterialBlockColor;
    // The by-layer and by-block choices are turned off because the option is used as a plain
    // palette index.
    dialog.showByLayer = 0;
    dialog.showByBlock = 0;
    dialog.byBoundaryMode = 0;
    // A negative selectedIndex means there is no index to store, so the option stays unchanged
    // even after OK.
    if (dialog.DoModal() == IDOK && dialog.selectedIndex >= 0) {
        g_Opzioni.iCamMaterialBlockColor = dialog.selectedIndex;
        update();
    }
}

void COpzioniCamPage1::DoDataExchange(bool save)
{
    // Same order as the check boxes made in the constructor; the two arrays are matched by
    // position alone.
    int* flags[3] = {&g_Opzioni.AbilitaCurvaLampeggianteSottoSelezione,
                     &g_Opzioni.VisualizzaLineediRiferimento, &g_Opzioni.VisualizzaTooltipSuCursore};
    if (!save) {
        for (int i = 0; i < 3; ++i)
            SetCheck(m_checks[i], *flags[i]);
        m_font.Load();
        ShowHalfSize(m_pointSize, g_Opzioni.DimPunto);
        static_cast<CIntEdit*>(m_minArea)->SetValue(g_Opzioni.MinAreaRegioneHatchPixels);
        // A value the list lacks (20 written by hand) selects nothing.
        m_transparency->setCurrentIndex(m_transparency->findText(
            QString::number(g_Opzioni.CamMaterialBlockTransparency), Qt::MatchStartsWith));
        return;
    }
    for (int i = 0; i < 3; ++i)
        *flags[i] = Checked(m_checks[i]);
    m_font.Save();
    // A minimum of 0 lets the point size vanish: 0 or 1 typed both store 0, while 5 stores 2 and
    // is shown again as 4.
    g_Opzioni.DimPunto = ReadHalfSize(m_pointSize, 0);
    g_Opzioni.MinAreaRegioneHatchPixels = std::max(ReadInt(m_minArea), 0);
}

// ---- Mouse Cursor and grips ----

COpzioniCamPage2::COpzioniCamPage2(COptionsSheetBase* sheet) : COptionsPageBase(IDD, sheet)
{
    // Sizes typed whole, stored as halves of at least 1 (grips 2).
    int slot = 0;
    // The lowest entries are twice the stored minimums: 2 halves to 1, and 4 for field 2120 halves
    // to 2. The first field has the larger upper limit because the crosshair may span the screen.
    for (int id : {2117, 2118, 2119, 2120})
        m_edits[slot++] = AddIntEdit(id, id == 2120 ? 4 : 2, id == 2117 ? kMostCrosshair : kMostPixels);
    connect(AddButton(1336), &QPushButton::clicked, this, &COpzioniCamPage2::OnReset);
    NextColumn();
    AddSwatch(2201, &g_Opzioni.Cam_RGBVertex);
    AddSwatch(2202, &g_Opzioni.Cam_RGBStartPoint);
    AddSwatch(2125, &g_Opzioni.Cam_RGBDirTriangle);
    AddSwatch(2203, &g_Opzioni.Cam_RGBBridge);
    AddSwatch(2204, &g_Opzioni.Cam_RGBSelBridge);
}

void COpzioniCamPage2::DoDataExchange(bool save)
{
    // The order follows the ids in the constructor's loop, and minimum runs parallel to it. A new
    // size has to be added at the same position in each of them.
    int* const halves[4] = {&g_Opzioni.LenLineeCursor, &g_Opzioni.PickBoxSizePixel,
                            &g_Opzioni.AperturSizePixel, &g_Opzioni.Cam_GripSizePixel};
    const int minimum[4] = {1, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        if (save)
            *halves[i] = ReadHalfSize(m_edits[i], minimum[i]);
        else
            ShowHalfSize(m_edits[i], *halves[i]);
    }
}

// Restores the grip size and the five colours of this page. The crosshair, pick box and aperture
// sizes keep their values.
void COpzioniCamPage2::OnReset()
{
    const COpzioni defaults;
    g_Opzioni.Cam_GripSizePixel = defaults.Cam_GripSizePixel;
    g_Opzioni.Cam_RGBVertex = defaults.Cam_RGBVertex;
    g_Opzioni.Cam_RGBStartPoint = defaults.Cam_RGBStartPoint;
    g_Opzioni.Cam_RGBDirTriangle = defaults.Cam_RGBDirTriangle;
    g_Opzioni.Cam_RGBBridge = defaults.Cam_RGBBridge;
    g_Opzioni.Cam_RGBSelBridge = defaults.Cam_RGBSelBridge;
    // Only the grip field is reloaded, so numbers typed in the other three fields and not yet
    // saved survive a reset.
    ShowHalfSize(m_edits[3], g_Opzioni.Cam_GripSizePixel);
    update();
}

// ---- Toolpath ----

COpzioniCamPage6::COpzioniCamPage6(COptionsSheetBase* sheet) : COptionsPageBase(IDD, sheet)
{
    int slot = 0;
    // The ids are not in numeric order: 2215 comes fourth, which pairs it with Cam_ShowPoints_Type
    // in DoDataExchange.
    for (int id : {2206, 2207, 2208, 2215, 2209}) {
        m_scopes[slot++] = AddCombo(id, 120);
        // The filler is given just the page and the id, so the combo must already exist on the
        // page.
        FillApplyToCombo(this, id);
    }
    m_dotted = AddCheck(1142);
    m_numbers = AddCheck(1143);
    NextColumn();
    AddSwatch(2210, &g_Opzioni.Cam_RGBWorkingToolpath);
    AddSwatch(2211, &g_Opzioni.Cam_RGBWorkingToolpathSel);
    AddSwatch(2212, &g_Opzioni.Cam_RGBRapidMoves);
    AddSwatch(2213, &g_Opzioni.Cam_RGBRapidMovesSel);
    AddSwatch(2214, &g_Opzioni.Cam_RGBPlunges);
    AddSwatch(2205, &g_Opzioni.Cam_RGBPlungesSel);
    connect(AddButton(1336), &QPushButton::clicked, this, &COpzioniCamPage6::OnReset);
}

// The combo index itself is the stored value. Reordering the entries would change the meaning of
// options already stored.
void COpzioniCamPage6::DoDataExchange(bool save)
{
    int* const scopes[5] = {&g_Opzioni.Cam_ShowWorkingToolpath_Type, &g_Opzioni.Cam_ShowRapidMoves_Type,
                            &g_Opzioni.Cam_ShowPlunge_Type, &g_Opzioni.Cam_ShowPoints_Type,
                            &g_Opzioni.Cam_ApplyThickness_Type};
    for (int i = 0; i < 5; ++i) {
        if (save)
            *scopes[i] = m_scopes[i]->currentIndex();
        else
            m_scopes[i]->setCurrentIndex(*scopes[i]);
    }
    if (save) {
        g_Opzioni.CAM_DOTTED_RAPID_MOVES = Checked(m_dotted);
        g_Opzioni.CAM_SHOW_ELEMENTS_NUMBER = Checked(m_numbers);
    } else {
        SetCheck(m_dotted, g_Opzioni.CAM_DOTTED_RAPID_MOVES);
        SetCheck(m_numbers, g_Opzioni.CAM_SHOW_ELEMENTS_NUMBER);
    }
}

void COpzioniCamPage6::OnReset()
{
    const COpzioni d;
    g_Opzioni.Cam_ShowWorkingToolpath_Type = d.Cam_ShowWorkingToolpath_Type;
    g_Opzioni.Cam_ShowRapidMoves_Type = d.Cam_ShowRapidMoves_Type;
    g_Opzioni.Cam_ShowPlunge_Type = d.Cam_ShowPlunge_Type;
    g_Opzioni.Cam_ShowPoints_Type = d.Cam_ShowPoints_Type;
    g_Opzioni.Cam_ApplyThickness_Type = d.Cam_ApplyThickness_Type;
    g_Opzioni.CAM_DOTTED_RAPID_MOVES = d.CAM_DOTTED_RAPID_MOVES;
    g_Opzioni.CAM_SHOW_ELEMENTS_NUMBER = d.CAM_SHOW_ELEMENTS_NUMBER;
    g_Opzioni.Cam_RGBWorkingToolpath = d.Cam_RGBWorkingToolpath;
    g_Opzioni.Cam_RGBWorkingToolpathSel = d.Cam_RGBWorkingToolpathSel;
    g_Opzioni.Cam_RGBRapidMoves = d.Cam_RGBRapidMoves;
    g_Opzioni.Cam_RGBRapidMovesSel = d.Cam_RGBRapidMovesSel;
    g_Opzioni.Cam_RGBPlunges = d.Cam_RGBPlunges;
    g_Opzioni.Cam_RGBPlungesSel = d.Cam_RGBPlungesSel;
    // Has to come after the assignments, as it loads the controls from g_Opzioni. The swatches are
    // not part of the exchange and need the repaint below.
    UpdateData(false);
    update();
}

// ---- Import ----

COpzioniCamPage5::COpzioniCamPage5(COptionsSheetBase* sheet) : COptionsPageBase(IDD, sheet)
{
    m_regions = AddCheck(1141);
    m_polylines = AddCheck(1142);
}

// Stores the two boxes before the base class handles leaving the page, so g_Opzioni is current by
// then.
bool COpzioniCamPage5::OnKillActive()
{
    UpdateData(true);
    return COptionsPageBase::OnKillActive();
}

void COpzioniCamPage5::DoDataExchange(bool save)
{
    if (save) {
        g_Opzioni.CAM_APPROSSIMA_IN_ARCHI_REGIONI = Checked(m_regions);
        g_Opzioni.CAM_APPROSSIMA_IN_ARCHI_POLILINEE = Checked(m_polylines);
    } else {
        SetCheck(m_regions, g_Opzioni.CAM_APPROSSIMA_IN_ARCHI_REGIONI);
        SetCheck(m_polylines, g_Opzioni.CAM_APPROSSIMA_IN_ARCHI_POLILINEE);
    }
}

// ---- More ----

COpzioniCamPage4::COpzioniCamPage4(COptionsSheetBase* sheet) : COptionsPageBase(IDD, sheet)
{
    m_undo = AddIntEdit(2125, 1, kMostUndo);
    m_zip = AddCheck(1141);
    m_backup = AddCheck(1142);
    m_seconds = AddIntEdit(2126, 10, kMostSeconds);
    // clicked comes only from the user, not from setChecked, so DoDataExchange sets the enabled
    // state itself when loading.
    connect(m_backup, &QCheckBox::clicked, this, [this] { m_seconds->setEnabled(m_backup->isChecked()); });
    m_rightClick.m_radios[0] = AddRadio(2127);
    m_rightClick.m_radios[1] = AddRadio(2128);
    m_rightClick.m_delay = AddIntEdit(2129, 0, kMostDelay);
    // The radios and the delay field are put into m_rightClick before Load or UpdateEnabling can
    // run on them.
    for (QRadioButton* radio : m_rightClick.m_radios)
        connect(radio, &QRadioButton::clicked, this, [this] { m_rightClick.UpdateEnabling(); });
    m_banding = AddCheck(1144);
}

// Stores the page on leaving it, as the Import page does.
bool COpzioniCamPage4::OnKillActive()
{
    UpdateData(true);
    return COptionsPageBase::OnKillActive();
}

void COpzioniCamPage4::DoDataExchange(bool save)
{
    if (!save) {
        static_cast<CIntEdit*>(m_undo)->SetValue(g_Opzioni.MaxNumUndo);
        SetCheck(m_zip, g_Opzioni.ZIPPA_CAM_FILE);
        SetCheck(m_backup, g_Opzioni.CAM_BACKUP);
        static_cast<CIntEdit*>(m_seconds)->SetValue(g_Opzioni.SecondsBetweenBackupsCam);
        m_seconds->setEnabled(g_Opzioni.CAM_BACKUP != 0);
        m_rightClick.Load();
        SetCheck(m_banding, g_Opzioni.BANDING_DISABLED);
        return;
    }
    // At least one undo step is kept. ApplyToViews compares this value with the backup to tell the
    // views whether the depth changed.
    g_Opzioni.MaxNumUndo = std::max(ReadInt(m_undo), 1);
    g_Opzioni.ZIPPA_CAM_FILE = Checked(m_zip);
    g_Opzioni.CAM_BACKUP = Checked(m_backup);
    // The same floor as the field's lowest value, applied again here so that a smaller reading is
    // never stored.
    g_Opzioni.SecondsBetweenBackupsCam = std::max(ReadInt(m_seconds), 10);
    m_rightClick.Save();
    g_Opzioni.BANDING_DISABLED = Checked(m_banding);
}

// The class numbers do not follow the page order: 6 comes third and 4 last. Page 510 is a class
// from the common options pages, reused here with its own dialog id. Each page receives the sheet
// so that it can reach the view and the apply step.
COpzioniCamSheet::COpzioniCamSheet(IOptionsView* view, QWidget* parent) : COptionsSheetBase(view, parent)
{
    AddPage(new COpzioniCamPage1(this));
    AddPage(new COpzioniCamPage2(this));
    AddPage(new COpzioniCamPage6(this));
    AddPage(new COpzioniPage3(510, this));
    AddPage(new COpzioniCamPage5(this));
    AddPage(new COpzioniCamPage4(this));
}
