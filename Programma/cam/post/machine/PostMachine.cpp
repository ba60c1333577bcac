#include "cam/post/machine/PostMachine.h"

#include "cam/post/guard/MaterialGuard.h"
#include "cam/records/Tool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
constexpr double kNone = std::numeric_limits<double>::infinity();
constexpr int kX = 0, kY = 1, kZ = 2;

bool Same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Every value finite: each tested on its own, no chain of sums to wait for.
template <class... Values> bool Finite(Values... values)
{
    return (int(std::isfinite(values)) & ...) != 0;
}

// The piece of text between its k-th and (k+1)-th line end; the whole text
// when it has fewer.
std::string_view LinePiece(std::string_view text, size_t k)
{
    size_t start = 0, n = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n')
            continue;
        if (i > start && n++ == k)
            return text.substr(start, i - start);
        start = i + 1;
    }
    return text;
}

} // namespace

const double CPostMachine::kUnknownLevel = kUnknown;

void CPostMachine::Reset()
{
    for (int a = 0; a < 3; ++a) {
        m_at[a] = kUnknown;
        m_lost[a] = false;
    }
    m_cause.clear();
    m_motion = -1;
    m_incremental = false;
    m_incrementalCause.clear();
    m_frame = 0;
    m_moved = false;
    m_tools.clear();
    m_held = m_selected = m_named = kUnchosen;
    m_stopLine.clear();
    m_linesFollowed = 0;
    m_heldCause.clear();
    m_heldWhere = SPostRefusal::atStart;
    m_length = kNoLength;
    m_lengthCause.clear();
    m_guardTool = nullptr;
    m_heldRecordKnown = false;
    m_notedWords = 0;
    m_refusal = SPostRefusal();
    m_lowestFeed = kNone;
}

void CPostMachine::SetFrame(double unitFactor, double scaleX, double scaleY, double scaleZ, bool inchOutput,
                            bool inchDrawing)
{
    m_unitFactor = unitFactor;
    m_inchOutput = inchOutput;
    m_inchDrawing = inchDrawing;
    m_scale[kX] = scaleX;
    m_scale[kY] = scaleY;
    m_scale[kZ] = scaleZ;
    for (int a = 0; a < 3; ++a) {
        const double per = m_scale[a] * m_unitFactor;
        m_toDrawing[a] = per != 0 && std::isfinite(per) ? 1 / per : kUnknown;
    }
    m_mirrored = m_scale[kX] * m_scale[kY] < 0;
}

double CPostMachine::Output(int axis) const
{
    return m_scale[axis] != 0 ? m_at[axis] / m_scale[axis] : kUnknown;
}

double CPostMachine::TakeLowestFeed()
{
    const double lowest = m_lowestFeed;
    m_lowestFeed = kNone;
    return lowest;
}

CPostMachine::Template CPostMachine::Prepare(STemplateLines lines)
{
    Template out;
    out.lines = std::move(lines);
    const std::vector<SMachineLine>& read = out.lines.lines;
    out.places.assign(read.size(), {});
    if (out.lines.readWrittenText)
        return out;
    for (size_t i = 0; i < read.size() && i < 64; ++i) {
        out.plain |= uint64_t(PlainMove(read[i])) << i;
        for (int a = 0; a < 3; ++a) {
            int8_t& from = out.places[i].from[a];
            if (!(read[i].given >> a & 1))
                from = PlainPlaces::kNoPlace;
            else if (read[i].literals >> a & 1)
                from = PlainPlaces::kLiteral;
            else if (read[i].noted[a] == Word::none)
                from = PlainPlaces::kNoPlace;
            else
                from = int8_t(SMachineLine::Index(read[i].noted[a]));
        }
    }
    return out;
}

