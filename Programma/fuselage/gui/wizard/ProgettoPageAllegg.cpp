/*
 * Lets the user give fuselage formers no lightening holes, standard ones with a set edge, or
 * custom ones. Activating the page fills the list, and selecting a row draws that former and loads
 * its mode and thickness into the controls. An apply goes the other way: ReadValues checks the
 * fields into m_nFirst, m_nLast and m_EdgeMM, then ApplyToFormers writes mode and edge to the
 * formers, rebuilds their holes and refills the list. The hole dialog bypasses those fields and
 * works on the selected former alone. Former indices are zero-based in the code and one-based on
 * screen.
 */
#include "fuselage/gui/wizard/ProgettoPageAllegg.h"

#include "core/DoubleRect.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/common/StoredRange.h"
#include "fuselage/gui/dialogs/LighteningHoleDlg.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/gui/wizard/PageTemplate.h"
#include "fuselage/gui/wizard/ProgettoSheet.h"
#include "fuselage/project/Progetto.h"
#include "fuselage/views/FormerPreview.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"
#include "ui/ProgressDlg.h"
#include "ui/list/ColumnFit.h"
#include "ui/list/ListCtrlEx.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kApplying = 64442; // "Applying lightening holes....."
constexpr int kCopyQuestion = 64608;
constexpr int kYes = 64217;
constexpr int kNo = 64218;
constexpr int kCustom = 64481;
constexpr int kEdgeTooThin = 64971; // "The former edge thickness must be at least %s: ..."
constexpr uint16_t kSheetingFill = 4;
constexpr double kDefaultEdgeMM = 8.0;
constexpr double kThinnestEdgeMM = 1.0;

QString HoleEdgeText(double mm)
{
    return QString::fromStdString(DisplayUnits().FormatValueWithUnit(mm, 2, 3));
}

using K = DialogControlKind;
const std::vector<DialogControlTemplate> kProgettoPageAlleggControls = {
    // The group's frame runs below the expert-mode box, its content below its title.
    {CProgettoPageAllegg::IDC_GROUP, K::GroupBox, {4, 12, 384, 208}},
    {CProgettoPageAllegg::IDC_NONE, K::RadioButton, {10, 24, 200, 10}},
    {CProgettoPageAllegg::IDC_STANDARD, K::RadioButton, {10, 36, 200, 10}},
    {CProgettoPageAllegg::IDC_CUSTOM, K::RadioButton, {10, 48, 200, 10}},
    {CProgettoPageAllegg::IDC_APPLY_SELECTED, K::PushButton, {10, 62, 120, 14}},
    {CProgettoPageAllegg::IDC_APPLY_RANGE, K::PushButton, {134, 62, 100, 14}},
    {IDC_STATIC, K::Label, {238, 64, 25, 10}},
    {IDC_STATIC, K::Label, {290, 64, 18, 10}},
    {CProgettoPageAllegg::IDC_CUSTOMIZE, K::PushButton, {10, 80, 120, 14}},
    {CProgettoPageAllegg::IDC_3D_PREVIEW, K::PushButton, {134, 80, 100, 14}},
    {CProgettoPageAllegg::IDC_PLACEHOLDER, K::Label, {170, 100, 212, 116}},
};

// A new former's custom hole: 70 percent of the box of its section after
// the spars, that box first cut by the spars attached above and below.
void AddDefaultHole(CProgetto& project, int index)
{
    COrdinata& former = *project.m_OrdinateWork.GetAt(index);
    CDoubleRect box;
    bool any = false;
    // The union of the pieces' boxes, with y growing upwards: top takes the larger value, bottom
    // the smaller. The first piece's box is taken whole, so the initial value of box never enters
    // the union.
    for (CElement* piece : former.Computed().m_Shape) {
        CDoubleRect r;
        piece->GetBoundingRect(r);
        if (!any)
            box = r;
        else
            box = CDoubleRect(std::min(box.left, r.left), std::max(box.top, r.top),
                              std::max(box.right, r.right), std::min(box.bottom, r.bottom));
        any = true;
    }
    // A former without a section gets no hole, and its custom list stays empty.
    if (!any)
        return;
    double upper = 0, lower = 0;
    former.GetAttachedSparOffsets(project, index, &upper, &lower);
    // Example: a box from -50 to 50 across and -40 to 40 in height, with offsets of 5 above and 3
    // below, now reaches from -37 to 35.
    box.top -= upper;
    box.bottom += lower;
    // These are half extents, so 0.35 to each side makes the 70 percent. The 100 by 72 box of the
    // example gives 35 and 25.2 around the centre (0, -1), hence corners from (-35, -26.2) to (35,
    // 24.2).
    const double w = 0.35 * box.Width();
    const double h = 0.35 * box.Height();
    const double cx = (box.left + box.right) / 2;
    const double cy = (box.top + box.bottom) / 2;
    CLighteningHole& hole = *former.m_CustomAlleggs.AddNew();
    hole.TipoGeom = HOLE_FREE_SHAPE;
    hole.ThicknessMM = kDefaultEdgeMM;
    hole.ModoAsseSimmetria = 2;
    hole.TipoWeb = 0;
    hole.AlsoXMirrored = hole.AlsoYMirrored = 0;
    hole.Build(CPointListPoint(cx - w, cy - h), CPointListPoint(cx + w, cy - h),
               CPointListPoint(cx + w, cy + h), CPointListPoint(cx - w, cy + h), hole.ThicknessMM, 0);
}

} // namespace

