/*
 * Loads named length units from a text file and serves them to unit combos and to lookups by index
 * or factor. The constructor fills the table once, and a unit's position in it is the index that
 * combo items carry and GetUnit accepts. Since the combo list is filtered, item positions and unit
 * indices can differ.
 */
#include "core/UnitsTable.h"

#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "core/RecordParser.h"
#include "core/TextFile.h"

#include <cctype>
#include <cmath>

namespace {

const double kFactorTolerance = 1e-7;

// Factors come from text, so they are compared with a tolerance rather than exactly.
bool NearFactor(double a, double b)
{
    return std::fabs(a - b) < kFactorTolerance;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    // An empty prefix matches any text.
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char can hold for
        // accented letters; hence the casts.
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

} // namespace

std::string CUnitsTable::FilePath()
{
    return g_strUserDataFolder + "TavroFoam.uni";
}

CUnitsTable::CUnitsTable()
{
    const std::string path = FilePath();
    std::vector<std::string> lines;
    CFileException error;
    if (!ReadTextFileLines(path, lines, &error)) {
        ReportFileException(path, error);
        return;
    }

    CRecordParser parser;
    m_units.reserve(lines.size());
    for (std::string& record : lines) {
        // A blank line (an editor's last line, a separator) is no unit: read as
        // one it gave two "Record empty" boxes and a unit without a name.
        if (record.find_first_not_of(" \t") == std::string::npos)
            continue;
        record += '\n';
        Unit unit;
        // Each call takes the next field of the record, so the order here has to follow the order
        // in the file.
        parser.NextTextField(record, unit.name);
        parser.NextTextField(record, unit.abbreviation);
        parser.NextDouble(record, unit.factor);
        parser.NextDouble(record, unit.selectable);
        m_units.push_back(std::move(unit));
    }
}

std::vector<CUnitsTable::ComboItem> CUnitsTable::GetComboItems() const
{
    std::vector<ComboItem> items;
    for (size_t i = 0; i < m_units.size(); ++i) {
        const Unit& unit = m_units[i];
        bool metricOrInch = NearFactor(unit.factor, 1.0) || NearFactor(unit.factor, 25.4);
        // The item keeps the table index: if the first unit is filtered out, the second becomes
        // item 0 with index 1. The flag is read as a number, so 0.5 separates 0 from 1.
        if (unit.selectable > 0.5 && metricOrInch)
            items.push_back({unit.name, static_cast<int>(i)});
    }
    return items;
}

int CUnitsTable::FindComboSelection(const std::vector<ComboItem>& items, const std::string& previousText)
{
    // An empty previous text selects the first item, as the fallback does.
    for (size_t i = 0; i < items.size(); ++i) {
        if (StartsWithNoCase(items[i].text, previousText))
            return static_cast<int>(i);
    }
    return items.empty() ? -1 : 0;
}

bool CUnitsTable::GetUnit(int unitIndex, std::string& name, std::string& abbreviation, double& factor) const
{
    // An index out of range, such as the -1 of an empty combo, leaves the outputs untouched.
    if (unitIndex < 0 || unitIndex >= GetCount())
        return false;
    const Unit& unit = m_units[static_cast<size_t>(unitIndex)];
    name = unit.name;
    abbreviation = unit.abbreviation;
    factor = unit.factor;
    return true;
}

void CUnitsTable::FindByFactor(std::string& name, std::string& abbreviation, double factor) const
{
    // With several units of equal factor, file order decides.
    for (const Unit& unit : m_units) {
        if (NearFactor(unit.factor, factor)) {
            name = unit.name;
            abbreviation = unit.abbreviation;
            return;
        }
    }
}