bool CPostMachine::PlainMove(const SMachineLine& words)
{
    const unsigned tools = SMachineLine::Bit(Word::tool) | SMachineLine::Bit(Word::length);
    return words.fault == SMachineLine::noFault && !words.blockDelete && !words.units && !words.frame &&
           !words.origin && !words.distance && !words.reference && !words.machineCoordinates &&
           !words.toolChange && !words.stop && !words.optionalStop && !words.tapeMark &&
           words.commentTool < 0 && !words.commentVariable && words.length == SMachineLine::lengthKept &&
           words.motion >= -1 && words.motion <= 3 && !(words.given & tools);
}

void CPostMachine::EndLine(const Template& cached, std::string_view text, const Motion& motion,
                           CMaterialGuard& guard)
{
    if (m_refusal.kind != SPostRefusal::none)
        return;
    const STemplateLines& lines = cached.lines;
    const bool fromTemplate = !lines.readWrittenText;
    if (!fromTemplate)
        ReadWrittenLines(text, m_written);
    const std::vector<SMachineLine>& machineLines = fromTemplate ? lines.lines : m_written;
    m_text = text;
    m_placesFromVariables = lines.placesFromVariables;
    const uint64_t plain = m_shortcuts ? cached.plain : 0;
    for (size_t k = 0; k < machineLines.size() && m_refusal.kind == SPostRefusal::none; ++k) {
        m_lineIndex = k;
        if (!(k < 64 && (plain >> k & 1)) || !FollowPlain(machineLines[k], cached.places[k], motion, guard))
            Follow(machineLines[k], fromTemplate, motion, guard);
        ++m_linesFollowed;
    }
    m_text = {};
}

bool CPostMachine::FollowPlain(const SMachineLine& words, const PlainPlaces& places, const Motion& motion,
                               CMaterialGuard& guard)
{
    // Read as relative, or with another tool or length than the lines
    // must run with, a move is refused or needs more than its numbers.
    if (m_incremental || (m_where == SPostRefusal::inMoves && m_pTool && m_pTool->m_nNumber != m_held) ||
        (m_length != kNoLength && m_length != m_held))
        return false;
    if (words.motion >= 0)
        m_motion = words.motion;
    Motion::Kind kind;
    bool clockwise;
    WayOf(m_motion, motion, kind, clockwise);
    // Centre words without an arc the controller refuses: the long way says so.
    if (kind != Motion::arc && (words.given & SMachineLine::kArcWords))
        return false;
    if (kind == Motion::feed) {
        // Most lines: a straight feed between known places with a known
        // tool, which the guard takes as it is. Only the places matter.
        // Three values, not an array: an array's numbers, read back two at a
        // time, wait for their stores.
        auto place = [&](int a) {
            const int from = places.from[a];
            if (from == PlainPlaces::kLiteral)
                return words.literal[a];
            if (from >= 0 && (m_notedWords >> from & 1))
                return m_note[from];
            return m_at[a];
        };
        const double tx = place(kX), ty = place(kY), tz = place(kZ);
        if (Same(tx, m_at[kX]) && Same(ty, m_at[kY]) && Same(tz, m_at[kZ]))
            return true;
        const CTool* tool = HeldRecord();
        const double x0 = Drawing(kX, m_at[kX]), y0 = Drawing(kY, m_at[kY]), z0 = Drawing(kZ, m_at[kZ]);
        const double x1 = Drawing(kX, tx), y1 = Drawing(kY, ty), z1 = Drawing(kZ, tz);
        if (tool && Finite(x0, y0, z0, x1, y1, z1)) {
            m_at[kX] = tx, m_at[kY] = ty, m_at[kZ] = tz;
            m_lost[kX] = m_lost[kY] = m_lost[kZ] = false;
            m_lowestFeed = std::min(m_lowestFeed, std::min(z0, z1));
            UseTool(*tool, guard);
            guard.FeedMove(x0, y0, z0, x1, y1, z1);
            m_moved = true;
            return true;
        }
    }
    const Place start{{m_at[0], m_at[1], m_at[2]}};
    LineValues v;
    for (unsigned m = words.given; m; m &= m - 1) {
        const int k = __builtin_ctz(m);
        if (words.literals >> k & 1) {
            v.value[k] = words.literal[k];
        } else {
            const Word source = words.noted[k];
            if (source == Word::none || !(m_notedWords >> SMachineLine::Index(source) & 1))
                continue;
            v.value[k] = m_note[SMachineLine::Index(source)];
        }
        v.given |= 1u << k;
    }
    Place target = start;
    for (int a = 0; a < 3; ++a)
        if (v.given >> a & 1)
            target.v[a] = v.value[a];
    const bool circle = kind == Motion::arc && (v.given & SMachineLine::kArcWords) != 0;
    if (!circle && Same(target.v[0], start.v[0]) && Same(target.v[1], start.v[1]) &&
        Same(target.v[2], start.v[2]))
        return true;
    FollowMove(words, kind, clockwise, motion, v, start, target, guard, Held());
    if (m_refusal.kind == SPostRefusal::none)
        m_moved = true;
    return true;
}