// The template supplies the plain controls; the numeric edits, the unit label and the list are
// created here at positions that fit its gaps. m_pProgetto is still null at this point, so it may
// be read in the callbacks but not in the constructor's own steps.
CProgettoPageAllegg::CProgettoPageAllegg(CProgettoSheet* sheet) : CProgettoPagePreview(IDD, sheet)
{
    CreatePageControls(this, IDD, kProgettoPageAlleggControls);
    const CDialogUnits units(this);
    m_thickness = CreateControl<CPosLengthEdit>(this, IDC_THICKNESS, units.MapDialogRect({212, 35, 40, 12}));
    m_thickness->SetRange(kStoredSizeMM.low, kStoredSizeMM.high);
    auto* unit = CreateControl<QLabel>(this, IDC_UNIT, units.MapDialogRect({255, 37, 20, 10}));
    unit->setText(QString::fromStdString(DisplayUnits().GetUnitAbbrev()));
    m_from = CreateControl<CIntEdit>(this, IDC_FROM, units.MapDialogRect({264, 63, 25, 12}));
    m_to = CreateControl<CIntEdit>(this, IDC_TO, units.MapDialogRect({310, 63, 25, 12}));
    m_list = CreateReportList(IDC_FORMERS, {10, 100, 156, 116});
    // The order is the icon index that FillList passes to InsertRow: 0 grey, 1 green, 2 red.
    const QIcon none = ListMarkIcon(Qt::lightGray, true);
    m_list->SetImageList({none, ListMarkIcon(Qt::green, true), ListMarkIcon(Qt::red, true)});
    m_list->InsertColumn(0, LoadQString(64115), CListCtrlEx::LVCFMT_LEFT, 60);
    m_list->InsertColumn(1, LoadQString(64212), CListCtrlEx::LVCFMT_LEFT, 100);
    m_list->InsertColumn(2, LoadQString(64213), CListCtrlEx::LVCFMT_LEFT, 120);
    // Sample rows with wide texts give the columns a sensible width while the list is still empty.
    QList<QStringList> samples;
    for (int answer : {kNo, kYes, kCustom})
        samples.push_back({QStringLiteral("#888"), LoadQString(answer), HoleEdgeText(88.88)});
    FitColumnsToTexts(m_list, samples, none);
    // The array index is the value stored in TipoAllegg: 0 none, 1 standard, 2 custom. GetMode and
    // SetMode rely on this order.
    m_modes[0] = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_NONE));
    m_modes[1] = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_STANDARD));
    m_modes[2] = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_CUSTOM));
    m_PreviewOptions.values[CPreviewOptions::kCurrentFormer] = 1;
    m_PreviewOptions.values[CPreviewOptions::kSheetings] = 1;
    Connect3DButton([this] { m_pProgetto->Preview3DLighteningHoles(SparsOption(), -1); });

    // Qt emits clicked for a user's click but not for setChecked, which is why SetMode calls
    // UpdateEnabling itself.
    for (QRadioButton* radio : m_modes)
        connect(radio, &QRadioButton::clicked, this, [this] { UpdateEnabling(); });
    const auto button = [this](int id) { return qobject_cast<QPushButton*>(GetDlgItem(this, id)); };
    connect(button(IDC_APPLY_SELECTED), &QPushButton::clicked, this, &CProgettoPageAllegg::OnApplySelected);
    connect(button(IDC_APPLY_RANGE), &QPushButton::clicked, this, &CProgettoPageAllegg::OnApplyRange);
    connect(button(IDC_CUSTOMIZE), &QPushButton::clicked, this, &CProgettoPageAllegg::OnCustomize);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnCustomize(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { ShowSelectedFormer(); });
}

