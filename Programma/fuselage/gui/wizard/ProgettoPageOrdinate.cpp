/*
 * Lists the project's stored formers and keeps two previews in step with the selected row: the
 * project's drawing with the former stations, and a drawing owned by the page that holds the
 * selected former's section. OnSetActive hands both drawings to their viewers and refills the
 * list; the refill selects the first row and draws it through OnSelectionChanged. The two former
 * dialogs are given the project itself, so after OK the list is read again from m_Ordinate, and
 * both project and page are marked changed. Going back removes the former layers from the
 * project's drawing.
 */
#include "fuselage/gui/wizard/ProgettoPageOrdinate.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/gui/dialogs/FormerTexts.h"
#include "fuselage/gui/dialogs/FormersShapeDlg.h"
#include "fuselage/gui/dialogs/InitialFormersDlg.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/gui/wizard/PageTemplate.h"
#include "fuselage/gui/wizard/ProgettoSheet.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/list/ColumnFit.h"
#include "ui/list/ListCtrlEx.h"

#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

namespace {

constexpr int kColNumber = 64115;   // "Number:"
constexpr int kColPosition = 64116; // "Position:"
constexpr int kColSize = 64117;     // "Size: "
constexpr int kGhostLimitsSpars = 64596;

using K = DialogControlKind;
const std::vector<DialogControlTemplate> kProgettoPageOrdinateControls = {
    {CProgettoPageOrdinate::IDC_RESET_FORMERS, K::PushButton, {8, 150, 120, 14}},
    {CProgettoPageOrdinate::IDC_EDIT_FORMERS, K::PushButton, {8, 165, 120, 14}},
    {CProgettoPageOrdinate::IDC_PREVIEW_3D, K::PushButton, {8, 180, 120, 14}},
    {CProgettoPageOrdinate::IDC_SECTION_CAPTION, K::Label, {136, 150, 90, 10}},
    {CProgettoPageOrdinate::IDC_SECTION_PLACEHOLDER, K::Label, {136, 160, 90, 58}},
    {CProgettoPageOrdinate::IDC_TRANSPARENCY_LABEL, K::Label, {232, 206, 50, 10}},
    {CProgettoPageOrdinate::IDC_PLACEHOLDER, K::Label, {232, 18, 144, 184}},
};

} // namespace

