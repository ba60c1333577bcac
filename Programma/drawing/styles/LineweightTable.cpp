/*
 * Holds the list of lineweights on offer, with a display text for each, and converts weights
 * between hundredths of a millimetre and the display unit. The names run parallel to the weights
 * and depend on the unit and the default weight, so BuildNames has to run after any of these
 * change; the constructor and Read do so themselves. Reading collects the whole record in local
 * values first and replaces the table only at the end. The image method is static and uses none of
 * this state.
 */
#include "drawing/styles/LineweightTable.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/styles/StyleFiles.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace {
// Colour weights, unit, default and both options.
constexpr uint64_t kTailBytes = 512 + 4 + 2 + 4 + 4;

// Entries are stored in 16 bits, so a value outside this range could not be written unchanged.
bool InWeightRange(double value)
{
    return value >= INT16_MIN && value <= INT16_MAX;
}
} // namespace

CLineweightTable::CLineweightTable()
{
    lineweights = {-1, -2, -3, -4, -5,  0,   5,   10,  15,  20,  25,  30,  35,  40,  50,
                   60, 70, 80, 90, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300};
    colorLineweights.fill(25);
    BuildNames();
}

int CLineweightTable::GetAt(int index) const
{
    // An index out of range gives 0, which is also an ordinary entry, so the result alone does not
    // show a bad index.
    return index >= 0 && index < GetCount() ? lineweights[size_t(index)] : 0;
}

std::string CLineweightTable::GetName(int index) const
{
    return index >= 0 && index < int(names.size()) ? names[size_t(index)] : std::string();
}

int CLineweightTable::Find(int value) const
{
    // The specials run downwards from -1 to -5 before the ascending widths, so the list as a whole
    // is not sorted and a binary search would not work.
    auto it = std::find(lineweights.begin(), lineweights.end(), value);
    return it == lineweights.end() ? -1 : int(it - lineweights.begin());
}

int CLineweightTable::GetColorLineweight(int color) const
{
    return color >= 0 && color <= 255 ? colorLineweights[size_t(color)] : 0;
}

double CLineweightTable::ToDisplayUnits(int lineweight, int displayUnit) const
{
    if (displayUnit == -1)
        displayUnit = unit;
    // The small addition is less than half of the last digit shown, so it does not change a whole
    // hundredth: 25 becomes 0.2549 and prints as 0.25. In inches 25 becomes about 0.01033 and
    // prints as 0.010.
    return displayUnit == 0 ? lineweight * 0.01 + 0.0049 : lineweight / 2540.0 + 0.00049;
}

int CLineweightTable::FromDisplayUnits(double value, int displayUnit) const
{
    if (displayUnit == -1)
        displayUnit = unit;
    // Adding 0.49 before the cut makes up for small losses: 0.25 mm gives 25.49 and ends as 25,
    // and 0.010 inches gives 25.89 and also ends as 25.
    const double scaled = value * (displayUnit == 0 ? 100.0 : 2540.0) + 0.49;
    // A value no 16-bit field can hold ends at the range's edge, never wrapped.
    return int(std::trunc(std::clamp(scaled, -2147483648.0, 2147483647.0)));
}

bool CLineweightTable::InsertSorted(int value)
{
    if (!InWeightRange(value))
        return false;
    // A width passes the negative specials and stops at the first larger entry: 33 goes between 30
    // and 35, while 35 is found and refused. The names are not touched, so BuildNames must follow.
    auto it = lineweights.begin();
    for (; it != lineweights.end(); ++it) {
        if (*it == value)
            return false;
        if (*it > value)
            break;
    }
    lineweights.insert(it, value);
    return true;
}

void CLineweightTable::RemoveValue(int value)
{
    int index = Find(value);
    // Later entries move down by one while the names stay as they were, until BuildNames is
    // called.
    if (index >= 0)
        lineweights.erase(lineweights.begin() + index);
}

std::string CLineweightTable::FormatWidth(int lineweight) const
{
    const double shown = ToDisplayUnits(lineweight, -1);
    return unit == 0 ? FormatC("%.2lf mm", shown) : FormatC("%.3lf''", shown);
}