bool CProgettoPageAllegg::OnInitDialog()
{
    LogCall("OnInitDialog");
    CProgettoPagePreview::OnInitDialog();
    AddAnchor(GetDlgItem(this, IDC_GROUP), AnchorTopLeft, AnchorBottomRight);
    AddAnchor(m_list, AnchorTopLeft, AnchorBottomLeft);
    return true;
}

// Measures one temporary row and multiplies by the number of formers, taking the longer of the two
// former lists. The project comes from the sheet because m_pProgetto is null until InitPage has
// run.
int CProgettoPageAllegg::ExtraHeightWanted()
{
    const CProgetto& project = GetProgettoSheet()->GetProject();
    const int rows = std::max(project.m_Ordinate.GetCount(), project.m_OrdinateWork.GetCount());
    // A list that already has rows is left alone, since the measuring below ends by emptying it.
    if (rows == 0 || m_list->GetRowCount() > 0)
        return 0;
    // A row as the list draws it, icon and text.
    m_list->InsertRow(0, QStringLiteral("#888"), 1);
    const int rowHeight = m_list->sizeHintForRow(0);
    m_list->clear();
    // Example: a header of 24 pixels, 20 rows of 18 and a frame of 1 want 24 + 360 + 2 = 386; a
    // list 250 high then asks for 136 more.
    const int wanted = m_list->header()->sizeHint().height() + rows * rowHeight + 2 * m_list->frameWidth();
    return std::max(0, wanted - m_list->height());
}

int CProgettoPageAllegg::GetMode() const
{
    for (int mode = 0; mode < 3; ++mode)
        if (m_modes[mode]->isChecked())
            return mode;
    return 0;
}

void CProgettoPageAllegg::SetMode(int mode)
{
    // A stored mode outside 0..2 still checks a button, the nearest one.
    m_modes[std::clamp(mode, 0, 2)]->setChecked(true);
    UpdateEnabling();
}

void CProgettoPageAllegg::UpdateEnabling()
{
    m_thickness->setEnabled(GetMode() == 1);
}

bool CProgettoPageAllegg::OnSetActive()
{
    LogCall("OnSetActive");
    // Each activation starts again with the whole range. Without formers m_nLast is 0 rather than
    // -1, so the fields keep the valid range 1..1.
    m_nFirst = 0;
    m_nLast = std::max(0, m_pProgetto->m_OrdinateWork.GetCount() - 1);
    m_EdgeMM = kDefaultEdgeMM;
    m_from->SetRange(1, m_nLast + 1);
    m_to->SetRange(1, m_nLast + 1);
    m_from->SetValue(m_nFirst + 1);
    m_to->SetValue(m_nLast + 1);
    m_thickness->SetValue(m_EdgeMM);
    // Selecting a row in here leads to ShowSelectedFormer, which replaces the default thickness
    // just set with the former's own.
    FillList();
    UpdateEnabling();
    return CProgettoPageBase::OnSetActive();
}

void CProgettoPageAllegg::FillList()
{
    // Read before clear, which drops the selection; the same row is selected again at the end, or
    // the first if there was none.
    const int selected = SelectedRow(m_list);
    m_list->clear();
    const COrdinataList& formers = m_pProgetto->m_OrdinateWork;
    for (int i = 0; i < formers.GetCount(); ++i) {
        COrdinata& former = *formers.GetAt(i);
        int icon = former.TipoAllegg == 0 ? 0 : 1;
        // A former with holes switched on stays green only if its first computed hole has exactly
        // one region boundary; no hole, or another count, turns it red.
        if (icon == 1 && (former.Computed().m_ShapeHoles.GetCount() == 0 ||
                          former.Computed().m_ShapeHoles.GetAt(0)->GetRegionBoundaryCount() != 1))
            icon = 2;
        const int row = m_list->InsertRow(i, QStringLiteral("#%1").arg(i + 1), icon);
        const int mode = former.TipoAllegg;
        m_list->SetCellText(row, 1, LoadQString(mode == 0 ? kNo : mode == 1 ? kYes : kCustom));
        // The edge is shown for standard holes only, though ApplyToFormers stores it for the other
        // modes too.
        if (mode == 1)
            m_list->SetCellText(row, 2, HoleEdgeText(former.SpessoreAlleggMM));
    }
    FitColumnsToTexts(m_list);
    SelectRowClamped(m_list, selected < 0 ? 0 : selected);
}

