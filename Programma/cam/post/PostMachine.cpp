/*
 * Follows the machine's position as program lines are written and hands the resulting moves to a
 * CMaterialGuard. Reset makes the place unknown; then, line by line, BeginLine saves the start,
 * Note takes the numbers written, and EndLine compares start and end and reports a rapid, a
 * straight feed or an arc. An axis that a line doesn't write keeps its earlier value. Places are
 * kept in output units with the variable's scale divided out, and EndLine divides by the unit
 * factor for the guard.
 */
#include "cam/post/PostMachine.h"

#include "cam/post/MaterialGuard.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <strings.h>

namespace {

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// Bit k stands for m_arc[k], so the order has to match i, j, ia, ja, radius in Word, from which
// Note computes k.
enum ArcWord : unsigned { kI = 1, kJ = 2, kIA = 4, kJA = 8, kRadius = 16 };

// Two unknown axes count as equal; a plain == is false for NaN and would make an axis that stayed
// unknown look like a move.
bool Same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

CPostMachine::Word CPostMachine::WordOf(const std::string& name)
{
    // As the writer's last values pair them: X with XH, any case.
    const struct {
        const char* name;
        Word word;
    } words[] = {{"X", Word::x},   {"XH", Word::x},  {"Y", Word::y},          {"YH", Word::y},
                 {"Z", Word::z},   {"ZH", Word::z},  {"I", Word::i},          {"J", Word::j},
                 {"IA", Word::ia}, {"JA", Word::ja}, {"Radius", Word::radius}};
    for (const auto& w : words)
        if (strcasecmp(name.c_str(), w.name) == 0)
            return w.word;
    return Word::none;
}

void CPostMachine::Reset()
{
    for (double* v : {&m_at[0], &m_at[1], &m_at[2], &m_lineStart[0], &m_lineStart[1], &m_lineStart[2]})
        *v = kUnknown;
    m_arcWords = 0;
}

void CPostMachine::BeginLine()
{
    m_lineStart[0] = m_at[0];
    m_lineStart[1] = m_at[1];
    m_lineStart[2] = m_at[2];
    m_arcWords = 0;
}

void CPostMachine::Note(Word word, double written, double scale)
{
    if (word == Word::none)
        return;
    // Undoes the variable's scale: 50 written at scale 2 is stored as 25. A scale of 0 gives
    // infinity or NaN, which is kept as unknown.
    double value = written / scale;
    if (!std::isfinite(value))
        value = kUnknown;
    switch (word) {
    case Word::x:
    case Word::y:
    case Word::z:
        m_at[int(word) - int(Word::x)] = value;
        break;
    case Word::i:
    case Word::j:
    case Word::ia:
    case Word::ja:
    case Word::radius: {
        const int k = int(word) - int(Word::i);
        m_arc[k] = value;
        m_arcWords |= 1u << k;
        break;
    }
    case Word::none:
        break;
    }
}

bool CPostMachine::ArcCentre(bool clockwise, double& cx, double& cy) const
{
    const double x0 = m_lineStart[0], y0 = m_lineStart[1];
    if (m_arcWords & (kI | kJ)) {
        // Relative to the start; a word left out is 0, as G-code reads it.
        cx = x0 + (m_arcWords & kI ? m_arc[0] : 0.0);
        cy = y0 + (m_arcWords & kJ ? m_arc[1] : 0.0);
        return true;
    }
    if (m_arcWords & (kIA | kJA)) {
        cx = m_arcWords & kIA ? m_arc[2] : cx;
        cy = m_arcWords & kJA ? m_arc[3] : cy;
        return true;
    }
    if (m_arcWords & kRadius) {
        // On the side that makes the arc shorter than a half circle; the
        // longer one for a negative radius.
        const double dx = m_at[0] - x0, dy = m_at[1] - y0;
        const double chord = std::hypot(dx, dy);
        // Start and end coincide or one is unknown, so a radius fixes no centre; EndLine then
        // reports a straight feed.
        if (!(chord > 0))
            return false;
        const double r = m_arc[4], half = chord / 2;
        // The centre lies at this distance from the chord's midpoint, square to the chord. From
        // (0,0) to (6,0) with r 5, half is 3 and off 4: (3,4) counterclockwise, (3,-4) clockwise.
        // A radius below half the chord gives 0, the midpoint itself.
        const double off = std::sqrt(std::max(r * r - half * half, 0.0));
        const double side = (clockwise ? -1.0 : 1.0) * (r < 0 ? -1.0 : 1.0);
        cx = x0 + dx / 2 - side * off * dy / chord;
        cy = y0 + dy / 2 + side * off * dx / chord;
    }
    return true;
}

void CPostMachine::EndLine(const Motion& motion, double unitFactor, CMaterialGuard& guard) const
{
    const bool arc = motion.kind == Motion::arc;
    // A full circle ends where it starts.
    if (!(arc && m_arcWords) && Same(m_at[0], m_lineStart[0]) && Same(m_at[1], m_lineStart[1]) &&
        Same(m_at[2], m_lineStart[2]))
        return;
    const double k = 1 / unitFactor;
    const double x0 = k * m_lineStart[0], y0 = k * m_lineStart[1], z0 = k * m_lineStart[2];
    const double x1 = k * m_at[0], y1 = k * m_at[1], z1 = k * m_at[2];
    if (motion.kind == Motion::rapid) {
        guard.RapidMove(x0, y0, z0, x1, y1, z1);
        return;
    }
    // Without a centre word the machine's arc is the writer's.
    double cx = motion.cx * unitFactor, cy = motion.cy * unitFactor;
    if (arc && ArcCentre(motion.clockwise, cx, cy))
        guard.FeedArcMove(k * cx, k * cy, x0, y0, z0, x1, y1, z1, motion.clockwise);
    else
        guard.FeedMove(x0, y0, z0, x1, y1, z1);
}
