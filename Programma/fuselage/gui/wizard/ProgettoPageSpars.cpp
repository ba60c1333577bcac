/*
 * Edits the project's spars and keeps the working formers in step with them. Add, Modify and Clone
 * prepare a spar dialog and hand it to RunEdit, while the deletions change the spar list directly;
 * accepted changes of either sort end in AfterChange, which applies the spars to the formers,
 * refills both lists and invalidates the later results. The former list picks the section the
 * preview draws, and the spar list picks the spar highlighted in it. The lists show values
 * computed on the formers, so applying the spars has to come before filling them.
 */
#include "fuselage/gui/wizard/ProgettoPageSpars.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/gui/dialogs/FormerTexts.h"
#include "fuselage/gui/dialogs/SparSettingsDlg.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/gui/wizard/PageTemplate.h"
#include "fuselage/parts/PartList.h"
#include "fuselage/project/Progetto.h"
#include "fuselage/views/FormerPreview.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/list/ColumnFit.h"
#include "ui/list/ListCtrlEx.h"

#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// Indexed by spar kind. The order must match the switch in KindPicture and the rows of m_kinds,
// whose current row is passed to the dialog as the kind.
constexpr int kKindTexts[] = {64201, 64202, 64203, 64400, 64401, 64402};
// Indexed by TipoPosizionamento, 0 to 8; types 5 and 6 share one text.
constexpr int kPlacementTexts[] = {64182, 64183, 64184, 64185, 64186, 64187, 64187, 64403, 64404};
constexpr int kPhantom = 64445;   // " - Phantom"
constexpr int kRange = 64189;     // "from #%i to #%i"
constexpr int kCloned = 64191;    // "%s - cloned"
constexpr int kRemoveOne = 64190; // "Are you sure you want remove this item?"
constexpr int kRemoveAll = 64211; // "Are you sure you want remove ALL the items?"

using K = DialogControlKind;
const std::vector<DialogControlTemplate> kProgettoPageSparsControls = {
    // The group's frame runs below the expert-mode box.
    {CProgettoPageSpars::IDC_KINDS_GROUP, K::GroupBox, {4, 12, 384, 94}},
    {CProgettoPageSpars::IDC_ADD, K::PushButton, {10, 24, 316, 14}},
    {CProgettoPageSpars::IDC_MODIFY, K::PushButton, {10, 110, 70, 14}},
    {CProgettoPageSpars::IDC_CLONE, K::PushButton, {84, 110, 70, 14}},
    {CProgettoPageSpars::IDC_DELETE, K::PushButton, {158, 110, 70, 14}},
    {CProgettoPageSpars::IDC_DELETE_ALL, K::PushButton, {232, 110, 60, 14}},
    {CProgettoPageSpars::IDC_PREVIEW_CUSTOM, K::PushButton, {296, 110, 44, 14}},
    {CProgettoPageSpars::IDC_3D_PREVIEW, K::PushButton, {344, 110, 44, 14}},
    {CProgettoPageSpars::IDC_FORMERS_LABEL, K::Label, {4, 128, 120, 10}},
    {CProgettoPageSpars::IDC_PREVIEW_GROUP, K::GroupBox, {130, 128, 258, 92}},
    {CProgettoPageSpars::IDC_PLACEHOLDER, K::Label, {134, 138, 250, 78}},
};

// The picture of a spar kind: a former's section with the spars it adds.
QIcon KindPicture(int kind)
{
    // The same size as the icon size set in OnInitDialog, so the picture is shown unscaled.
    constexpr int kSize = 90;
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF section(15, 10, 60, 70);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(QColor(255, 200, 0));
    painter.drawRoundedRect(section, 18, 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    const auto spar = [&painter](double x, double y) { painter.drawRect(QRectF(x - 5, y - 5, 10, 10)); };
    // Spars are 10 x 10 squares drawn around their centre, so an inset of 5 makes them touch the
    // section's edge from inside: the section's top is 10, the centre lies at 15 and the square
    // covers 10 to 20.
    const double top = section.top() + 5, bottom = section.bottom() - 5;
    const double left = section.left() + 5, right = section.right() - 5, middle = section.center().y();
    switch (kind) {
    case 0:
    case 1:
        // The pair sits at a quarter and three quarters of the width: 15 + 0.25 * 60 = 30 and 15 +
        // 0.75 * 60 = 60.
        spar(section.left() + 0.25 * section.width(), kind == 0 ? top : bottom);
        spar(section.left() + 0.75 * section.width(), kind == 0 ? top : bottom);
        break;
    case 2:
        spar(left, middle);
        spar(right, middle);
        break;
    case 3:
        // The same side pair as kind 2, lowered by 12 from the middle: y 57 instead of 45.
        spar(left, middle + 12);
        spar(right, middle + 12);
        break;
    default:
        // Kinds 4 and 5 have a single spar on the centre line, at the top for 4 and at the bottom
        // for 5.
        spar(section.center().x(), kind == 4 ? top : bottom);
        break;
    }
    return QIcon(picture);
}

QString Text(int id)
{
    return QString::fromStdString(LoadString(id));
}

} // namespace

