#pragma once

#include <cstdint>
#include <map>
#include <string>

// Per font face, the em height divided by the height of "Pp" from the top
// of the P to the bottom of the p: texts are sized by letter height, fonts
// by em. Measured once per face and kept in "FontsSizeK.txt".
class CFontSizeTable : public std::map<std::string, std::string>
{
public:
    CFontSizeTable() = default;
    // Writes the file back when it was loaded from one.
    virtual ~CFontSizeTable();
    CFontSizeTable(const CFontSizeTable&) = delete;
    CFontSizeTable& operator=(const CFontSizeTable&) = delete;

    // Records of two quoted fields: face, factor. A missing file leaves the
    // table empty, without a message.
    void Load(const std::string& path);
    // How many times the table was loaded: a factor kept elsewhere is good
    // while this stays (a face's first answer is every later one).
    uint64_t LoadCount() const { return m_loads; }
    // The cached factor, or a new measure cached as "%.6lf". Faces are
    // compared exactly.
    double GetFactor(const std::string& face);
    // Writes every entry; the old file is kept when the write fails.
    bool Save() const;

    std::string path;

private:
    uint64_t m_loads = 0;
};

// 300 / (inked height of "Pp" at an em of 300 pixels, less 3); 1.0 when
// nothing or too much is inked.
double MeasureFontSizeFactor(const std::string& face);

// The factor from the inked rows of a 700 x 500 picture of "Pp": top is
// the first inked row + 1, bottom the last inked row - 1.
double FontSizeFactorFromRows(int firstInkedRow, int lastInkedRow);
