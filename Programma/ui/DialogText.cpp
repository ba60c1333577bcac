/*
 * Fetches string-table texts as QString, dialog texts through one combined id.
 */
#include "ui/DialogText.h"

#include "core/StringTable.h"

QString LoadQString(int id)
{
    return QString::fromStdString(LoadString(id));
}

QString DialogText(unsigned dialogId, unsigned item)
{
    return LoadQString(DialogTextId(dialogId, item));
}