CProgettoPageOrdinate::CProgettoPageOrdinate(CProgettoSheet* sheet)
    : CProgettoPageBase(IDD, sheet), m_pSectionDrawing(std::make_unique<CCadDrawing>())
{
    CreatePageControls(this, IDD, kProgettoPageOrdinateControls);
    const CDialogUnits units(this);
    m_list = new CListCtrlEx(this, IDC_FORMERS);
    SetCtrlId(m_list, IDC_FORMERS);
    m_list->setGeometry(units.MapDialogRect({8, 18, 218, 128}));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->InsertColumn(0, LoadQString(kColNumber), CListCtrlEx::LVCFMT_LEFT, 60);
    m_list->InsertColumn(1, LoadQString(kColPosition), CListCtrlEx::LVCFMT_LEFT, 60);
    m_list->InsertColumn(2, LoadQString(kColSize), CListCtrlEx::LVCFMT_LEFT, 100);
    const QIcon normal(QStringLiteral(":/icons/528.svg"));
    // The order of the icons matters: image 0 is the normal former and image 1 the ghost, the same
    // values the GHOST flag is turned into when rows are filled or switched.
    m_list->SetImageList({normal, QIcon(QStringLiteral(":/icons/529.svg"))});
    // The sample row stands for wide contents, a three-digit number and lengths in the thousands,
    // so that the columns get a sensible width before the list has any rows.
    FitColumnsToTexts(
        m_list, {{QStringLiteral("#888"), FormerLengthText(8888.0), FormerSizeText(888.0, 888.0)}}, normal);
    // Two lines: the help needs no scrolling.
    auto* help = CreateControl<QPlainTextEdit>(this, IDC_HELP_TEXT, units.MapDialogRect({8, 198, 120, 24}));
    help->setReadOnly(true);
    help->setPlainText(DialogText(IDD, IDC_HELP_TEXT));
    // The placeholders are never seen; they carry the layout. The anchors move and stretch them,
    // and PlacePreviews copies their geometry to the viewers.
    for (int id : {IDC_PLACEHOLDER, IDC_SECTION_PLACEHOLDER})
        GetDlgItem(this, id)->setVisible(false);
    m_transparencyLabel = qobject_cast<QLabel*>(GetDlgItem(this, IDC_TRANSPARENCY_LABEL));
    m_transparency = CreateControl<QSlider>(this, IDC_TRANSPARENCY, {});
    m_transparency->setOrientation(Qt::Horizontal);
    // The slider takes the label's size and sits directly to its right, two pixels higher, so the
    // label must be looked up first.
    m_transparency->setGeometry(m_transparencyLabel->geometry().translated(m_transparencyLabel->width(), -2));
    m_preview = new CChildCadViewer(this);
    SetCtrlId(m_preview, IDC_PREVIEW);
    m_section = new CChildCadViewer(this);
    // Both viewers carry the same id, so a lookup by IDC_PREVIEW can't tell them apart; use
    // m_preview and m_section.
    SetCtrlId(m_section, IDC_PREVIEW);

    connect(qobject_cast<QPushButton*>(GetDlgItem(this, IDC_PREVIEW_3D)), &QPushButton::clicked, this,
            &CProgettoPageOrdinate::OnPreview3D);

    const auto button = [this](int id) { return qobject_cast<QPushButton*>(GetDlgItem(this, id)); };
    connect(button(IDC_RESET_FORMERS), &QPushButton::clicked, this, &CProgettoPageOrdinate::OnResetFormers);
    connect(button(IDC_EDIT_FORMERS), &QPushButton::clicked, this, &CProgettoPageOrdinate::OnEditFormers);
    // The picture is updated once, when the slider is let go, and not at each step of the drag.
    connect(m_transparency, &QSlider::sliderReleased, this,
            [this] { m_preview->SetImageTransparency(m_transparency->value()); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CProgettoPageOrdinate::OnSelectionChanged);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { OnGhostSwitch(m_list->indexOfTopLevelItem(item)); });
}

// Defined here, where CCadDrawing is complete: the header only declares it, and the unique_ptr
// needs the full type to delete it.
CProgettoPageOrdinate::~CProgettoPageOrdinate() = default;

bool CProgettoPageOrdinate::OnInitDialog()
{
    LogCall("OnInitDialog");
    CProgettoPageBase::OnInitDialog();
    SetUpTransparencySlider(m_transparency);
    // Both anchors are on the left edge, so the list grows in height but keeps its width.
    AddAnchor(m_list, AnchorTopLeft, AnchorBottomLeft);
    // The transparency label and slider stay below the growing preview.
    for (int id : {IDC_HELP_TEXT, IDC_RESET_FORMERS, IDC_EDIT_FORMERS, IDC_SECTION_CAPTION,
                   IDC_SECTION_PLACEHOLDER, IDC_PREVIEW_3D, IDC_TRANSPARENCY_LABEL, IDC_TRANSPARENCY})
        AddAnchor(GetDlgItem(this, id), AnchorBottomLeft, AnchorBottomLeft);
    AddAnchor(GetDlgItem(this, IDC_PLACEHOLDER), AnchorTopLeft, AnchorBottomRight);
    m_pSectionDrawing->Attach(std::string(), nullptr);
    return true;
}

// Copies the placeholders' geometry to the viewers and then fits the drawings; the fit has to come
// second because it depends on the new viewer size.
void CProgettoPageOrdinate::PlacePreviews()
{
    m_preview->setGeometry(GetDlgItem(this, IDC_PLACEHOLDER)->geometry());
    m_section->setGeometry(GetDlgItem(this, IDC_SECTION_PLACEHOLDER)->geometry());
    m_preview->FitToWindow();
    m_section->FitToWindow();
}

