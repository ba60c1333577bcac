/*
 * Switches the uniform sheeting of the formers on or off, sets its thickness and previews it on
 * the selected former. Type and thickness belong to the whole project, so the list shows the same
 * state for each former except where the side sheeting does not apply. Both user actions follow
 * one path: store the value in the project, let ApplyToFormers recompute the sheeting and refill
 * the list, then flag the change and invalidate the former steps. Refilling also redraws the
 * preview, which reads computed shapes and must therefore come after the recomputation.
 */
#include "fuselage/gui/wizard/ProgettoPageCoperture.h"

#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/common/StoredRange.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/gui/wizard/PageTemplate.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"
#include "ui/list/ColumnFit.h"
#include "ui/list/ListCtrlEx.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kNumber = 64115; // "Number:"
constexpr int kUpper = 64160;  // "Upper sheeting:"
constexpr int kSide = 64161;   // "Side sheeting:"
constexpr int kLower = 64162;  // "Lower sheeting:"
// Titles for list columns 1 to 3 in display order: upper, lower, side. FillList writes its cells
// in the same order.
constexpr int kSheetingColumns[] = {kUpper, kLower, kSide};
constexpr int kNoSheeting = 64163;   // "No sheeting"
constexpr int kUniform = 64164;      // "Uniform - %s"
constexpr int kNotAvailable = 64165; // "Not Available"
constexpr uint16_t kSectionFill = 40;
constexpr uint16_t kSheetingFill = 4;

using K = DialogControlKind;
const std::vector<DialogControlTemplate> kProgettoPageCopertureControls = {
    // The group's frame runs below the expert-mode box.
    {CProgettoPageCoperture::IDC_GROUP, K::GroupBox, {4, 12, 384, 208}},
    {CProgettoPageCoperture::IDC_NONE, K::RadioButton, {10, 24, 150, 10}},
    {CProgettoPageCoperture::IDC_UNIFORM, K::RadioButton, {10, 38, 130, 10}},
    {CProgettoPageCoperture::IDC_APPLY, K::PushButton, {222, 36, 50, 14}},
    {CProgettoPageCoperture::IDC_PREVIEW_CUSTOM, K::PushButton, {280, 24, 70, 14}},
    {CProgettoPageCoperture::IDC_3D_PREVIEW, K::PushButton, {280, 40, 70, 14}},
    {CProgettoPageCoperture::IDC_PLACEHOLDER, K::Label, {222, 58, 160, 156}},
};

QString FormatThickness(double mm)
{
    return QString::fromStdString(DisplayUnits().FormatValueWithUnit(mm, 2, 3));
}

} // namespace

CProgettoPageCoperture::CProgettoPageCoperture(CProgettoSheet* sheet) : CProgettoPagePreview(IDD, sheet)
{
    CreatePageControls(this, IDD, kProgettoPageCopertureControls);
    const CDialogUnits units(this);
    m_thickness = CreateControl<CPosLengthEdit>(this, IDC_THICKNESS, units.MapDialogRect({142, 37, 50, 12}));
    m_thickness->SetRange(kStoredSizeMM.low, kStoredSizeMM.high);
    auto* unit = CreateControl<QLabel>(this, IDC_UNIT, units.MapDialogRect({195, 39, 20, 10}));
    unit->setText(QString::fromStdString(DisplayUnits().GetUnitAbbrev()));
    m_list = CreateReportList(IDC_FORMERS, {10, 58, 206, 156});
    m_list->InsertColumn(0, LoadQString(kNumber), CListCtrlEx::LVCFMT_LEFT, 60);
    for (int column : {1, 2, 3})
        m_list->InsertColumn(column, LoadQString(kSheetingColumns[column - 1]), CListCtrlEx::LVCFMT_LEFT,
                             125);
    // The longest expected texts size the columns before any row exists; the second sample covers
    // the texts shown without sheeting or for an unavailable side.
    const QString uniform = LoadQString(kUniform).replace("%s", FormatThickness(88.88));
    FitColumnsToTexts(m_list, {{QStringLiteral("#888"), uniform, uniform, uniform},
                               {QString(), LoadQString(kNoSheeting), LoadQString(kNoSheeting),
                                LoadQString(kNotAvailable)}});
    m_none = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_NONE));
    m_uniform = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_UNIFORM));
    m_PreviewOptions.values[CPreviewOptions::kCurrentFormer] = 1;
    m_PreviewOptions.values[CPreviewOptions::kSheetings] = 1;
    Connect3DButton([this] { m_pProgetto->Preview3DSheetings(-1); });

    // clicked is not emitted by setChecked, so OnSetActive can set the buttons without starting a
    // recomputation.
    connect(m_none, &QRadioButton::clicked, this, &CProgettoPageCoperture::OnSheetingType);
    connect(m_uniform, &QRadioButton::clicked, this, &CProgettoPageCoperture::OnSheetingType);
    connect(qobject_cast<QPushButton*>(GetDlgItem(this, IDC_APPLY)), &QPushButton::clicked, this,
            &CProgettoPageCoperture::OnApplyThickness);
    connect(qobject_cast<QPushButton*>(GetDlgItem(this, IDC_PREVIEW_CUSTOM)), &QPushButton::clicked, this,
            [this] {
                if (RunPreviewCustomization())
                    RedrawPreview();
            });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { RedrawPreview(); });
}

