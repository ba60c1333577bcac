#pragma once

#include <string>
#include <vector>

// The named length units of "TavroFoam.uni" in the user data folder: one unit
// a line, name and abbreviation in double quotes, the factor (millimetres per
// unit) and the selectable flag (1 or 0).
class CUnitsTable
{
public:
    struct Unit {
        std::string name;
        std::string abbreviation;
        double factor = 0.0;     // millimetres per unit
        double selectable = 0.0; // offered when above 0.5
    };

    // An item of a unit combo: its text and its data, the unit's index.
    struct ComboItem {
        std::string text;
        int unitIndex;
    };

    // Reads the units file; a file that cannot be read is reported and leaves
    // the table empty. Blank lines are skipped; a line with unreadable fields is
    // kept with what was read.
    CUnitsTable();
    virtual ~CUnitsTable() = default;

    static std::string FilePath();

    int GetCount() const { return static_cast<int>(m_units.size()); }
    const std::vector<Unit>& GetUnits() const { return m_units; }

    // The units a combo offers, in file order: only millimetre- and inch-based
    // units (factor 1 or 25.4) flagged selectable.
    std::vector<ComboItem> GetComboItems() const;
    // The item a refilled combo selects: the first whose text starts with the
    // previous selection's text (ignoring case, as a combo's search does),
    // else the first item; -1 for no items.
    static int FindComboSelection(const std::vector<ComboItem>& items, const std::string& previousText);

    // The unit at a combo item's data; false when no unit has that index.
    bool GetUnit(int unitIndex, std::string& name, std::string& abbreviation, double& factor) const;
    // The first unit whose factor is within 1e-7 of the given one; the outputs
    // stay unchanged when none is.
    void FindByFactor(std::string& name, std::string& abbreviation, double factor) const;

private:
    std::vector<Unit> m_units;
};