void CProgettoPageOrdinate::resizeEvent(QResizeEvent* event)
{
    CProgettoPageBase::resizeEvent(event);
    // A resize can come before the page has its project; the previews are then placed later by
    // OnSetActive.
    if (m_pProgetto)
        PlacePreviews();
}

bool CProgettoPageOrdinate::OnSetActive()
{
    LogCall("OnSetActive");
    m_preview->SetDrawing(m_pProgetto->m_pDrawing.get());
    m_section->SetDrawing(m_pSectionDrawing.get());
    PlacePreviews();
    // The transparency controls make sense only over a raster picture, and the project may have no
    // drawing at all.
    const bool picture = m_pProgetto->m_pDrawing && m_pProgetto->m_pDrawing->HasRaster();
    m_transparency->setVisible(picture);
    m_transparencyLabel->setVisible(picture);
    // The slider keeps its value between visits, so the viewer is given it again after SetDrawing.
    if (picture)
        m_preview->SetImageTransparency(m_transparency->value());
    m_pProgetto->SelectFormersInDrawing(1, 0);
    FillFormersList();
    return CProgettoPageBase::OnSetActive();
}

bool CProgettoPageOrdinate::OnKillActive()
{
    LogCall("OnKillActive");
    m_preview->FreeBackBuffers();
    return CProgettoPageBase::OnKillActive();
}

int CProgettoPageOrdinate::OnWizardBack()
{
    // The project's drawing outlives this visit to the page, so the layers shown for the formers
    // are removed before the previous page appears.
    if (CDDKCurves* drawing = m_pProgetto->GetDrawingList()) {
        drawing->DeleteLayerElements("FORMERS");
        drawing->DeleteLayerElements("CONTROL_LINES");
    }
    return CProgettoPageBase::OnWizardBack();
}

// Callers treat a negative result as no selection and must check it before using it as an index
// into m_Ordinate.
int CProgettoPageOrdinate::GetSelectedRow() const
{
    return m_list->FindNextRow(CListCtrlEx::StateSelected);
}

void CProgettoPageOrdinate::SelectRow(int row)
{
    // topLevelItem gives null for a row outside the list, so a bad row leaves the selection as it
    // is.
    if (QTreeWidgetItem* item = m_list->topLevelItem(row))
        m_list->setCurrentItem(item);
}

void CProgettoPageOrdinate::FillFormersList()
{
    // Clearing and selecting would otherwise fire OnSelectionChanged in the middle of the refill.
    // With the signals blocked, it has to be called by hand at the end.
    const QSignalBlocker block(m_list);
    m_list->clear();
    const COrdinataList& formers = m_pProgetto->m_Ordinate;
    for (int i = 0; i < formers.GetCount(); ++i) {
        const COrdinata& f = *formers.GetAt(i);
        const int row = m_list->InsertRow(i, QStringLiteral("#%1").arg(i + 1), f.GHOST ? 1 : 0);
        // PosPerc is used as a fraction of the length, not as a percentage: 0.25 on a 1200 mm
        // fuselage shows 300 mm.
        m_list->SetCellText(row, 1, FormerLengthText(f.PosPerc * m_pProgetto->LunghezzaMM));
        // The former stores half its width, so a half width of 40 mm is listed as 80.
        m_list->SetCellText(row, 2, FormerSizeText(2 * f.m_HalfWidthUpperMM, f.m_HeightMM));
    }
    FitColumnsToTexts(m_list);
    // A 3D shape needs at least two formers to span.
    GetDlgItem(this, IDC_PREVIEW_3D)->setEnabled(formers.GetCount() > 1);
    if (formers.GetCount() > 0) {
        SelectRow(0);
        OnSelectionChanged();
    }
}