// Draws the computed holes, sheeting, spar sections and axes of the selected former, then sets the
// mode and thickness controls to its values. Entries the user typed but did not apply are
// therefore lost when the selection changes.
void CProgettoPageAllegg::ShowSelectedFormer()
{
    const int row = SelectedRow(m_list);
    const COrdinataList& formers = m_pProgetto->m_OrdinateWork;
    if (row < 0 || row >= formers.GetCount())
        return;
    COrdinata& former = *formers.GetAt(row);
    ClearPreviewDrawing();
    CDDKCurves& list = *m_pDrawing->GetCurves();
    for (CElement* piece : former.Computed().m_ShapeHoles)
        list.AddCopy(*piece, -1);
    std::vector<CElement*> sheetings;
    // Type 1 is a single ring around the former, type 2 four separate strips; with other types no
    // sheeting is drawn.
    if (m_pProgetto->TipoCopertura == 1)
        sheetings = {&former.Computed().m_SheetingRing};
    else if (m_pProgetto->TipoCopertura == 2)
        sheetings = {&former.Computed().m_SheetUpper, &former.Computed().m_SheetSide,
                     &former.Computed().m_SheetSideMirror, &former.Computed().m_SheetLower};
    // Strips that hold no region are skipped. AddCopy returns the index of the copy, so the fill
    // colour goes to the preview's copy and not to the project's element.
    for (CElement* sheeting : sheetings)
        if (sheeting->GetKind() == ELEM_REGION)
            list.GetAt(list.AddCopy(*sheeting, -1))->SetRegionFillColor(kSheetingFill);
    for (CElement* section : former.Computed().m_SparSections)
        list.AddCopy(*section, -1);
    AddFormerReferenceAxes(list, former);
    // The extents must include what was just added before the view is fitted to them.
    list.RecalcExtents(false);
    m_preview->FitToWindow();
    SetMode(former.TipoAllegg);
    m_thickness->SetValue(former.SpessoreAlleggMM);
}

bool CProgettoPageAllegg::ReadValues()
{
    if (!CheckNumberFields(this))
        return false;
    int first = m_from->GetValue() - 1;
    int last = m_to->GetValue() - 1;
    // Clamped to the existing formers and written back below, so the fields show the range that is
    // really used. An entry of 5 in the first field is index 4 here.
    m_pProgetto->m_OrdinateWork.ClampIndexRange(first, last);
    m_nFirst = first;
    m_nLast = last;
    m_from->SetValue(first + 1);
    m_to->SetValue(last + 1);
    const double edge = m_thickness->GetValue();
    // Standard holes with a thinner edge take the whole former: refused
    // rather than thickened behind the user's back.
    if (GetMode() == 1 && !(edge >= kThinnestEdgeMM)) {
        std::string text = LoadString(kEdgeTooThin);
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, DisplayUnits().FormatValueWithUnit(kThinnestEdgeMM, 2, 3));
        AfxMessageBox(text, MB_ICONERROR);
        m_thickness->setFocus();
        m_thickness->selectAll();
        return false;
    }
    // Matters when the mode is not standard, as the edge was not checked then: 0.4 is stored as
    // 1.0.
    m_EdgeMM = std::max(kThinnestEdgeMM, edge);
    return true;
}

void CProgettoPageAllegg::OnApplySelected()
{
    const int row = SelectedRow(m_list);
    // Tested before ReadValues, so that without a selected former no field is checked and no
    // message appears.
    if (row < 0 || row >= m_pProgetto->m_OrdinateWork.GetCount())
        return;
    if (ReadValues())
        ApplyToFormers(row, row);
}

void CProgettoPageAllegg::OnApplyRange()
{
    if (ReadValues())
        ApplyToFormers(m_nFirst, m_nLast);
}