void CLineweightTable::BuildNames()
{
    names.clear();
    for (int32_t v : lineweights) {
        std::string text;
        switch (v) {
        case LINEWEIGHT_BYCOLOR:
            text = LoadString(63268);
            break;
        case LINEWEIGHT_BYLINETYPE:
            text = LoadString(63267);
            break;
        case LINEWEIGHT_DEFAULT:
            text = LoadString(63266);
            break;
        case LINEWEIGHT_BYBLOCK:
            text = LoadString(63386);
            break;
        case LINEWEIGHT_BYLAYER:
            text = LoadString(63385);
            break;
        default:
            text = FormatWidth(v);
            break;
        }
        // With the initial default of 25 in millimetres, that entry reads "0.25 mm" followed by
        // the default text in brackets.
        if (v == defaultLineweight)
            text += " (" + LoadString(63266) + ")";
        names.push_back(text);
    }
}

bool CLineweightTable::Write(CFile* file) const
{
    if (!file)
        return false;
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteInt32LE(file, int32_t(lineweights.size()));
    for (int32_t v : lineweights)
        WriteInt16LE(file, int16_t(v));
    for (int16_t w : colorLineweights)
        WriteInt16LE(file, w);
    WriteInt32LE(file, unit);
    WriteInt16LE(file, defaultLineweight);
    WriteInt32LE(file, applyToScreen);
    WriteInt32LE(file, applyColorWhenPrinting);
    return true;
}

bool CLineweightTable::Read(CFile* file)
{
    if (!file)
        return false;
    if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
        return false;
    const int32_t count = ReadInt32LE(file);
    // The count is checked against the bytes left before anything changes.
    if (count < 0)
        throw CFileException(CFileException::invalidFile, file->GetFilePath());
    // The list and the fixed tail are checked as one block: 31 entries need 62 + 526 = 588 bytes.
    // Widening the count to 64 bits first keeps the product from overflowing.
    RequireRemaining(file, 1, uint64_t(count) * 2 + kTailBytes);
    std::vector<int32_t> values(size_t(count), 0);
    for (int32_t& v : values)
        v = ReadInt16LE(file);
    std::array<int16_t, 256> colors{};
    for (int16_t& w : colors)
        w = ReadInt16LE(file);
    const int32_t newUnit = ReadInt32LE(file);
    const int16_t newDefault = ReadInt16LE(file);
    const int32_t screen = ReadInt32LE(file);
    const int32_t printing = ReadInt32LE(file);
    // No member is assigned before this point, so an exception thrown while reading leaves the old
    // table whole.
    lineweights = std::move(values);
    colorLineweights = colors;
    unit = newUnit;
    defaultLineweight = newDefault;
    applyToScreen = screen;
    applyColorWhenPrinting = printing;
    BuildNames();
    return true;
}

bool CLineweightTable::LoadFile(const std::string& path)
{
    return LoadStyleFile(path, [this, &path](CFile* f) {
        // A file exception is caught inside the callback, where it is reported with the path and
        // turned into a plain false.
        try {
            return Read(f);
        } catch (const CFileException& e) {
            ReportFileException(path, e);
            return false;
        }
    });
}

bool CLineweightTable::SaveFile(const std::string& path) const
{
    return SaveStyleFile(path, [this](CFile* f) { return Write(f); });
}

QImage CLineweightTable::MakeLineweightImage(int lineweight, int cx, int cy)
{
    // A size of zero would give a null image that cannot be painted on, so each side is at least
    // one pixel.
    QImage image(std::max(cx, 1), std::max(cy, 1), QImage::Format_RGB32);
    image.fill(qGuiApp ? QGuiApplication::palette().color(QPalette::Base) : QColor(Qt::white));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // 100, one millimetre, gives 5 pixels; 25 gives 1.25, rounded to 1; negative specials count as
    // 0 and are raised to 1.
    const int width = std::max(1, int(std::lround(std::max(lineweight, 0) * 0.05)));
    painter.fillRect(QRect(0, cy / 2 - width / 2, cx, width), Qt::black);
    return image;
}
