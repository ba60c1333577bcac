#include "drawing/gui/SymbolPickers.h"

#include "drawing/styles/SymbolLibrary.h"

#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPixmap>

void FillSymbolList(QListWidget* list, const CSymbolLibrary& library)
{
    if (!list)
        return;
    list->clear();
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(32, 32));
    for (const auto& symbol : library) {
        if (!symbol)
            continue;
        // Unmasked: the thumbnail draws the symbol in black on white, and a
        // mask on black left only the origin's cross.
        const QPixmap thumbnail = QPixmap::fromImage(symbol->RenderThumbnail(32, 32, 4));
        list->addItem(new QListWidgetItem(QIcon(thumbnail), QString::fromStdString(symbol->name)));
    }
}
