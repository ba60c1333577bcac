#pragma once

#include "core/ColorRef.h"

#include <QComboBox>
#include <QFont>

class QCheckBox;

// A combo of the smoothly scalable font families, each drawn in its own
// face; filled one event-loop turn after creation.
class CFontComboBox : public QComboBox
{
    Q_OBJECT
public:
    enum : int { ID_FONT_COMBO = 32787 };

    explicit CFontComboBox(QWidget* parent = nullptr);

    void FillFontList();
    // The selected index; -1 (out unchanged) without a selection.
    int GetSelectedLogFont(QFont* out) const;

    COLORREF m_clrSelBack;
    COLORREF m_clrText;
    COLORREF m_clrSelText;
    COLORREF m_clrBack;
};

// Check box <-> one-byte boolean: save reads any checked or partly checked
// state as true.
void DDX_CheckBool(bool saveAndValidate, QCheckBox* control, bool& value);
