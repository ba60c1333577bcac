/*
 * Lists the blocks between neighbouring working formers and lets each be interpolated
 * automatically (0) or by custom points (1). A block has no object of its own: it is known by the
 * index of its front former, which also holds its interpolation type. Selecting a row loads that
 * type into the radios and redraws the formers layer for the preview. Edits are written to the
 * formers first, then the list is refilled from them, and MarkChanged marks the project unsaved
 * and its later steps stale.
 */
#include "fuselage/gui/wizard/ProgettoPageInterpolazione.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"
#include "drawing/element/Element.h"
#include "fuselage/gui/dialogs/SynchroPointsDlg.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/gui/wizard/PageTemplate.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/list/ColumnFit.h"
#include "ui/list/ListCtrlEx.h"

#include <QIcon>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int kColBlock = 64488;    // "Block #"
constexpr int kColRange = 64489;    // "Formers range"
constexpr int kColCustom = 64558;   // "Custom:"
constexpr int kColPosition = 64116; // "Position:"
constexpr int kColSize = 64490;     // "Max. size"
constexpr int kColLength = 64491;   // "Length"
constexpr int kAreYouSure = 61449;
constexpr int kTransparency = 50;
constexpr double kInchesPerMM = 0.03937007874015748;

using K = DialogControlKind;
const std::vector<DialogControlTemplate> kProgettoPageInterpolazioneControls = {
    {CProgettoPageInterpolazione::IDC_AUTOMATIC, K::RadioButton, {8, 150, 140, 10}},
    {CProgettoPageInterpolazione::IDC_CUSTOM, K::RadioButton, {8, 163, 140, 10}},
    {CProgettoPageInterpolazione::IDC_SYNCHRO_POINTS, K::PushButton, {150, 161, 110, 14}},
    {CProgettoPageInterpolazione::IDC_RESET_ALL, K::PushButton, {8, 180, 180, 14}},
    {CProgettoPageInterpolazione::IDC_PREVIEW_3D, K::PushButton, {8, 198, 90, 14}},
    {CProgettoPageInterpolazione::IDC_GROUP, K::GroupBox, {266, 14, 114, 204}},
    {CProgettoPageInterpolazione::IDC_PLACEHOLDER, K::Label, {270, 24, 106, 190}},
};

// The texts of a block's row: its number, its formers, whether it is
// interpolated by custom points, its stations, its size and its length.
QStringList BlockRowTexts(int row, int front, bool custom, double a, double b, double width, double height)
{
    // Lengths arrive in millimetres. Row 0 with front 0, from 100 to 350 mm, reads "01", "01/02",
    // "100 - 350 mm" and a length of "250.00 mm"; in inches the last two become "3.94 - 13.78 in"
    // and "9.84 in".
    const bool inches = DisplayUnits().IsInches();
    const double k = inches ? kInchesPerMM : 1.0;
    return {QString::fromStdString(FormatC("%2.2i", row + 1)),
            QString::fromStdString(FormatC("%2.2i/%2.2i", front + 1, front + 2)),
            custom ? QStringLiteral("x") : QString(),
            QString::fromStdString(FormatC(inches ? "%.2lf - %.2lf in" : "%.0lf - %.0lf mm", a * k, b * k)),
            QString::fromStdString(
                FormatC(inches ? "%.2lf x %.2lf in" : "%.0lf x %.0lf mm", width * k, height * k)),
            QString::fromStdString(FormatC(inches ? "%.2lf in" : "%.2lf mm", (b - a) * k))};
}

// The box of a former's computed section.
bool SectionBox(COrdinata& former, CDoubleRect& box)
{
    // On false the box is left untouched, so callers must test the result before using it.
    if (former.Computed().m_Outline.GetKind() == ELEM_EMPTY)
        return false;
    former.Computed().m_Outline.GetBoundingRect(box);
    return true;
}

} // namespace