// Writes the checked mode and m_EdgeMM to each former of the range and rebuilds its holes. It does
// not read the edge field itself, so ReadValues has to run first for a newly typed thickness to
// count.
void CProgettoPageAllegg::ApplyToFormers(int first, int last)
{
    COrdinataList& formers = m_pProgetto->m_OrdinateWork;
    // With no formers the clamps below would get an upper bound of -1, under their lower bound,
    // which std::clamp does not allow.
    if (formers.GetCount() == 0)
        return;
    first = std::clamp(first, 0, formers.GetCount() - 1);
    // The lower bound is first, so a reversed range shrinks to one former: 5..2 becomes 5..5.
    last = std::clamp(last, first, formers.GetCount() - 1);
    CWaitCursor wait;
    // Mode and selection are taken now because FillList, further down, reloads the controls from a
    // former.
    const int mode = GetMode();
    const int selected = SelectedRow(m_list);
    COrdinata* source = selected >= 0 && selected < formers.GetCount() ? formers.GetAt(selected) : nullptr;
    bool copy = false;
    // The question makes sense only if the range holds a former other than the selected one and
    // the selected one already has a custom hole to give. No is the default button, as a yes
    // replaces the holes of the other formers.
    if (mode == 2 && source && (first != selected || last != selected) && source->TipoAllegg == 2 &&
        source->m_CustomAlleggs.GetCount() > 0)
        copy = AfxMessageBox(kCopyQuestion, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) == IDYES;
    CProgressDlg progress(kApplying, this);
    for (int i = first; i <= last; ++i) {
        progress.SetProgress(i - first, last - first + 1);
        COrdinata& former = *formers.GetAt(i);
        former.SpessoreAlleggMM = m_EdgeMM;
        former.TipoAllegg = mode;
        if (mode == 2) {
            // The source must not be its own target: clear would destroy the hole that from refers
            // to. Only the source's first hole is copied, and it replaces all those of the target.
            if (copy && &former != source) {
                const CLighteningHole& from = *source->m_CustomAlleggs.GetAt(0);
                former.m_CustomAlleggs.clear();
                CLighteningHole& hole = *former.m_CustomAlleggs.AddNew();
                hole.TipoGeom = from.TipoGeom;
                hole.ThicknessMM = from.ThicknessMM;
                hole.PcMM = from.PcMM;
                hole.Value1MM = from.Value1MM;
                hole.Value2MM = from.Value2MM;
                hole.Angolo = from.Angolo;
                hole.ModoAsseSimmetria = from.ModoAsseSimmetria;
                hole.TipoWeb = from.TipoWeb;
                hole.AlsoXMirrored = from.AlsoXMirrored;
                hole.AlsoYMirrored = from.AlsoYMirrored;
                hole.m_Shape.Copy(from.m_Shape);
            } else if (former.m_CustomAlleggs.GetCount() == 0) {
                AddDefaultHole(*m_pProgetto, i);
            }
        }
        // Comes after mode, edge and hole list are set, since the holes are rebuilt from them.
        former.ApplyLighteningHoles(*m_pProgetto);
    }
    // The project's flag and the page's own flag are separate, so both have to be set.
    m_pProgetto->m_bModified = 1;
    SetModified(1);
    m_pProgetto->InvalidateFormerSteps(3);
    FillList();
    // The mode and thickness shown are the selected former's: a former the
    // apply changed, not one left as it was beside the range.
    if (selected < first || selected > last)
        SelectRowClamped(m_list, first);
    progress.Close();
}

// The dialog gets pointers to the former's own hole list and section, so the former must stay in
// place while it is open. Being virtual, this step can be replaced by a derived class.
bool CProgettoPageAllegg::RunHoleDialog(int formerIndex)
{
    COrdinata& former = *m_pProgetto->m_OrdinateWork.GetAt(formerIndex);
    CLighteningHoleDlg dialog(this);
    dialog.m_pProject = m_pProgetto;
    dialog.m_pHoles = &former.m_CustomAlleggs;
    dialog.m_pArea = &former.Computed().m_Shape;
    former.GetAttachedSparOffsets(*m_pProgetto, formerIndex, &dialog.m_UpperOffsetMM,
                                  &dialog.m_LowerOffsetMM);
    CDoubleRect box;
    former.Computed().m_Outline.GetBoundingRect(box);
    dialog.m_Extents = box;
    return dialog.DoModal() == IDOK;
}

void CProgettoPageAllegg::OnCustomize()
{
    const int row = SelectedRow(m_list);
    COrdinataList& formers = m_pProgetto->m_OrdinateWork;
    // The dialog needs a computed section to place holes in.
    if (row < 0 || row >= formers.GetCount() || formers.GetAt(row)->Computed().m_Shape.GetCount() == 0)
        return;
    if (RunHoleDialog(row)) {
        COrdinata& former = *formers.GetAt(row);
        // OK makes the former custom whatever button was checked; a cancelled dialog leaves mode
        // and flags as they were. FillList then reselects the row, which brings the buttons in
        // line.
        former.TipoAllegg = 2;
        former.ApplyLighteningHoles(*m_pProgetto);
        FillList();
        m_pProgetto->m_bModified = 1;
        SetModified(1);
        m_pProgetto->InvalidateFormerSteps(3);
    }
}