void CProgettoPageOrdinate::OnSelectionChanged()
{
    const int row = GetSelectedRow();
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    // Covers an empty selection as well as a list that no longer matches the formers.
    if (row < 0 || row >= formers.GetCount())
        return;
    formers.GetAt(row)->DrawShape(*m_pSectionDrawing->GetCurves(), row, true, false, false);
    // The section was just redrawn, so its extents are stale; FitToWindow below needs the new ones
    // to scale a former of another size correctly.
    m_pSectionDrawing->GetCurves()->RecalcExtents(false);
    formers.DrawFormersLayer(row, false);
    m_preview->RedrawNow();
    m_section->FitToWindow();
}

void CProgettoPageOrdinate::OnPreview3D()
{
    const int row = GetSelectedRow();
    const COrdinataList& formers = m_pProgetto->m_Ordinate;
    // The preview is told the former's id rather than its row; -1 stands for no selected former.
    const int formerId = row >= 0 && row < formers.GetCount() ? formers.GetAt(row)->GetId() : -1;
    m_pProgetto->RestoreFormersForEditing(1);
    m_pProgetto->Preview3DExternalShape(0, formerId, -1);
    SetModified(1);
}

// Flips the ghost flag. Nothing is flipped when no row is selected or when the user declines the
// question about the spars.
void CProgettoPageOrdinate::OnGhostSwitch(int row)
{
    const int selected = GetSelectedRow();
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    if (selected < 0 || selected >= formers.GetCount())
        return;
    if (row >= 0 && row != selected)
        SelectRow(row);
    COrdinata& former = *formers.GetAt(selected);
    // Only the change from normal to ghost can ask: a spar that starts or ends at this former is
    // affected by it. The way back needs no question.
    if (!former.GHOST) {
        std::string names;
        for (const auto& spar : m_pProgetto->m_Spars)
            if (spar->IdOrdinataFrom == former.Id || spar->IdOrdinataTo == former.Id)
                names += spar->Nome + "\n";
        if (!names.empty()) {
            std::string text = LoadString(kGhostLimitsSpars);
            // The names, one per line, replace the first %s of the text. A translation without %s
            // is shown as it is, without the names.
            if (const size_t at = text.find("%s"); at != std::string::npos)
                text.replace(at, 2, names);
            if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
        }
    }
    former.GHOST = former.GHOST ? 0 : 1;
    m_list->SetCellImage(row >= 0 ? row : selected, 0, former.GHOST ? 1 : 0);
    m_preview->FitToWindow();
    m_pProgetto->m_bModified = 1;
    SetModified(1);
}

void CProgettoPageOrdinate::OnResetFormers()
{
    CInitialFormersDlg dialog(m_pProgetto, m_pSheet);
    if (dialog.DoModal() == IDOK) {
        m_pProgetto->DrawFormerLayers(&m_pProgetto->m_Ordinate, 1, -1);
        FillFormersList();
        m_pProgetto->m_bModified = 1;
        SetModified(1);
    }
    // Runs after Cancel too. After OK the list has just been refilled, so the selected row is the
    // first one if there are any formers.
    m_pProgetto->DrawFormerLayers(&m_pProgetto->m_Ordinate, 0, GetSelectedRow());
    m_preview->FitToWindow();
    m_section->FitToWindow();
}

void CProgettoPageOrdinate::OnEditFormers()
{
    CFormersShapeDlg dialog(m_pProgetto, m_pSheet);
    if (dialog.DoModal() == IDOK) {
        FillFormersList();
        m_pProgetto->m_bModified = 1;
        // Cancel with an empty working list still marks the page as modified, but leaves the
        // project's own changed flag alone.
        SetModified(1);
    } else if (m_pProgetto->m_OrdinateWork.GetCount() == 0) {
        SetModified(1);
    }
    // Read only now, because a refill after OK moves the selection back to the first row.
    const int row = GetSelectedRow();
    m_pProgetto->DrawFormerLayers(&m_pProgetto->m_Ordinate, 1, row);
    // The control lines are removed after the former layers are drawn and before the redraw, so
    // this page shows the formers without them.
    if (CDDKCurves* drawing = m_pProgetto->GetDrawingList())
        drawing->DeleteLayerElements("CONTROL_LINES");
    m_preview->RedrawNow();
    m_section->RedrawNow();
}