CProgettoPageInterpolazione::CProgettoPageInterpolazione(CProgettoSheet* sheet)
    : CProgettoPageBase(IDD, sheet)
{
    CreatePageControls(this, IDD, kProgettoPageInterpolazioneControls);
    const CDialogUnits units(this);
    m_list = new CListCtrlEx(this, IDC_BLOCKS);
    SetCtrlId(m_list, IDC_BLOCKS);
    m_list->setGeometry(units.MapDialogRect({8, 18, 254, 128}));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    const int widths[6] = {60, 90, 50, 80, 80, 80};
    const int titles[6] = {kColBlock, kColRange, kColCustom, kColPosition, kColSize, kColLength};
    for (int c = 0; c < 6; ++c)
        m_list->InsertColumn(c, LoadQString(titles[c]), CListCtrlEx::LVCFMT_LEFT, widths[c]);
    const QIcon usable(QStringLiteral(":/icons/515.svg"));
    // The order matters: FillBlockList picks image 1 for a block that passes CheckBlock and image
    // 0 for one that does not.
    m_list->SetImageList({QIcon(QStringLiteral(":/icons/516.svg")), usable});
    // A sample row of wide digits sizes the columns before there is a project to list: row 87
    // gives "88" and "88/89".
    FitColumnsToTexts(m_list, {BlockRowTexts(87, 87, true, 8888.0, 8888.0, 888.0, 888.0)}, usable);
    // The hidden label only marks the place of the preview, which copies its geometry.
    GetDlgItem(this, IDC_PLACEHOLDER)->setVisible(false);
    m_preview = new CChildCadViewer(this);
    SetCtrlId(m_preview, IDC_PREVIEW);
    m_strUnit = QString::fromStdString(DisplayUnits().GetUnitAbbrev());
    for (int i = 0; i < 2; ++i) {
        m_radios[i] = qobject_cast<QRadioButton*>(GetDlgItem(this, i ? IDC_CUSTOM : IDC_AUTOMATIC));
        // Without Qt's exclusivity both radios can be off, but a click on the checked one also
        // turns it off. OnInterpolationType calls UpdateRadios, which sets it again.
        m_radios[i]->setAutoExclusive(false);
        connect(m_radios[i], &QRadioButton::clicked, this, [this, i] { OnInterpolationType(i); });
    }
    // With no row selected the project is handed -1.
    connect(qobject_cast<QPushButton*>(GetDlgItem(this, IDC_PREVIEW_3D)), &QPushButton::clicked, this,
            [this] { m_pProgetto->Preview3DBlocks(GetSelectedBlock()); });
    connect(qobject_cast<QPushButton*>(GetDlgItem(this, IDC_SYNCHRO_POINTS)), &QPushButton::clicked, this,
            &CProgettoPageInterpolazione::OnSynchroPoints);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // OnSynchroPoints works on the selected row, so the clicked item must be made current
        // first.
        m_list->setCurrentItem(item);
        OnSynchroPoints();
    });
    connect(qobject_cast<QPushButton*>(GetDlgItem(this, IDC_RESET_ALL)), &QPushButton::clicked, this,
            &CProgettoPageInterpolazione::OnResetAll);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            &CProgettoPageInterpolazione::OnSelectionChanged);
}

bool CProgettoPageInterpolazione::OnInitDialog()
{
    LogCall("OnInitDialog");
    CProgettoPageBase::OnInitDialog();
    m_preview->SetDrawing(m_pProgetto->m_pDrawing.get());
    m_preview->SetImageTransparency(kTransparency);
    AddAnchor(GetDlgItem(this, IDC_GROUP), AnchorTopLeft, AnchorBottomRight);
    AddAnchor(GetDlgItem(this, IDC_PLACEHOLDER), AnchorTopLeft, AnchorBottomRight);
    AddAnchor(m_list, AnchorTopLeft, AnchorBottomLeft);
    for (int id : {IDC_AUTOMATIC, IDC_CUSTOM, IDC_SYNCHRO_POINTS, IDC_RESET_ALL, IDC_PREVIEW_3D})
        AddAnchor(GetDlgItem(this, id), AnchorBottomLeft, AnchorBottomLeft);
    return true;
}

void CProgettoPageInterpolazione::resizeEvent(QResizeEvent* event)
{
    CProgettoPageBase::resizeEvent(event);
    // Resize events can come before the page has its project; the preview is left alone until
    // then.
    if (!m_pProgetto)
        return;
    m_preview->setGeometry(GetDlgItem(this, IDC_PLACEHOLDER)->geometry());
    m_preview->FitToWindow();
}