bool CPostMachine::Value(const SMachineLine& words, Word word, double& value) const
{
    const int k = SMachineLine::Index(word);
    if (words.literals >> k & 1) {
        value = words.literal[k];
        return true;
    }
    const Word source = words.noted[k];
    if (source == Word::none || !(m_notedWords >> SMachineLine::Index(source) & 1))
        return false;
    value = m_note[SMachineLine::Index(source)];
    return true;
}

bool CPostMachine::FollowModes(const SMachineLine& words, bool absoluteFromVariables)
{
    auto line = [this] { return LinePiece(m_text, m_lineIndex); };
    if (words.fault != SMachineLine::noFault) {
        RefuseWord(words.fault == SMachineLine::unreadable ? SPostRefusal::unreadable
                   : words.fault == SMachineLine::rejected ? SPostRefusal::rejected
                                                           : SPostRefusal::notFollowed,
                   FaultWord(line()));
        return false;
    }
    if (words.blockDelete && words.Acts()) {
        RefuseWord(SPostRefusal::blockDelete, "/");
        return false;
    }
    if (words.tapeMark && m_linesFollowed > 0 && m_where != SPostRefusal::atEnd) {
        RefuseWord(SPostRefusal::rejected, "%");
        return false;
    }
    if (words.units && words.units != (m_inchOutput ? 20 : 21)) {
        RefuseWord(SPostRefusal::otherUnits, GWord(line(), words.units * 10));
        return false;
    }
    // A work offset or origin is the frame the stock was set up in while no
    // line has moved the machine to a place of the program; later, it moves
    // every line after it.
    if ((words.frame && m_moved && words.frame != m_frame) || (words.origin && m_moved)) {
        RefuseWord(SPostRefusal::frameAfterMove, GWord(line(), words.origin ? 920 : words.frame));
        return false;
    }
    if (words.frame)
        m_frame = words.frame;
    if (words.distance == 91 && !m_incremental)
        m_incrementalCause.assign(line());
    if (words.distance)
        m_incremental = words.distance == 91;
    // The writer's numbers are absolute: read as relative they take the
    // machine elsewhere than the program means.
    if (m_incremental && absoluteFromVariables) {
        RefuseWord(SPostRefusal::relative, GWord(m_incrementalCause, 910), m_incrementalCause);
        return false;
    }
    return true;
}