CProgettoPageSpars::CProgettoPageSpars(CProgettoSheet* sheet) : CProgettoPagePreview(IDD, sheet)
{
    CreatePageControls(this, IDD, kProgettoPageSparsControls);
    m_spars = CreateReportList(IDC_SPARS, {10, 40, 200, 64});
    m_kinds =
        CreateControl<QListWidget>(this, IDC_KINDS, CDialogUnits(this).MapDialogRect({214, 40, 168, 64}));
    m_formers = CreateReportList(IDC_FORMERS, {4, 138, 122, 82});
    // Needs both report lists to exist already, as it adds columns to each.
    CreateListColumns();
    // The same {0, 50} corner as the preview group gets in OnInitDialog, so that the preview moves
    // together with its frame.
    m_PlaceholderAnchor = {0, 50};
    m_PreviewOptions.values[CPreviewOptions::kCurrentFormer] = 1;
    m_PreviewOptions.values[CPreviewOptions::kSheetings] = 1;
    m_PreviewOptions.values[CPreviewOptions::kSpars] = 1;
    // The selected spar shows red among the blue ones while the preview runs.
    Connect3DButton([this] {
        CSparList& spars = m_pProgetto->m_Spars;
        const int selected = SelectedRow(m_spars);
        // The flags are set on the project's own spars, so they are all cleared again once the
        // preview call returns. With no row selected, selected is -1 and no spar matches.
        for (int i = 0; i < spars.GetCount(); ++i)
            spars.GetAt(i)->m_bHighlight = i == selected ? 1 : 0;
        m_pProgetto->Preview3DSpars(SparsOption(), -1);
        for (int i = 0; i < spars.GetCount(); ++i)
            spars.GetAt(i)->m_bHighlight = 0;
    });

    const auto button = [this](int id) { return qobject_cast<QPushButton*>(GetDlgItem(this, id)); };
    connect(button(IDC_ADD), &QPushButton::clicked, this, &CProgettoPageSpars::OnAdd);
    connect(button(IDC_MODIFY), &QPushButton::clicked, this, &CProgettoPageSpars::OnModify);
    connect(button(IDC_CLONE), &QPushButton::clicked, this, &CProgettoPageSpars::OnClone);
    connect(button(IDC_DELETE), &QPushButton::clicked, this, &CProgettoPageSpars::OnDelete);
    connect(button(IDC_DELETE_ALL), &QPushButton::clicked, this, &CProgettoPageSpars::OnDeleteAll);
    connect(button(IDC_PREVIEW_CUSTOM), &QPushButton::clicked, this, [this] {
        if (RunPreviewCustomization())
            RedrawPreview();
    });
    connect(m_kinds, &QListWidget::itemDoubleClicked, this, [this] { OnAdd(); });
    connect(m_spars, &QTreeWidget::itemDoubleClicked, this, [this] { OnModify(); });
    // Both selections feed the same picture, the former choosing the section and the spar the
    // highlight, so one handler serves both lists.
    for (CListCtrlEx* list : {m_formers, m_spars})
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this] {
            RedrawPreview();
            UpdateButtons();
        });
}