bool CProgettoPageCoperture::OnInitDialog()
{
    LogCall("OnInitDialog");
    CProgettoPagePreview::OnInitDialog();
    // Loaded here and not in OnSetActive, so a thickness typed but not applied is still in the
    // field when the user returns to the page.
    m_thickness->SetValue(m_pProgetto->SpessoreCoperturaUniformeMM);
    AddAnchor(GetDlgItem(this, IDC_GROUP), AnchorTopLeft, AnchorBottomRight);
    AddAnchor(m_list, AnchorTopLeft, AnchorBottomLeft);
    return true;
}

bool CProgettoPageCoperture::OnSetActive()
{
    LogCall("OnSetActive");
    {
        CWaitCursor wait;
        // Anything but type 1 is shown as no sheeting; the stored type changes only when the user
        // clicks a button.
        m_none->setChecked(m_pProgetto->TipoCopertura != 1);
        m_uniform->setChecked(m_pProgetto->TipoCopertura == 1);
        FillList();
        UpdateEnabling();
    }
    return CProgettoPageBase::OnSetActive();
}

void CProgettoPageCoperture::UpdateEnabling()
{
    const bool uniform = m_pProgetto->TipoCopertura == 1;
    m_thickness->setEnabled(uniform);
    GetDlgItem(this, IDC_APPLY)->setEnabled(uniform);
}

// Rebuilds the rows from the project and keeps the selected row, or takes the first if none was
// selected.
void CProgettoPageCoperture::FillList()
{
    const int selected = SelectedRow(m_list);
    m_list->clear();
    const COrdinataList& formers = m_pProgetto->m_OrdinateWork;
    const QString none = LoadQString(kNoSheeting);
    const QString uniform =
        LoadQString(kUniform).replace("%s", FormatThickness(m_pProgetto->SpessoreCoperturaUniformeMM));
    for (int i = 0; i < formers.GetCount(); ++i) {
        const int row = m_list->InsertRow(i, QStringLiteral("#%1").arg(i + 1));
        const bool on = m_pProgetto->TipoCopertura == 1;
        m_list->SetCellText(row, 1, on ? uniform : none);
        m_list->SetCellText(row, 2, on ? uniform : none);
        const bool elliptical = formers.GetAt(i)->TipoOrdinata == FORMER_ELLIPTICAL;
        // With sheeting on, an elliptical former reads uniform, uniform, not available; with it
        // off, all three cells say no sheeting, whatever the former's shape.
        m_list->SetCellText(row, 3, !on ? none : elliptical ? LoadQString(kNotAvailable) : uniform);
    }
    FitColumnsToTexts(m_list);
    SelectRowClamped(m_list, selected < 0 ? 0 : selected);
    // Called explicitly as well, so that the preview also reflects a refill in which the selection
    // handler does not run.
    RedrawPreview();
}

void CProgettoPageCoperture::ApplyToFormers()
{
    // The formers' sheeting has to be recomputed first, because FillList ends by drawing it.
    m_pProgetto->m_OrdinateWork.ApplySheeting(true);
    FillList();
}

void CProgettoPageCoperture::OnSheetingType()
{
    CWaitCursor wait;
    // Only the type is stored here. The thickness used is the one last applied, not what may stand
    // unapplied in the field.
    m_pProgetto->TipoCopertura = m_uniform->isChecked() ? 1 : 0;
    ApplyToFormers();
    UpdateEnabling();
    SetModified(1);
    m_pProgetto->m_bModified = 1;
    m_pProgetto->InvalidateFormerSteps(1);
}

void CProgettoPageCoperture::OnApplyThickness()
{
    // An invalid field leaves project and formers untouched.
    if (!CheckNumberFields(this))
        return;
    CWaitCursor wait;
    m_pProgetto->SpessoreCoperturaUniformeMM = m_thickness->GetValue();
    ApplyToFormers();
    SetModified(1);
    m_pProgetto->m_bModified = 1;
    m_pProgetto->InvalidateFormerSteps(1);
}

void CProgettoPageCoperture::RedrawPreview()
{
    const int row = SelectedRow(m_list);
    const COrdinataList& formers = m_pProgetto->m_OrdinateWork;
    // With no valid row, as in a project without formers, the drawing is left as it is and merely
    // fitted.
    if (row < 0 || row >= formers.GetCount()) {
        m_preview->FitToWindow();
        return;
    }
    ClearPreviewDrawing();
    COrdinata& former = *formers.GetAt(row);
    CDDKCurves& list = *m_pDrawing->GetCurves();
    // The option must be on and the outline must really hold a region; otherwise this layer is
    // left out. The colour is set on the copy, whose index AddCopy returns.
    if (m_PreviewOptions.values[CPreviewOptions::kCurrentFormer] == 1 &&
        former.Computed().m_OutlineRegion.GetKind() == ELEM_REGION)
        list.GetAt(list.AddCopy(former.Computed().m_OutlineRegion, -1))->SetRegionFillColor(kSectionFill);
    // Drawn after the section, and only for uniform sheeting, so a ring left from an earlier
    // computation does not show once sheeting is off.
    if (m_pProgetto->TipoCopertura == 1 && m_PreviewOptions.values[CPreviewOptions::kSheetings] == 1 &&
        former.Computed().m_SheetingRing.GetKind() == ELEM_REGION)
        list.GetAt(list.AddCopy(former.Computed().m_SheetingRing, -1))->SetRegionFillColor(kSheetingFill);
    m_preview->FitToWindow();
}