void CPostMachine::Follow(const SMachineLine& words, bool fromTemplate, const Motion& motion,
                          CMaterialGuard& guard)
{
    bool placesFromVariables = false;
    if (!fromTemplate) {
        placesFromVariables = m_placesFromVariables && (words.given & SMachineLine::kPlaces);
    } else {
        for (int k = 0; k < 3; ++k)
            placesFromVariables =
                placesFromVariables || (!(words.literals >> k & 1) && words.noted[k] != Word::none &&
                                        (m_notedWords >> SMachineLine::Index(words.noted[k]) & 1));
    }
    if (!FollowModes(words, placesFromVariables))
        return;
    if (words.motion >= 0 && words.motion <= 3)
        m_motion = words.motion;
    else if (words.motion == SMachineLine::kCancelMotion)
        m_motion = -1;

    LineValues v;
    for (unsigned m = words.given; m; m &= m - 1) {
        const int k = __builtin_ctz(m);
        if (Value(words, Word(k + 1), v.value[k]))
            v.given |= 1u << k;
    }
    Place start{{m_at[0], m_at[1], m_at[2]}}, target = start;
    for (int a = 0; a < 3; ++a)
        if (v.given >> a & 1)
            target.v[a] = m_incremental ? start.v[a] + v.value[a] : v.value[a];
    // Down by a relative number from a height not known: an unknown place
    // lies above the stock, but not how far.
    if (m_incremental && (v.given >> kZ & 1) && std::isnan(start.v[kZ]) && Drawing(kZ, v.value[kZ]) < 0) {
        Refuse(SPostRefusal::downFromUnknown, kUnknown, m_lost[kZ] ? m_cause : std::string_view(), Held());
        return;
    }

    // The motion: the line's word or the one in force; the writer's where
    // no motion word has been written.
    Motion::Kind kind;
    bool clockwise;
    WayOf(words.motion >= 0 && words.motion <= 3 ? words.motion : m_motion, motion, kind, clockwise);
    // The centre's words stand only on an arc.
    if (kind != Motion::arc && (words.given & SMachineLine::kArcWords)) {
        const char letter = words.given & SMachineLine::Bit(Word::i)   ? 'I'
                            : words.given & SMachineLine::Bit(Word::j) ? 'J'
                                                                       : 'R';
        RefuseWord(SPostRefusal::rejected, LetterWord(LinePiece(m_text, m_lineIndex), letter));
        return;
    }
    const bool circle = kind == Motion::arc && (v.given & SMachineLine::kArcWords) != 0;
    // A machine coordinate is a place the program does not know, whatever its number.
    const bool moves = words.reference || (words.machineCoordinates && (v.given & 7)) ||
                       (!(Same(target.v[0], start.v[0]) && Same(target.v[1], start.v[1]) &&
                          Same(target.v[2], start.v[2]))) ||
                       (circle && !words.machineCoordinates);

    // The tool in the holder while the line runs, as the controller runs
    // its words: T selects, M6 changes to the tool selected before the
    // motion, G43 measures with a length after it, a stop comes last. The
    // new tool appears where the machine stands; moving on the line of its
    // change word, either may be in the holder.
    const int heldBefore = m_held;
    const Holder before = Held();
    if (v.given & SMachineLine::Bit(Word::tool))
        m_selected = int(v.value[SMachineLine::Index(Word::tool)]);
    if (words.toolChange) {
        NoteHeldCause();
        if (!TakeTool(m_selected, guard))
            return;
    }
    if (words.length == SMachineLine::lengthOn) {
        const int k = SMachineLine::Index(Word::length);
        m_length = v.given >> k & 1 ? int(v.value[k]) : m_held;
        m_lengthCause.assign(LinePiece(m_text, m_lineIndex));
    } else if (words.length == SMachineLine::lengthOff) {
        m_length = kNoLength;
    }
    Holder holder = Held();
    if (words.toolChange && moves && heldBefore != m_held) {
        holder.tools[1] = before.tools[0];
        holder.count = 2;
        holder.unknown = holder.unknown || before.unknown;
    }
    if (moves && !CheckHeldTool(words))
        return;
    if (moves)
        FollowMove(words, kind, clockwise, motion, v, start, target, guard, holder);
    if (m_refusal.kind != SPostRefusal::none)
        return;
    // A reference move, or one in machine coordinates, goes where the frame
    // plays no part.
    m_moved = m_moved || (moves && !words.reference && !words.machineCoordinates);
    FollowStop(words, v, guard);
}

