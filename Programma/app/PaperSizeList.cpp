/*
 * Reads the user's paper formats from a text file and offers them in combo boxes, upright and
 * rotated. Load fills two parallel containers, names and sizes, and every lookup relies on the
 * same index in both. The Fill methods store a signed, one-based format number with each item, and
 * GetSelection turns that number back into a name, a size and an orientation. Sizes stay in
 * millimetres throughout; only captions are converted to inches.
 */
#include "app/PaperSizeList.h"

#include "core/FileException.h"
#include "core/IniDocument.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/PtrArray.h"
#include "core/RecordParser.h"
#include "core/StringTable.h"
#include "core/TextFile.h"
#include "core/UnitsDialog.h"

#include <QComboBox>

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kInchesPerMillimetre = 0.03937007874015748;

// Returns 0 for no selection, which no item uses, because item numbers start at 1 or -1.
int RememberedData(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

// Writes selection only for a selected item, so it ends as the row of the last one added that way,
// or keeps the caller's -1.
void AddItem(QComboBox* combo, const std::string& caption, int data, bool selected, int& selection)
{
    combo->addItem(QString::fromStdString(caption), data);
    if (selected)
        selection = combo->count() - 1;
}

// The sizes compared come from subtractions on doubles, so an exact comparison could miss equal
// values.
bool Near(double a, double b)
{
    return std::fabs(a - b) < 1e-7;
}

} // namespace

CPaperSizeList::CPaperSizeList()
{
    Load();
}

CPaperSizeList::~CPaperSizeList()
{
    Clear();
}

// Both containers are emptied together, as GetCount looks at names alone while sizes is read with
// the same index.
void CPaperSizeList::Clear()
{
    names.clear();
    sizes.RemoveAll();
}

void CPaperSizeList::Load()
{
    // Clearing first means a reload does not append duplicates, and a file that cannot be read
    // leaves the list empty after the error is reported.
    Clear();
    const std::string path = g_strUserDataFolder + "PSize.ini";
    std::vector<std::string> lines;
    CFileException error;
    if (!ReadTextFileLines(path, lines, &error)) {
        ReportFileException(path, error);
        return;
    }
    const CRecordParser parser(',', '"');
    // The example file writes names bare; a bare name is the text up to the comma.
    const CRecordParser bareName(',', 0);
    for (const std::string& line : lines) {
        std::string record = TrimBlanks(line);
        if (record.empty())
            continue;
        // Ends the last field with a separator like the others: A4,210,297,1 becomes A4,210,297,1,
        // with a closing comma.
        record += ',';
        std::string name;
        double width = 0.0;
        double height = 0.0;
        long common = 0;
        // Only the name depends on the quoting; the three numbers go through the same parser in
        // both cases. record[0] exists because blank lines were skipped above.
        const CRecordParser& nameParser = record[0] == '"' ? parser : bareName;
        if (!nameParser.NextTextField(record, name) || !parser.NextDouble(record, width) ||
            !parser.NextDouble(record, height) || !parser.NextLong(record, common))
            continue;
        // Reached only when all four fields were read, so a malformed line is skipped whole and
        // names and sizes stay the same length. Any nonzero common value is stored as 1.
        names.push_back(name);
        sizes.AddPoint(width, height, common != 0 ? 1 : 0);
    }
}

bool CPaperSizeList::FindByName(const std::string& name, double& width, double& height, int* common) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (CompareNoCase(names[static_cast<size_t>(i)], name) != 0)
            continue;
        const CPointListPoint* size = PtrArrayGetAt(sizes, i);
        width = size->x;
        height = size->y;
        if (common)
            *common = size->flag;
        return true;
    }
    // The fallback size is written even though the result is false, but common is left untouched,
    // so a caller must set it beforehand.
    width = 210.0;
    height = 297.0;
    return false;
}

