#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CMaterialGuard;

// The machine as the written lines move it. The numbers of its position
// words are the ones the text of each line holds, so that the material
// guard follows the moves the file gives the machine: rounded to the post's
// decimals, scaled and in its units, left out where a template leaves them
// out. An axis no line has written yet is unknown (NaN).
class CPostMachine
{
public:
    // The variables a machine moves by: X, Y, Z with their home twins, the
    // arc centre relative to the start (I, J) or absolute (IA, JA), and
    // the arc radius.
    enum class Word : uint8_t { none, x, y, z, i, j, ia, ja, radius };
    static Word WordOf(const std::string& name);

    // How the lines being written move the machine: at rapid feed (also
    // every line outside the moves), in a straight feed, or along an arc
    // whose centre the writer meant to be (cx, cy), in document units.
    struct Motion {
        enum Kind : uint8_t { rapid, feed, arc } kind = rapid;
        bool clockwise = false;
        double cx = 0.0, cy = 0.0;
    };

    // Nothing written yet.
    void Reset();
    void BeginLine();
    // A number a line wrote, as a reader of its text takes it, and its
    // variable's scale. The machine takes written over scale in output
    // units; NaN where that is no number.
    void Note(Word word, double written, double scale);
    // Hands the guard what the line did, from where the machine stood
    // before it to where it stands now; unitFactor: output units per
    // document unit.
    void EndLine(const Motion& motion, double unitFactor, CMaterialGuard& guard) const;

    // The place in output units; NaN on an axis not written yet.
    double X() const { return m_at[0]; }
    double Y() const { return m_at[1]; }
    double Z() const { return m_at[2]; }

private:
    // The centre the line's arc words give, in output units; (cx, cy)
    // stays where they give none. False for a radius over no chord.
    bool ArcCentre(bool clockwise, double& cx, double& cy) const;

    double m_at[3];
    double m_lineStart[3];
    // I, J, IA, JA and the radius the line wrote, by bit.
    double m_arc[5];
    unsigned m_arcWords = 0;
};