void CPostMachine::FollowStop(const SMachineLine& words, const LineValues& v, CMaterialGuard& guard)
{
    if (v.given & SMachineLine::Bit(Word::tool))
        m_named = int(v.value[SMachineLine::Index(Word::tool)]);
    const int32_t commented =
        words.commentVariable ? CommentTool(LinePiece(m_text, m_lineIndex)) : words.commentTool;
    if (commented >= 0)
        m_named = commented;
    if (!words.stop && !words.optionalStop)
        return;
    if (words.stop && m_named != kUnchosen) {
        if (m_named != m_held) {
            NoteHeldCause();
            TakeTool(m_named, guard);
        }
        return;
    }
    m_stopLine.assign(LinePiece(m_text, m_lineIndex));
    m_stopOptional = !words.stop;
    m_stopWhere = m_where;
    m_stopToolpath = m_toolpath;
}

void CPostMachine::NoteHeldCause()
{
    m_heldCause.assign(LinePiece(m_text, m_lineIndex));
    m_heldWhere = m_where;
    m_heldToolpath = m_toolpath;
}

void CPostMachine::FollowMove(const SMachineLine& words, Motion::Kind kind, bool clockwise,
                              const Motion& motion, const LineValues& v, const Place& start,
                              const Place& target, CMaterialGuard& guard, const Holder& holder)
{
    if (words.reference || words.machineCoordinates) {
        FollowReference(words, v.given & 7, start, target, guard, holder);
        return;
    }
    for (int a = 0; a < 3; ++a)
        m_at[a] = target.v[a];
    // The machine's height never written while the program means to be
    // below the stock top: it cuts or rapids at whatever height it stands.
    if (std::isnan(target.v[kZ]) && !m_lost[kZ] && motion.level < guard.StockTop() - guard.Slack()) {
        Refuse(SPostRefusal::noHeight, motion.level, {}, holder);
        return;
    }
    double cx = kUnknown, cy = kUnknown;
    if (kind == Motion::arc && !ArcCentre(v, start, target, clockwise != m_mirrored, cx, cy))
        return;
    Judge(kind, clockwise, cx, cy, start, guard, holder);
    // Known again: unknown later only by a reference move of its own.
    for (int a = 0; a < 3; ++a)
        m_lost[a] = m_lost[a] && std::isnan(m_at[a]);
}

void CPostMachine::FollowReference(const SMachineLine& words, unsigned named, const Place& start,
                                   const Place& target, CMaterialGuard& guard, const Holder& holder)
{
    Place at = start;
    if (words.reference) {
        // G28 and G30 go through the point their words give first.
        if (named) {
            at = target;
            m_at[0] = at.v[0], m_at[1] = at.v[1], m_at[2] = at.v[2];
            if (!Rapid(start, at, guard, holder))
                return;
        } else {
            named = 7;
        }
    }
    // Then the named axes at once to where the machine's settings put them,
    // taken to lie above the stock: sideways, the way is not known.
    const double level = Drawing(kZ, at.v[kZ]);
    if ((named & 3) && level < guard.StockTop() - guard.Slack()) {
        Refuse(SPostRefusal::unplaced, level, LinePiece(m_text, m_lineIndex), holder);
        return;
    }
    for (int a = 0; a < 3; ++a)
        if (named >> a & 1) {
            m_at[a] = kUnknown;
            m_lost[a] = true;
        }
    m_cause = LinePiece(m_text, m_lineIndex);
}

bool CPostMachine::Rapid(const Place& from, const Place& to, CMaterialGuard& guard, const Holder& holder)
{
    const double x0 = Drawing(kX, from.v[kX]), y0 = Drawing(kY, from.v[kY]), z0 = Drawing(kZ, from.v[kZ]);
    const double x1 = Drawing(kX, to.v[kX]), y1 = Drawing(kY, to.v[kY]), z1 = Drawing(kZ, to.v[kZ]);
    if (!CheckKnownBelow(holder, std::fmin(z0, z1), guard))
        return false;
    for (int i = 0; i < holder.count; ++i) {
        const CTool* tool = holder.tools[i];
        if (!tool)
            continue;
        UseTool(*tool, guard);
        if (!guard.RapidMove(x0, y0, z0, x1, y1, z1)) {
            const CMaterialGuard::Fault& at = guard.GetFault();
            Refuse(SPostRefusal::intoMaterial, at.z, {}, holder, tool);
            m_refusal.x = at.x;
            m_refusal.y = at.y;
            return false;
        }
    }
    return true;
}

