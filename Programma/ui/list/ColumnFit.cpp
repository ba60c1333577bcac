/*
 * Measures lists so that their contents show whole. FitColumnsToTexts puts sample rows into the
 * list for a moment, widens the columns by the view's own size hints and takes the samples out
 * again. The other two functions add up the width a whole list needs and change nothing.
 */
#include "ui/list/ColumnFit.h"

#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <vector>

void FitColumnsToTexts(QTreeWidget* list, const QList<QStringList>& sampleRows, const QIcon& rowIcon)
{
    // Code listening to the list must not see the samples come and go.
    const QSignalBlocker block(list);
    // The samples as rows of their own, measured like any other and taken away.
    std::vector<std::unique_ptr<QTreeWidgetItem>> samples;
    for (const QStringList& texts : sampleRows) {
        samples.push_back(std::make_unique<QTreeWidgetItem>(texts));
        if (!rowIcon.isNull())
            samples.back()->setIcon(0, rowIcon);
        list->addTopLevelItem(samples.back().get());
    }
    QHeaderView* header = list->header();
    for (int column = 0; column < list->columnCount(); ++column) {
        // The base class cast is needed because QTreeView makes sizeHintForColumn protected.
        const int needs = std::max(header->sectionSizeHint(column),
                                   static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column));
        if (needs > header->sectionSize(column))
            header->resizeSection(column, needs);
    }
    // Taking the rows out leaves the vector as their one owner before it frees them.
    for (const auto& sample : samples)
        list->takeTopLevelItem(list->indexOfTopLevelItem(sample.get()));
}

// Columns of 650 in total, a frame of 1 and a scroll bar of 17 give 669.
int ColumnsWidthNeeded(const QTreeView* list)
{
    if (!list->model() || list->model()->columnCount() == 0)
        return 0;
    return list->header()->length() + 2 * list->frameWidth() +
           list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
}

int ItemsWidthNeeded(const QListView* list)
{
    // A wrapping list also gets 0.
    if (!list->model() || list->model()->rowCount(list->rootIndex()) == 0 ||
        list->viewMode() != QListView::ListMode || list->isWrapping())
        return 0;
    const int items = static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(list->modelColumn());
    return items + 2 * list->spacing() + 2 * list->frameWidth() +
           list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
}