bool CProgettoPageInterpolazione::OnSetActive()
{
    LogCall("OnSetActive");
    {
        CWaitCursor wait;
        // The drawing is taken from the project again at each activation, not just when the page
        // is created.
        m_preview->SetDrawing(m_pProgetto->m_pDrawing.get());
        m_preview->setGeometry(GetDlgItem(this, IDC_PLACEHOLDER)->geometry());
        m_preview->FitToWindow();
        FillBlockList();
        // Refilling already updates the radios through the selection signal; this call also covers
        // an empty list, where no row is selected.
        UpdateRadios();
    }
    return CProgettoPageBase::OnSetActive();
}

bool CProgettoPageInterpolazione::OnKillActive()
{
    LogCall("OnKillActive");
    m_preview->FreeBackBuffers();
    return CProgettoPageBase::OnKillActive();
}

void CProgettoPageInterpolazione::SelectRow(int row)
{
    if (QTreeWidgetItem* item = m_list->topLevelItem(row)) {
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
}

int CProgettoPageInterpolazione::GetSelectedBlock() const
{
    // Row and block index can differ, because short blocks get no row. If block 1 is skipped, rows
    // 0, 1 and 2 carry blocks 0, 2 and 3, so the index is read from the row's data.
    const int row = m_list->FindNextRow(CListCtrlEx::StateSelected);
    return row < 0 ? -1 : int(m_list->GetItemUserData(row));
}

void CProgettoPageInterpolazione::FillBlockList()
{
    // Read before the list is cleared, so that the selection can be put back by row number.
    int row = m_list->FindNextRow(CListCtrlEx::StateSelected);
    {
        // Signals are held back only while the rows are rebuilt. SelectRow runs after this scope,
        // so its selection does reach OnSelectionChanged and refreshes radios and preview.
        const QSignalBlocker block(m_list);
        m_list->clear();
        const COrdinataList& formers = m_pProgetto->m_OrdinateWork;
        const double length = m_pProgetto->LunghezzaMM;
        // Each block needs a former behind it: five formers give at most four blocks, and none or
        // one gives an empty list.
        for (int i = 0; i + 1 < formers.GetCount(); ++i) {
            COrdinata& front = *formers.GetAt(i);
            COrdinata& rear = *formers.GetAt(i + 1);
            // PosPerc is used as a fraction of the length, not as a percentage: 0.25 of 2000 mm is
            // 500 mm.
            const double a = front.PosPerc * length, b = rear.PosPerc * length;
            // Formers too close together, or out of order with a negative distance, make no row.
            if (b - a < kMinBlockLengthMM)
                continue;
            CDoubleRect box, other;
            const bool hasFront = SectionBox(front, box);
            // The size shown is that of the box around both sections. If only one former has a
            // computed section, its box is used alone.
            if (SectionBox(rear, other)) {
                if (hasFront) {
                    box.left = std::min(box.left, other.left);
                    box.right = std::max(box.right, other.right);
                    box.bottom = std::min(box.bottom, other.bottom);
                    box.top = std::max(box.top, other.top);
                } else {
                    box = other;
                }
            }
            const int r = m_list->GetRowCount();
            const QStringList texts = BlockRowTexts(r, i, front.TipoInterpolazione != 0, a, b,
                                                    box.right - box.left, box.top - box.bottom);
            m_list->InsertRow(r, texts[0], formers.CheckBlock(i) ? 1 : 0);
            for (int c = 1; c < texts.size(); ++c)
                m_list->SetCellText(r, c, texts[c]);
            // The index of the front former, which GetSelectedBlock returns; the row number would
            // be wrong after a skipped block.
            m_list->SetItemUserData(r, quint32(i));
        }
        FitColumnsToTexts(m_list);
    }
    // std::clamp needs its upper bound not below the lower one, so an empty list must stop here.
    if (m_list->GetRowCount() == 0)
        return;
    // With nothing selected before, -1 becomes row 0; a remembered row 5 in a list now four rows
    // long becomes row 3.
    SelectRow(std::clamp(row, 0, m_list->GetRowCount() - 1));
}

void CProgettoPageInterpolazione::OnSelectionChanged()
{
    const int block = GetSelectedBlock();
    // A cleared selection also signals; the radios and the preview then keep their last state.
    if (block < 0)
        return;
    m_nInterpolation = m_pProgetto->m_OrdinateWork.GetAt(block)->TipoInterpolazione;
    // The layer is redrawn for this block before the viewer repaints, or the preview would still
    // show the previous one.
    m_pProgetto->m_OrdinateWork.DrawFormersLayer(block, true);
    m_preview->RedrawNow();
    UpdateRadios();
}

void CProgettoPageInterpolazione::UpdateRadios()
{
    for (int i = 0; i < 2; ++i)
        m_radios[i]->setChecked(m_nInterpolation == i);
    // The button is for custom blocks only, but a double click on a row opens the dialog for an
    // automatic block too.
    GetDlgItem(this, IDC_SYNCHRO_POINTS)->setEnabled(m_nInterpolation == 1);
}

void CProgettoPageInterpolazione::OnSynchroPoints()
{
    const int block = GetSelectedBlock();
    COrdinataList& formers = m_pProgetto->m_OrdinateWork;
    if (block < 0 || block + 1 >= formers.GetCount())
        return;
    COrdinata& front = *formers.GetAt(block);
    COrdinata& rear = *formers.GetAt(block + 1);
    CSynchroPointsDlg dialog(this);
    // The dialog edits copies of the two half outlines and their points, so Cancel leaves the
    // formers as they were.
    dialog.m_front.Copy(front.Computed().m_HalfOutline);
    dialog.m_front.EditDrawingParameters().CopyFrom(front.SynchroPoints1);
    dialog.m_rear.Copy(rear.Computed().m_HalfOutline);
    // A former between two blocks holds two sets of points: SynchroPoints0 for the block ahead of
    // it and SynchroPoints1 for the block behind it. Block 2 therefore uses set 1 of former 2 and
    // set 0 of former 3.
    dialog.m_rear.EditDrawingParameters().CopyFrom(rear.SynchroPoints0);
    dialog.m_pProgetto = m_pProgetto;
    dialog.m_nBlock = block;
    if (dialog.DoModal() != IDOK)
        return;
    // Accepting points makes the block custom, even if it was automatic when the dialog opened.
    front.TipoInterpolazione = 1;
    front.SynchroPoints1.CopyFrom(dialog.m_front.DrawingParameters());
    rear.SynchroPoints0.CopyFrom(dialog.m_rear.DrawingParameters());
    m_nInterpolation = 1;
    // Must follow the writes above: refilling reselects the row, and OnSelectionChanged reads the
    // type back from the front former.
    FillBlockList();
    UpdateRadios();
    MarkChanged();
}

void CProgettoPageInterpolazione::MarkChanged()
{
    SetModified(1);
    m_pProgetto->m_bModified = 1;
    // Results of the former steps from the page's first stale step on no longer match the edited
    // blocks.
    m_pProgetto->InvalidateFormerSteps(m_nFirstStaleStep);
}

void CProgettoPageInterpolazione::OnInterpolationType(int type)
{
    // The radios are settled before the selection is checked, so a click leaves them consistent
    // even when there is no block to change.
    m_nInterpolation = type;
    UpdateRadios();
    const int block = GetSelectedBlock();
    if (block < 0)
        return;
    // Only the type changes here; points entered earlier stay with the formers.
    m_pProgetto->m_OrdinateWork.GetAt(block)->TipoInterpolazione = type;
    FillBlockList();
    MarkChanged();
}

void CProgettoPageInterpolazione::OnResetAll()
{
    if (AfxMessageBox(kAreYouSure, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // This includes the last former, which starts no block, and leaves the stored synchro points
    // in place.
    for (const auto& former : m_pProgetto->m_OrdinateWork)
        former->TipoInterpolazione = 0;
    // The refill reselects the row, which also brings m_nInterpolation and the radios back to
    // automatic.
    FillBlockList();
    // A reset is a change like any other: kept on save, and the 3D data follows it.
    MarkChanged();
}