void CProgettoPageSpars::CreateListColumns()
{
    m_formers->InsertColumn(0, Text(64115), CListCtrlEx::LVCFMT_LEFT, 60);
    m_formers->InsertColumn(1, Text(64116), CListCtrlEx::LVCFMT_LEFT, 80);
    m_formers->InsertColumn(2, Text(64178), CListCtrlEx::LVCFMT_LEFT, 100);
    // Sample texts made of wide digits give the columns a usable width before there are any rows.
    FitColumnsToTexts(m_formers, {{QStringLiteral("#888"), FormerLengthText(8888.0), QStringLiteral("88")}});
    const QIcon mark = ListMarkIcon(Qt::blue, false);
    // FillSparList picks from these marks by position: 0 is the blue square, 1 the dark cyan
    // square, 2 the blue circle.
    m_spars->SetImageList({mark, ListMarkIcon(Qt::darkCyan, false), ListMarkIcon(Qt::blue, true)});
    m_spars->InsertColumn(0, Text(64180), CListCtrlEx::LVCFMT_LEFT, 120);
    m_spars->InsertColumn(1, Text(64179), CListCtrlEx::LVCFMT_LEFT, 120);
    m_spars->InsertColumn(2, Text(64117), CListCtrlEx::LVCFMT_LEFT, 80);
    m_spars->InsertColumn(3, Text(64181), CListCtrlEx::LVCFMT_LEFT, 100);
    QList<QStringList> samples;
    // One sample for each placement, with the phantom suffix added, so the longest combination of
    // the loaded texts sets the width. The name has no sample because it is free text;
    // FillSparList fits the columns again with the real rows.
    for (int placement : kPlacementTexts)
        samples.push_back({QString(), Text(placement) + Text(kPhantom), FormerSizeText(888.0, 888.0),
                           QString::fromStdString(FormatC(LoadString(kRange).c_str(), 88, 88))});
    FitColumnsToTexts(m_spars, samples, mark);
}

bool CProgettoPageSpars::OnInitDialog()
{
    LogCall("OnInitDialog");
    CProgettoPagePreview::OnInitDialog();
    m_kinds->setViewMode(QListView::IconMode);
    m_kinds->setIconSize(QSize(90, 90));
    m_kinds->setResizeMode(QListView::Adjust);
    m_kinds->setMovement(QListView::Static);
    m_kinds->setWordWrap(true);
    // A cell is larger than the 90 x 90 picture, leaving 130 - 90 = 40 pixels of height for the
    // wrapped caption and the spacing.
    m_kinds->setGridSize(QSize(150, 130));
    // Items are added in kind order, so a row number is the kind itself.
    for (int kind = 0; kind < int(std::size(kKindTexts)); ++kind)
        m_kinds->addItem(new QListWidgetItem(KindPicture(kind), Text(kKindTexts[kind])));
    m_kinds->setCurrentRow(0);
    for (int id : {int(IDC_KINDS_GROUP)})
        AddAnchor(GetDlgItem(this, id), AnchorTopLeft, {100, 50});
    AddAnchor(m_kinds, AnchorTopLeft, {100, 50});
    AddAnchor(m_spars, AnchorTopLeft, {0, 50});
    // Both corners share one anchor, so these buttons follow the middle of the page without
    // changing size.
    for (int id : {int(IDC_MODIFY), int(IDC_CLONE), int(IDC_DELETE), int(IDC_DELETE_ALL),
                   int(IDC_PREVIEW_CUSTOM), int(IDC_3D_PREVIEW)})
        AddAnchor(GetDlgItem(this, id), {0, 50}, {0, 50});
    AddAnchor(GetDlgItem(this, IDC_ADD), AnchorTopLeft, AnchorTopRight);
    // The caption keeps its height above the list it names.
    AddAnchor(GetDlgItem(this, IDC_FORMERS_LABEL), {0, 50}, {0, 50});
    AddAnchor(m_formers, {0, 50}, AnchorBottomLeft);
    AddAnchor(GetDlgItem(this, IDC_PREVIEW_GROUP), {0, 50}, AnchorBottomRight);
    return true;
}

bool CProgettoPageSpars::OnSetActive()
{
    LogCall("OnSetActive");
    {
        CWaitCursor wait;
        // The formers are filled first so that one is selected by the time the preview is drawn.
        FillFormerList();
        FillSparList();
        RedrawPreview();
    }
    return CProgettoPageBase::OnSetActive();
}