void CPostMachine::Judge(Motion::Kind kind, bool clockwise, double cx, double cy, const Place& start,
                         CMaterialGuard& guard, const Holder& holder)
{
    const Place at{{m_at[0], m_at[1], m_at[2]}};
    const double x0 = Drawing(kX, start.v[kX]), y0 = Drawing(kY, start.v[kY]), z0 = Drawing(kZ, start.v[kZ]);
    const double x1 = Drawing(kX, at.v[kX]), y1 = Drawing(kY, at.v[kY]), z1 = Drawing(kZ, at.v[kZ]);
    if (kind != Motion::rapid)
        for (double z : {z0, z1})
            if (std::isfinite(z))
                m_lowestFeed = std::min(m_lowestFeed, z);
    if (!CheckKnownBelow(holder, std::fmin(z0, z1), guard))
        return;
    // With both tools in question, or one of no known size, what a feed
    // takes is not known.
    const bool credit = kind != Motion::rapid && holder.count == 1 && !holder.unknown;
    if (credit)
        UseTool(*holder.tools[0], guard);
    if (!Finite(x0, y0, z0, x1, y1, z1)) {
        // Straight down onto a known place from an unknown height, which lies
        // above the stock: judged all the way down.
        if (Finite(x0, y0, x1, y1, z1) && x0 == x1 && y0 == y1) {
            if (kind == Motion::rapid)
                Rapid(start, at, guard, holder);
            else if (credit)
                guard.FeedDown(x1, y1, z1);
            return;
        }
        // Any other way from or to an unknown place must stay above the stock.
        double lowest = kNone;
        bool lost = false;
        for (int a = 0; a < 3; ++a)
            lost = lost || ((std::isnan(start.v[a]) || std::isnan(at.v[a])) && m_lost[a]);
        for (double z : {z0, z1})
            if (std::isfinite(z))
                lowest = std::min(lowest, z);
        if (lowest < guard.StockTop() - guard.Slack())
            Refuse(SPostRefusal::unplaced, lowest, lost ? m_cause : std::string_view(), holder);
        return;
    }
    if (kind == Motion::rapid) {
        Rapid(start, at, guard, holder);
        return;
    }
    if (!credit)
        return;
    if (kind == Motion::arc) {
        // An arc of no known centre took no known way.
        if (std::isfinite(cx) && std::isfinite(cy))
            guard.FeedArcMove(Drawing(kX, cx), Drawing(kY, cy), x0, y0, z0, x1, y1, z1, clockwise);
        else
            guard.FeedDown(x1, y1, z1);
        return;
    }
    guard.FeedMove(x0, y0, z0, x1, y1, z1);
}

