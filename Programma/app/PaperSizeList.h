#pragma once

#include "core/PointList.h"

#include <string>
#include <vector>

class QComboBox;

// The named paper formats of "PSize.ini" in the user data folder, in file
// order. Sizes are millimetres: x = width, y = height, flag = commonly used.
// Combo items carry i + 1 for format i as stored and -(i + 1) for it rotated.
class CPaperSizeList
{
public:
    CPaperSizeList();
    virtual ~CPaperSizeList();

    void Load();
    void Clear();
    int GetCount() const { return static_cast<int>(names.size()); }

    // The first format of that name (ignoring case); 210 x 297 and false when
    // none has it. common may be null.
    bool FindByName(const std::string& name, double& width, double& height, int* common) const;

    // Both orientations of every format; pre-selects the one whose size less
    // 15 across and 40 down is width x height, else the item selected before.
    void FillFormatCombo(QComboBox* combo, bool onlyCommon, const std::string& name, double width,
                         double height) const;
    // The orientations strictly larger than minWidth x minHeight, captions in
    // the current unit.
    void FillFittingCombo(QComboBox* combo, bool onlyCommon, double minWidth, double minHeight) const;
    // 0 with nothing written when the combo has no selection.
    int GetSelection(const QComboBox* combo, std::string& name, double& width, double& height,
                     uint8_t& rotated) const;

    std::vector<std::string> names;
    CPointList sizes;
};
