// Feeds arbitrary bytes to the readers of the menu, toolbar and accelerator
// tables: the first byte picks the reader, the rest is the table's text.

#include "ui/menu/MenuResources.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QString error;
    switch (data[0] % 3) {
    case 0: {
        CMenuTemplate menu;
        ParseMenuTemplate(text, &menu, &error);
        break;
    }
    case 1: {
        CToolBarResource toolbar;
        ParseToolBarResource(text, &toolbar, &error);
        break;
    }
    default: {
        CAcceleratorTable table;
        ParseAcceleratorTable(text, &table, &error);
        break;
    }
    }
    return 0;
}
