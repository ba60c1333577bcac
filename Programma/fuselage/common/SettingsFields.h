#pragma once

#include "fuselage/common/StoredRange.h"

#include <cstdint>
#include <string>

class CPointList;
class CSettingsFile;
class CStoredDWordArray;

// One walk over a record's keys serves its reader and its writer, so the
// two cannot drift apart: the walk runs on a const record to write it and on
// a plain one to read it, and each field goes the way its constness says.
// Reading, a missing key, or a number that is not finite, gives the default,
// and a number beyond the field's range is taken to its nearer end. Every key
// is the prefix followed by the key's name, in the record's section. A walk
// is made for writing or for reading; a field of the other constness is a
// slip of the walk and is left alone, so that a save can never read over the
// record it saves.
class CSettingsFields
{
public:
    enum Direction { Reading, Writing };
    CSettingsFields(CSettingsFile& settings, Direction direction, std::string section,
                    std::string prefix = {});

    void Int(const std::string& key, int32_t& value, int32_t defaultValue,
             const CStoredRange& range = kStoredAnyNumber);
    void Int(const std::string& key, const int32_t& value, int32_t defaultValue,
             const CStoredRange& range = kStoredAnyNumber);
    // Kept in 16 bits: what is read is cut to them.
    void Short(const std::string& key, int16_t& value, int16_t defaultValue);
    void Short(const std::string& key, const int16_t& value, int16_t defaultValue);
    void Double(const std::string& key, double& value, double defaultValue,
                const CStoredRange& range = kStoredAnyNumber);
    void Double(const std::string& key, const double& value, double defaultValue,
                const CStoredRange& range = kStoredAnyNumber);
    void Text(const std::string& key, std::string& value, const std::string& defaultValue);
    void Text(const std::string& key, const std::string& value, const std::string& defaultValue);
    // Keys key_NumItems, then key_#<i>_x and key_#<i>_y; the range holds for
    // both coordinates.
    void Points(const std::string& key, CPointList& list, const CStoredRange& range = kStoredAnyNumber);
    void Points(const std::string& key, const CPointList& list, const CStoredRange& range = kStoredAnyNumber);
    // Keys key_NumItems, then key_#<i>.
    void Words(const std::string& key, CStoredDWordArray& array);
    void Words(const std::string& key, const CStoredDWordArray& array);

    bool Reads() const { return m_direction == Reading; }
    CSettingsFile& Settings() const { return m_settings; }
    const std::string& Section() const { return m_section; }
    std::string Key(const std::string& name) const { return m_prefix + name; }

private:
    CSettingsFile& m_settings;
    Direction m_direction;
    std::string m_section;
    std::string m_prefix;
};
