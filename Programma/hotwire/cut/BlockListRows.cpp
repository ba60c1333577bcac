/*
 * Turns pairs of neighbouring formers into rows of ready-made texts and offers two helpers for
 * lengths. The texts are rounded for display, while lengthMM keeps the exact millimetres.
 * GetRowLength returns the number in whatever unit the text shows, whereas HaveSameLength expects
 * millimetres.
 */
#include "hotwire/cut/BlockListRows.h"

#include "core/DoubleRect.h"
#include "core/NumberFormat.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"

#include <charconv>
#include <cmath>

namespace {
constexpr double kInch = 0.03937007874015748;
}

std::vector<CBlockListRow> BuildBlockListRows(const COrdinataList& formers, bool inches)
{
    std::vector<CBlockListRow> rows;
    for (int i = 0; i + 1 < formers.GetCount(); ++i) {
        COrdinata& front = *formers.GetAt(i);
        COrdinata& rear = *formers.GetAt(i + 1);
        const double length = rear.m_XMM - front.m_XMM;
        // Formers out of order give a negative length and are skipped here as well.
        if (length < 3.0 || front.Computed().m_Outline.GetKind() == ELEM_EMPTY ||
            rear.Computed().m_Outline.GetKind() == ELEM_EMPTY)
            continue;
        CDoubleRect a, b, both;
        front.Computed().m_Outline.GetBoundingRect(a);
        rear.Computed().m_Outline.GetBoundingRect(b);
        both.Union(a, b);
        CBlockListRow row;
        // The former index counts skipped pairs but the shown number does not: if pair 0 is
        // dropped, pair 1 becomes row 01 with formers 02/03.
        row.former = i;
        row.lengthMM = length;
        row.texts[0] = FormatC("%2.2i", int(rows.size()) + 1);
        row.texts[1] = FormatC("%2.2i/%2.2i", i + 1, i + 2);
        if (inches) {
            row.texts[2] = FormatC("%.2lf - %.2lf in", front.m_XMM * kInch, rear.m_XMM * kInch);
            row.texts[3] = FormatC("%.2lf x %.2lf in", both.Width() * kInch, both.Height() * kInch);
            row.texts[4] = FormatC("%.2lf in", length * kInch);
        } else {
            row.texts[2] = FormatC("%.0lf - %.0lf mm", front.m_XMM, rear.m_XMM);
            row.texts[3] = FormatC("%.0lf x %.0lf mm", both.Width(), both.Height());
            row.texts[4] = FormatC("%.2lf mm", length);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

double GetRowLength(const std::string& lengthText)
{
    double value = 0.0;
    std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), value);
    return value;
}

bool HaveSameLength(const std::vector<double>& lengthsMM)
{
    // An empty list passes. The first length is the only reference, so 100, 101 and 99 pass
    // although the last two differ by 2.
    for (double length : lengthsMM)
        if (std::fabs(std::fabs(length) - std::fabs(lengthsMM.front())) > 1.0)
            return false;
    return true;
}