bool CPostMachine::ArcCentre(const LineValues& v, const Place& start, const Place& end, bool clockwise,
                             double& cx, double& cy)
{
    const int kI = SMachineLine::Index(Word::i), kJ = SMachineLine::Index(Word::j),
              kR = SMachineLine::Index(Word::radius);
    auto given = [&](int k) { return (v.given >> k & 1) != 0; };
    const bool offsets = given(kI) || given(kJ);
    // The controller's allowances, in the file's units: a radius below
    // kZero is none; the radii to the ends of a centre's arc may differ by
    // kSpiral, or by a thousandth of the radius up to a hundred times that.
    // A hair less here: at the very bound its sums may fall either way.
    const double hair = 1 - 1e-9;
    const double kZero = (m_inchOutput ? 0.00005 : 0.00005 * 25.4) * hair;
    const double kSpiral = (m_inchOutput ? 0.002 : 0.02) * std::sqrt(2.0) * hair, kRelative = 0.001 * hair;
    if (offsets && given(kR)) {
        RefuseArc(SPostRefusal::centreAndRadius);
        return false;
    }
    if (!offsets && !given(kR)) {
        RefuseArc(SPostRefusal::noCentre);
        return false;
    }
    // The drawing keeps circles only where X and Y have one scale.
    if (std::fabs(std::fabs(m_scale[kX]) - std::fabs(m_scale[kY])) >
        1e-12 * std::max(std::fabs(m_scale[kX]), std::fabs(m_scale[kY]))) {
        RefuseWord(SPostRefusal::ellipse, {});
        m_refusal.scaleX = m_scale[kX];
        m_refusal.scaleY = m_scale[kY];
        return false;
    }
    const double x0 = start.v[kX], y0 = start.v[kY], x1 = end.v[kX], y1 = end.v[kY];
    // From or to a place not known: the way is judged as such (Judge).
    if (!Finite(x0, y0, x1, y1))
        return true;
    if (offsets) {
        // Relative to the start, as the controller reads I and J (G91.1); a
        // word left out is 0.
        cx = x0 + (given(kI) ? v.value[kI] : 0.0);
        cy = y0 + (given(kJ) ? v.value[kJ] : 0.0);
        const double r0 = std::hypot(cx - x0, cy - y0), r1 = std::hypot(cx - x1, cy - y1);
        const double error = std::fabs(r0 - r1), relative = error / std::max(r0, r1);
        if (r0 < kZero || r1 < kZero) {
            RefuseArc(SPostRefusal::zeroRadius, r0, r1);
            return false;
        }
        if (error > 100 * kSpiral || (relative > kRelative && error > kSpiral)) {
            RefuseArc(SPostRefusal::radiiDiffer, r0, r1);
            return false;
        }
        return true;
    }
    // On the side that makes the arc shorter than a half circle; the longer
    // one for a negative radius. A radius short of half the way by no more
    // than kZero reaches it.
    const double r = v.value[kR], dx = x1 - x0, dy = y1 - y0;
    const double chord = std::hypot(dx, dy), half = chord / 2;
    if (x0 == x1 && y0 == y1) {
        RefuseArc(SPostRefusal::endsAtStart, std::fabs(r));
        return false;
    }
    if (half - std::fabs(r) > kZero) {
        RefuseArc(SPostRefusal::radiusTooShort, std::fabs(r), half);
        return false;
    }
    const double off = std::sqrt(std::max(r * r - half * half, 0.0));
    const double side = (clockwise ? -1.0 : 1.0) * (r < 0 ? -1.0 : 1.0);
    cx = x0 + dx / 2 - side * off * dy / chord;
    cy = y0 + dy / 2 + side * off * dx / chord;
    return true;
}

void CPostMachine::RefuseArc(SPostRefusal::ArcFault fault, double radius1, double radius2)
{
    RefuseWord(SPostRefusal::arcNotCut, {});
    m_refusal.arc = fault;
    m_refusal.radius1 = radius1;
    m_refusal.radius2 = radius2;
}

void CPostMachine::Refuse(SPostRefusal::Kind kind, double z, std::string_view cause, const Holder& holder,
                          const CTool* tool)
{
    m_refusal.kind = kind;
    m_refusal.where = m_where;
    m_refusal.line = LinePiece(m_text, m_lineIndex);
    m_refusal.cause = cause;
    m_refusal.z = z;
    if (!tool)
        tool = holder.count > 1 ? nullptr : holder.tools[0];
    if (!tool)
        tool = m_pTool;
    m_refusal.tool = tool ? tool->m_strDescription : std::string();
    DescribeTools(m_refusal);
}

void CPostMachine::RefuseWord(SPostRefusal::Kind kind, std::string_view word, std::string_view cause)
{
    m_refusal.kind = kind;
    m_refusal.where = m_where;
    m_refusal.line = LinePiece(m_text, m_lineIndex);
    m_refusal.word = word;
    m_refusal.cause = cause;
    m_refusal.inchOutput = m_inchOutput;
    m_refusal.tool = m_pTool ? m_pTool->m_strDescription : std::string();
    DescribeTools(m_refusal);
}
