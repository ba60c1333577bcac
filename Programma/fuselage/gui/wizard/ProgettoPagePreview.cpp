/*
 * Gives wizard pages a preview of a drawing they own, separate from the project's, along with
 * helpers for report lists, a 3D button and coloured list marks. The constructor makes the drawing
 * and its viewer; OnInitDialog joins them and places the viewer over a hidden placeholder, which
 * the anchors then stretch on resize.
 */
#include "fuselage/gui/wizard/ProgettoPagePreview.h"

#include "drawing/files/CadDrawing.h"
#include "fuselage/gui/dialogs/PreviewCustomizationDlg.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/list/ListCtrlEx.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

namespace {

// The tip of the 3D button while the 3D views are missing.

} // namespace

CProgettoPagePreview::CProgettoPagePreview(unsigned idd, CProgettoSheet* sheet)
    : CProgettoPageBase(idd, sheet), m_pDrawing(std::make_unique<CCadDrawing>())
{
    m_pDrawing->Attach(std::string(), nullptr);
    m_preview = new CChildCadViewer(this);
    SetCtrlId(m_preview, IDC_PREVIEW);
}

// Kept here because deleting the drawing needs the full CCadDrawing type.
CProgettoPagePreview::~CProgettoPagePreview() = default;

bool CProgettoPagePreview::OnInitDialog()
{
    CProgettoPageBase::OnInitDialog();
    // A dialog without a placeholder is accepted; the viewer then keeps whatever geometry it was
    // given.
    if (QWidget* placeholder = GetDlgItem(this, IDC_PLACEHOLDER)) {
        placeholder->setVisible(false);
        // The anchor is read here once, so a page that wants another one must set
        // m_PlaceholderAnchor before this call.
        AddAnchor(placeholder, m_PlaceholderAnchor, AnchorBottomRight);
    }
    m_preview->SetDrawing(m_pDrawing.get());
    PlacePreview(true);
    return true;
}

void CProgettoPagePreview::PlacePreview(bool fit)
{
    if (QWidget* placeholder = GetDlgItem(this, IDC_PLACEHOLDER))
        m_preview->setGeometry(placeholder->geometry());
    if (fit)
        m_preview->FitToWindow();
}

void CProgettoPagePreview::resizeEvent(QResizeEvent* event)
{
    CProgettoPageBase::resizeEvent(event);
    // With m_bRefitOnResize off, the viewer changes size but no new fit is asked for.
    if (m_pProgetto)
        PlacePreview(m_bRefitOnResize);
}

bool CProgettoPagePreview::OnKillActive()
{
    LogCall("OnKillActive");
    m_preview->FreeBackBuffers();
    return CProgettoPageBase::OnKillActive();
}

void CProgettoPagePreview::ClearPreviewDrawing()
{
    CDDKCurves* list = m_pDrawing->GetCurves();
    list->RemoveAll();
    // The extents are recomputed at once, so that a later fit doesn't use those of the removed
    // elements.
    list->RecalcExtents(false);
}

bool CProgettoPagePreview::RunPreviewCustomization()
{
    CPreviewCustomizationDlg dialog(m_PreviewOptions, this);
    return dialog.DoModal() == IDOK;
}

void CProgettoPagePreview::Connect3DButton(std::function<void()> show)
{
    // Pages without this button simply get no connection.
    if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(this, IDC_3D_PREVIEW)))
        connect(button, &QPushButton::clicked, this, std::move(show));
}

int CProgettoPagePreview::SparsOption() const
{
    // Only the value 1 counts as on; any other value gives 0.
    return m_PreviewOptions.values[CPreviewOptions::kSpars] == 1 ? 1 : 0;
}

CListCtrlEx* CProgettoPagePreview::CreateReportList(int id, const QRect& units)
{
    auto* list = new CListCtrlEx(this, id);
    // The rectangle is in dialog units and is turned into pixels here.
    list->setGeometry(CDialogUnits(this).MapDialogRect(units));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    return list;
}

int SelectedRow(const CListCtrlEx* list)
{
    const QList<QTreeWidgetItem*> items = list->selectedItems();
    // Gives -1 when nothing is selected, so check it before indexing.
    return items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.first());
}

// Selects the nearest existing row, useful after a deletion: with 5 rows, 7 selects row 4 and -1
// selects row 0. An empty list is left alone, as clamp needs an upper bound not below 0.
void SelectRowClamped(CListCtrlEx* list, int row)
{
    const int count = list->GetRowCount();
    if (count == 0)
        return;
    QTreeWidgetItem* item = list->topLevelItem(std::clamp(row, 0, count - 1));
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item);
}

QIcon ListMarkIcon(const QColor& colour, bool round)
{
    QPixmap mark(16, 16);
    // A new pixmap has undefined contents, so it is cleared before painting.
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(colour);
    // With the edges at 2.5 and 13.5, the one-pixel outline covers whole pixels, 2 to 3 and 13 to
    // 14, and leaves an equal margin on all sides.
    if (round)
        painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    else
        painter.drawRect(QRectF(2.5, 2.5, 11, 11));
    return QIcon(mark);
}