void CProgettoPageSpars::FillFormerList()
{
    // Remembered before clear() drops the selection; the same row is selected again below, or the
    // first one when there was none.
    const int selected = SelectedRow(m_formers);
    m_formers->clear();
    const COrdinataList& formers = m_pProgetto->m_OrdinateWork;
    for (int i = 0; i < formers.GetCount(); ++i) {
        const COrdinata& former = *formers.GetAt(i);
        const int row = m_formers->InsertRow(i, QStringLiteral("#%1").arg(i + 1));
        m_formers->SetCellText(row, 1, FormerLengthText(former.m_XMM));
        // Counts the sections on the computed former, so the figure is current only after the
        // spars have been applied.
        m_formers->SetCellText(row, 2, QString::number(former.Computed().m_SparSections.GetCount()));
    }
    FitColumnsToTexts(m_formers);
    SelectRowClamped(m_formers, selected < 0 ? 0 : selected);
}

void CProgettoPageSpars::FillSparList()
{
    const int selected = SelectedRow(m_spars);
    m_spars->clear();
    CSparList& spars = m_pProgetto->m_Spars;
    for (int i = 0; i < spars.GetCount(); ++i) {
        CSpar& spar = *spars.GetAt(i);
        // Called for its effect on the spar, whose IndOrdinataFrom and IndOrdinataTo are shown
        // below; the working formers may have changed since the last fill.
        spar.GetFormerIndexRange(m_pProgetto->m_OrdinateWork);
        // Forma 0 takes the blue square, 5 the blue circle and every other value the dark cyan
        // square.
        const int icon = spar.Forma == 0 ? 0 : spar.Forma == 5 ? 2 : 1;
        const int row = m_spars->InsertRow(i, QString::fromStdString(spar.Nome), icon);
        const int type = spar.TipoPosizionamento;
        // A type outside the table leaves the text empty instead of reading past its end.
        QString placement =
            type >= 0 && type < int(std::size(kPlacementTexts)) ? Text(kPlacementTexts[type]) : QString();
        if (spar.Phantom)
            placement += Text(kPhantom);
        m_spars->SetCellText(row, 1, placement);
        m_spars->SetCellText(row, 2, FormerSizeText(spar.WidthMM, spar.HeightMM));
        // The indices count from 0 and the texts from 1, as in the former list: 0 and 11 are shown
        // as 1 and 12.
        m_spars->SetCellText(
            row, 3,
            QString::fromStdString(
                FormatC(LoadString(kRange).c_str(), spar.IndOrdinataFrom + 1, spar.IndOrdinataTo + 1)));
    }
    FitColumnsToTexts(m_spars);
    SelectRowClamped(m_spars, selected < 0 ? 0 : selected);
    // An empty list has no row to select, so the buttons are updated here instead of relying on
    // the selection signal.
    UpdateButtons();
}

void CProgettoPageSpars::UpdateButtons()
{
    const bool selected = SelectedRow(m_spars) >= 0;
    GetDlgItem(this, IDC_DELETE)->setEnabled(selected);
    GetDlgItem(this, IDC_CLONE)->setEnabled(selected);
}

void CProgettoPageSpars::RedrawPreview()
{
    const int row = SelectedRow(m_formers);
    const COrdinataList& formers = m_pProgetto->m_OrdinateWork;
    if (row < 0 || row >= formers.GetCount()) {
        m_preview->FitToWindow();
        return;
    }
    ClearPreviewDrawing();
    const int* values = m_PreviewOptions.values;
    CFormerPreviewRules rules;
    // Only the value 1 switches a part of the picture on.
    rules.former = values[CPreviewOptions::kCurrentFormer] == 1;
    rules.sheeting = values[CPreviewOptions::kSheetings] == 1;
    rules.spars = values[CPreviewOptions::kSpars] == 1;
    rules.referenceLines = values[CPreviewOptions::kReferenceLines] == 1;
    const int spar = SelectedRow(m_spars);
    // The highlight goes by the spar's Id rather than its row. Without a valid row the rules keep
    // their default highlight.
    if (spar >= 0 && spar < m_pProgetto->m_Spars.GetCount()) {
        rules.highlightId = m_pProgetto->m_Spars.GetAt(spar)->GetId();
        rules.highlightPhantom = m_pProgetto->m_Spars.GetAt(spar)->Phantom != 0;
    }
    CDDKCurves& list = *m_pDrawing->GetCurves();
    BuildFormerPreview(list, *formers.GetAt(row), m_pProgetto->TipoCopertura, rules);
    // The extents must cover the new curves before the view is fitted to them.
    list.RecalcExtents(false);
    m_preview->FitToWindow();
}

