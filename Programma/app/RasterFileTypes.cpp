/*
 * Holds a table of raster image formats and connects it to combo boxes and the save dialog. The
 * constructor fills four parallel vectors, and a type is known elsewhere by its index in them. The
 * type combo carries that index as item data and the colour combo a colour mode, so selections are
 * set and read by data, not by row. Methods that take an extension turn it into an index with
 * IndexOfExtension first.
 */
#include "app/RasterFileTypes.h"

#include "app/AppServices.h"
#include "core/StringTable.h"

#include <QComboBox>
#include <QStringList>

#include <cstddef>
#include <strings.h>

namespace {

struct ColourMode {
    uint32_t bit;
    int mode;
    int captionId;
};

// Ties a depth bit of the format masks to the mode number kept as combo item data and to the
// string shown for it.
constexpr ColourMode kColourModes[] = {
    {CRasterFileTypes::depthBlackWhite, 0, 63893},
    {CRasterFileTypes::depthGrey, 1, 63894},
    {CRasterFileTypes::depth256, 2, 63895},
    {CRasterFileTypes::depth16M, 3, 63896},
};

} // namespace

CRasterFileTypes::CRasterFileTypes()
{
    struct Row {
        const char* extension;
        const char* caption;
        uint32_t mask;
    };
    // GIF has no true colour; JPEG has no palette.
    static const Row rows[] = {
        {"tif", "File TIF (*.tif)", 15},  {"gif", "File GIF (*.gif)", 7},  {"bmp", "File Bitmap (*.bmp)", 15},
        {"pcx", "File PCX (*.pcx)", 15},  {"png", "File PNG (*.png)", 15}, {"tga", "File TGA (*.tga)", 15},
        {"jpg", "File JPEG (*.jpg)", 11},
    };
    // Each row adds one element to each vector, which keeps the indexes in step. A mask is the sum
    // of the depth bits a format can store: 15 is 1 + 2 + 4 + 8, while 7 lacks the 8 and 11 lacks
    // the 4.
    for (const Row& row : rows) {
        extensions.emplace_back(row.extension);
        captions.emplace_back(row.caption);
        filters.push_back(std::string(row.caption) + "|*." + row.extension + "||");
        depthMasks.push_back(row.mask);
    }
}

void CRasterFileTypes::FillTypeCombo(QComboBox* combo) const
{
    combo->clear();
    for (int i = 0; i < GetCount(); ++i)
        combo->addItem(QString::fromStdString(captions[static_cast<size_t>(i)]), i);
}

void CRasterFileTypes::SelectByData(QComboBox* combo, int data)
{
    // Only the low 16 bits are compared, so 65537 selects the item with data 1. Without a match
    // the first item is taken, and an empty combo is left alone.
    const auto wanted = static_cast<int16_t>(data);
    for (int i = 0; i < combo->count(); ++i) {
        if (static_cast<int16_t>(combo->itemData(i).toInt()) == wanted) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

int CRasterFileTypes::GetSelectedData(const QComboBox* combo)
{
    // No selection reads as 0, the same value as the first type or colour mode; callers cannot
    // tell them apart.
    if (combo->currentIndex() < 0)
        return 0;
    return combo->currentData().toInt();
}

std::string CRasterFileTypes::GetSelectedExtension(const QComboBox* combo) const
{
    const int index = GetSelectedData(combo);
    if (index < 0 || index >= GetCount())
        return extensions.front();
    return extensions[static_cast<size_t>(index)];
}

// Ignores case but expects no dot: "JPG" is found, ".jpg" is not. An unknown extension yields 0,
// the index of "tif", so the result can be used as an index without a check.
int CRasterFileTypes::IndexOfExtension(const std::string& extension) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (strcasecmp(extensions[static_cast<size_t>(i)].c_str(), extension.c_str()) == 0)
            return i;
    }
    return 0;
}

void CRasterFileTypes::SelectTypeByExtension(QComboBox* combo, const std::string& extension) const
{
    SelectByData(combo, IndexOfExtension(extension));
}

bool CRasterFileTypes::IsDepthAllowed(int typeIndex, uint32_t bit) const
{
    if (typeIndex < 0 || typeIndex >= GetCount())
        return false;
    return (depthMasks[static_cast<size_t>(typeIndex)] & bit) != 0;
}

void CRasterFileTypes::FillColourCombo(QComboBox* combo, int typeIndex) const
{
    combo->clear();
    // Modes the format cannot store are left out, so rows and modes drift apart: for "jpg" the
    // third row carries mode 3. An index outside the table leaves the combo empty.
    for (const ColourMode& colour : kColourModes) {
        if (IsDepthAllowed(typeIndex, colour.bit))
            combo->addItem(QString::fromStdString(LoadString(colour.captionId)), colour.mode);
    }
}

void CRasterFileTypes::FillColourComboForExtension(QComboBox* combo, const std::string& extension) const
{
    FillColourCombo(combo, IndexOfExtension(extension));
}

QString CRasterFileTypes::QtFilter(const std::string& filter)
{
    QStringList names;
    // The stored form "File TIF (*.tif)|*.tif||" splits into four parts, of which the captions
    // stand at even places and the last pair is empty. Qt reads the pattern from the brackets in
    // the caption, so the pattern parts are dropped.
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (!parts[i].isEmpty())
            names << parts[i];
    }
    return names.join(QStringLiteral(";;"));
}

int CRasterFileTypes::BrowseForFileByIndex(int noOverwritePrompt, std::string& path, int typeIndex)
{
    if (typeIndex < 0 || typeIndex >= GetCount())
        return 0;
    const auto index = static_cast<size_t>(typeIndex);
    // The flag is turned round here: noOverwritePrompt 0 makes the dialog ask before replacing a
    // file. The path serves as the starting point and changes only when the user picks a file,
    // which is also when the result is 1.
    const QString chosen = RunSaveDialog(QtFilter(filters[index]), QString::fromStdString(path),
                                         QString::fromStdString(extensions[index]), noOverwritePrompt == 0);
    if (chosen.isEmpty())
        return 0;
    path = chosen.toStdString();
    return 1;
}

int CRasterFileTypes::BrowseForFile(int noOverwritePrompt, std::string& path, const std::string& extension)
{
    return BrowseForFileByIndex(noOverwritePrompt, path, IndexOfExtension(extension));
}

QString CRasterFileTypes::RunSaveDialog(const QString& filter, const QString& initialPath,
                                        const QString& defaultSuffix, bool overwritePrompt)
{
    return RunSaveFileDialog(filter, initialPath, defaultSuffix, overwritePrompt);
}