void CPaperSizeList::FillFormatCombo(QComboBox* combo, bool onlyCommon, const std::string& name, double width,
                                     double height) const
{
    // Has to be read before clear(), which removes the selected item and its data.
    const int remembered = RememberedData(combo);
    combo->clear();
    int selection = -1;
    // The text from the string table is used as a format string and must take a name followed by
    // two floating-point numbers, height before width.
    const std::string rotatedFormat = LoadString(63875);
    for (int i = 0; i < GetCount(); ++i) {
        const CPointListPoint* size = PtrArrayGetAt(sizes, i);
        // Skipped formats still count in i, so item numbers refer to the full list and
        // GetSelection works the same with or without the filter.
        if (onlyCommon && size->flag == 0)
            continue;
        const std::string& formatName = names[static_cast<size_t>(i)];
        const double w = size->x;
        const double h = size->y;
        const bool named = !name.empty() && CompareNoCase(formatName, name) == 0;

        // The print area is the format less 15 across its stored width and
        // 40 along its stored height.
        const bool stored = (named && Near(width, w - 15.0) && Near(height, h - 40.0)) ||
                            (remembered != 0 && remembered == i + 1);
        AddItem(combo, FormatC("%s : %.0f x %.0f", formatName.c_str(), w, h), i + 1, stored, selection);

        // The rotated test swaps the print area's sides. For a 210 x 297 format, an area of 195 x
        // 257 selects the upright item and 257 x 195 the rotated one.
        const bool rotated = (named && Near(height, w - 15.0) && Near(width, h - 40.0)) ||
                             (remembered != 0 && remembered == -(i + 1));
        AddItem(combo, FormatC(rotatedFormat.c_str(), formatName.c_str(), h, w), -(i + 1), rotated,
                selection);
    }
    // Qt selects the first item added; the list starts with none selected.
    combo->setCurrentIndex(selection);
}

void CPaperSizeList::FillFittingCombo(QComboBox* combo, bool onlyCommon, double minWidth,
                                      double minHeight) const
{
    const int remembered = RememberedData(combo);
    combo->clear();
    int selection = -1;
    const bool inches = g_pUnitsDialog != nullptr && g_pUnitsDialog->IsInches();
    const std::string rotatedFormat = LoadString(inches ? 64366 : 63875);
    for (int i = 0; i < GetCount(); ++i) {
        const CPointListPoint* size = PtrArrayGetAt(sizes, i);
        if (onlyCommon && size->flag == 0)
            continue;
        const char* formatName = names[static_cast<size_t>(i)].c_str();
        const double w = size->x;
        const double h = size->y;
        const double k = inches ? kInchesPerMillimetre : 1.0;
        // The comparison is in millimetres whatever the caption unit, and a format exactly as
        // large as the minimum is left out. For a minimum of 200 x 250, a 210 x 297 format fits
        // upright, but not rotated, since 210 is less than 250. In inches its caption sizes are
        // 8.27 x 11.69.
        if (w - minWidth > 0 && h - minHeight > 0) {
            const std::string caption = inches ? FormatC("%s : %.2f x %.2f in", formatName, w * k, h * k)
                                               : FormatC("%s : %.0f x %.0f mm", formatName, w, h);
            AddItem(combo, caption, i + 1, remembered != 0 && remembered == i + 1, selection);
        }
        if (w - minHeight > 0 && h - minWidth > 0)
            AddItem(combo, FormatC(rotatedFormat.c_str(), formatName, h * k, w * k), -(i + 1),
                    remembered != 0 && remembered == -(i + 1), selection);
    }
    combo->setCurrentIndex(selection);
}

int CPaperSizeList::GetSelection(const QComboBox* combo, std::string& name, double& width, double& height,
                                 uint8_t& rotated) const
{
    if (combo->currentIndex() < 0)
        return 0;
    const int data = combo->currentData().toInt();
    // Undoes the item numbering: -3 gives index 2, rotated, so width receives the stored height
    // and height the stored width. A data value of 0 gives -1 and is refused below.
    const int index = std::abs(data) - 1;
    // A combo filled from another list may name a format this one lacks.
    if (index < 0 || index >= GetCount())
        return 0;
    const CPointListPoint* size = PtrArrayGetAt(sizes, index);
    name = names[static_cast<size_t>(index)];
    width = data <= 0 ? size->y : size->x;
    height = data <= 0 ? size->x : size->y;
    rotated = data <= 0 ? 1 : 0;
    return 1;
}