int CProgettoPageSpars::RunSparDialog(CSparSettingsDlg& dialog)
{
    return dialog.DoModal();
}

void CProgettoPageSpars::RunEdit(CSparSettingsDlg& dialog)
{
    // Step 2 stays in state 0 while the dialog changes the formers; RunEdit sets it back to 1 only
    // on Cancel, once the formers are restored.
    m_pProgetto->SetStepCacheState(2, 0);
    if (RunSparDialog(dialog) == IDOK) {
        CWaitCursor wait;
        // Nothing here copies dialog.m_Spar into the project, so the dialog must have stored its
        // spar by the time it returns IDOK.
        AfterChange();
    } else {
        // The dialog re-applied the edited spar on every update: the formers
        // and their cached 3D data go back to the list as it is again, after
        // a cancelled Add too.
        m_pProgetto->m_Spars.ApplyAll(m_pProgetto->m_OrdinateWork, true);
        m_pProgetto->SetStepCacheState(2, 1);
        FillFormerList();
        FillSparList();
        RedrawPreview();
    }
    // Runs after OK and Cancel alike, so no highlight outlasts the dialog.
    m_pProgetto->m_Spars.ClearHighlights();
}

void CProgettoPageSpars::AfterChange()
{
    // Comes first because the section counts, the former ranges and the preview below are all read
    // from the formers.
    m_pProgetto->m_Spars.ApplyAll(m_pProgetto->m_OrdinateWork, true);
    FillFormerList();
    FillSparList();
    RedrawPreview();
    m_pProgetto->m_bModified = 1;
    SetModified(1);
    m_pProgetto->InvalidateFormerSteps(2);
}

void CProgettoPageSpars::OnAdd()
{
    CSparSettingsDlg dialog(*m_pProgetto, m_PreviewOptions, this);
    dialog.m_bAdding = 1;
    dialog.m_bPresetFromKind = 1;
    // currentRow() is -1 when no kind is current, which then falls back to kind 0.
    dialog.m_nKind = std::max(0, m_kinds->currentRow());
    RunEdit(dialog);
}

void CProgettoPageSpars::OnModify()
{
    EditSelected(false);
}

void CProgettoPageSpars::OnClone()
{
    EditSelected(true);
}

void CProgettoPageSpars::EditSelected(bool clone)
{
    const int row = SelectedRow(m_spars);
    CSparList& spars = m_pProgetto->m_Spars;
    if (row < 0 || row >= spars.GetCount())
        return;
    spars.ClearHighlights();
    CSparSettingsDlg dialog(*m_pProgetto, m_PreviewOptions, this);
    // The dialog gets its own copy of the spar to work on; Modify also passes the row, so that the
    // dialog knows which spar it is editing.
    dialog.m_Spar.CopyFrom(*spars.GetAt(row));
    if (clone) {
        // A new spar: the list gives it its Id.
        dialog.m_Spar.SetId(-1);
        // Built from the original's name: a spar named "Top" gives "Top - cloned".
        dialog.m_Spar.Nome = FormatC(LoadString(kCloned).c_str(), spars.GetAt(row)->Nome.c_str());
        dialog.m_bAdding = 1;
    } else {
        dialog.m_bAdding = 0;
        dialog.m_nEditedIndex = row;
    }
    RunEdit(dialog);
}

void CProgettoPageSpars::OnDelete()
{
    const int row = SelectedRow(m_spars);
    if (row < 0 || row >= m_pProgetto->m_Spars.GetCount())
        return;
    if (AfxMessageBox(kRemoveOne, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    CWaitCursor wait;
    PartListDeleteAt(m_pProgetto->m_Spars, row);
    // The deletion only shortens the list; AfterChange applies the remaining spars to the formers
    // and marks the project modified.
    AfterChange();
}

void CProgettoPageSpars::OnDeleteAll()
{
    if (AfxMessageBox(kRemoveAll, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    CWaitCursor wait;
    // With the list empty, AfterChange still applies it, so the formers are brought in line with
    // having no spars.
    m_pProgetto->m_Spars.clear();
    AfterChange();
}
