/*
 * Keeps a size factor for each font face and measures missing ones by drawing "Pp" and finding its
 * first and last inked rows. Load fills the map from a text file, GetFactor answers from the map
 * or adds a new measure, and the destructor saves the result. Factors stay in the map as text, so
 * loaded ones are written back as they were read.
 */
#include "drawing/styles/FontSizeTable.h"

#include "core/FileException.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/RecordParser.h"
#include "core/TextFile.h"
#include "drawing/styles/FontAliases.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdlib>
#include <vector>

CFontSizeTable::~CFontSizeTable()
{
    // The path stays empty until it is set, by Load or directly, so a table without a file writes
    // nothing.
    if (!path.empty())
        Save();
}

void CFontSizeTable::Load(const std::string& filePath)
{
    // Counted before anything can return early, so an empty path or a missing file also makes
    // factors kept elsewhere out of date.
    ++m_loads;
    path = filePath;
    if (path.empty())
        return;
    std::vector<std::string> lines;
    if (!ReadTextFileLines(path, lines))
        return;
    CRecordParser parser;
    for (std::string record : lines) {
        // Save takes the line end off each record, so it is put back here before parsing.
        record += '\n';
        std::string face;
        std::string factor;
        // A line lacking either field is skipped, and when a face occurs twice the later line
        // wins.
        if (parser.NextTextField(record, face) && parser.NextTextField(record, factor))
            (*this)[face] = factor;
    }
}

double CFontSizeTable::GetFactor(const std::string& face)
{
    auto it = find(face);
    if (it != end()) {
        // The factors of the last faces asked (texts of a few faces in turn)
        // are not read again.
        struct Read {
            std::string text;
            double factor = 0.0;
        };
        // The cache is keyed by the factor's text, not by the face, so it stays right across
        // reloads and between tables: equal texts give equal numbers.
        thread_local std::array<Read, 4> read;
        thread_local size_t next = 0;
        for (const Read& r : read)
            if (!r.text.empty() && r.text == it->second)
                return r.factor;
        Read& r = read[next];
        next = (next + 1) % read.size();
        r.text = it->second;
        r.factor = std::atof(r.text.c_str());
        return r.factor;
    }
    // As the table keeps it: the first answer is every later one.
    const std::string& kept = (*this)[face] = FormatC("%.6lf", MeasureFontSizeFactor(face));
    return std::atof(kept.c_str());
}

bool CFontSizeTable::Save() const
{
    CRecordParser parser;
    std::vector<std::string> lines;
    for (const auto& [face, factor] : *this) {
        std::string record;
        parser.AppendTextField(record, face);
        parser.AppendTextField(record, factor);
        parser.EndRecord(record);
        if (!record.empty() && record.back() == '\n')
            record.pop_back();
        lines.push_back(record);
    }
    CFileException error;
    if (!WriteTextFileLines(path, lines, &error)) {
        ReportFileException(path, error);
        return false;
    }
    return true;
}

// Inked rows 50 to 303 give top 51, bottom 302 and d = 251, so the factor is 300 / 251, about
// 1.195. A blank picture gives 500 and -1, a negative d, and so 1.0.
double FontSizeFactorFromRows(int firstInkedRow, int lastInkedRow)
{
    const int top = firstInkedRow < 0 ? 500 : firstInkedRow + 1;
    const int bottom = lastInkedRow < 0 ? -1 : lastInkedRow - 1;
    const int d = bottom - top;
    return d > 0 && d < 500 ? 300.0 / d : 1.0;
}

double MeasureFontSizeFactor(const std::string& face)
{
    QImage image(700, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    QFont font = MakeDrawingFont(face, 300);
    // Replaces the normal weight set by MakeDrawingFont, so thin strokes are measured where the
    // face has them.
    font.setWeight(QFont::Thin);
    {
        // The inner block ends the painter before the image's rows are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The cell's top at row 0, as text drawn at (0, 0).
        painter.drawText(QPointF(0, QFontMetricsF(font).ascent()), QStringLiteral("Pp"));
    }
    auto inked = [&image](int row) {
        // This format holds one 32-bit value per pixel, which allows the cast; the mask below
        // drops the unused top byte.
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0)
                return true;
        return false;
    };
    int first = -1;
    for (int y = 0; y < image.height() && first < 0; ++y)
        if (inked(y))
            first = y;
    // Searching upwards from the bottom stops at the last inked row; with no ink both results stay
    // -1.
    int last = -1;
    for (int y = image.height() - 1; y >= 0 && last < 0; --y)
        if (inked(y))
            last = y;
    return FontSizeFactorFromRows(first, last);
}
