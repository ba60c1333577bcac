/*
 * Folds a style name to upper case, so "Dash" and "DASH" give one key.
 */
#include "drawing/styles/NamedStyleArray.h"

#include <QString>

std::string StyleNameKey(const std::string& name)
{
    return QString::fromStdString(name).toUpper().toStdString();
}
