/*
 * Turns a left press and release on the same cell into one OnCellClick call, which the derived
 * lists answer. It also gives them modal choosers for colour and line weight that work on the
 * host's tables.
 */
#include "drawing/gui/LayerCellList.h"

#include "core/MessageService.h"
#include "drawing/gui/LayerListImages.h"
#include "drawing/gui/LineweightManagerDlg.h"
#include "drawing/gui/SelectColorDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

CLayerCellList::CLayerCellList(QWidget* parent, int id) : CListCtrlEx(parent, id)
{
    EnableEditing(true);
    GetInPlaceEdit()->setMaxLength(255);
    setIconSize(QSize(kLayerCellWidth, kLayerCellHeight));
}

void CLayerCellList::SetHostTables(CColorTable* colors, CLineTypeTable* lineTypes,
                                   CLineweightTable* lineWeights)
{
    m_colors = colors;
    m_lineTypes = lineTypes;
    m_lineWeights = lineWeights;
}

void CLayerCellList::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool left = event->button() == Qt::LeftButton;
    // Any other button, or a press beside the cells, stores -1, which the release ignores.
    m_clickRow = left && index.isValid() ? index.row() : -1;
    m_clickColumn = left && index.isValid() ? index.column() : -1;
    CListCtrlEx::mousePressEvent(event);
}

void CLayerCellList::mouseReleaseEvent(QMouseEvent* event)
{
    // Calls QTreeWidget directly and passes over CListCtrlEx, whose second-click editing must not
    // answer the same click.
    QTreeWidget::mouseReleaseEvent(event);
    const int row = m_clickRow, column = m_clickColumn;
    // Cleared before OnCellClick, which may open a modal dialog or rebuild the rows.
    m_clickRow = m_clickColumn = -1;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (row >= 0 && index.isValid() && index.row() == row && index.column() == column)
        OnCellClick(row, column);
}

bool CLayerCellList::ChooseColor(int initial, int* chosen)
{
    // Dereferences m_colors, so callers check it for null first. On Cancel, or an index below 1,
    // *chosen is left untouched.
    CSelectColorDlg dialog(*m_colors, this);
    dialog.initialIndex = initial;
    dialog.showByLayer = 0;
    dialog.showByBlock = 0;
    if (dialog.DoModal() != IDOK || dialog.selectedIndex < 1)
        return false;
    *chosen = dialog.selectedIndex;
    return true;
}

bool CLayerCellList::ChooseLineWeight(int initial, int* chosen)
{
    CLineweightManagerDlg dialog(*m_lineWeights, this);
    // A layer's lineweight is a width: the special entries are not offered.
    dialog.palette = m_colors;
    dialog.showSpecial = 0;
    dialog.selectedLineweight = int16_t(initial);
    if (dialog.DoModal() != IDOK)
        return false;
    *chosen = dialog.selectedLineweight;
    return true;
}

void CLayerCellList::Beep()
{
    QApplication::beep();
}
