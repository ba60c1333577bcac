#pragma once

#include "cad/gui/SelPropertiesDlg.h"

#include <QString>

class CElement;
class CPropertyEditItem;
class CPropertyStyledComboItem;
class CPropertyComboItem;

// The property of a row's number field holding the text the row showed:
// only a text typed over it is checked.
inline constexpr char kShownTextProperty[] = "shownText";

// The value of a combo entry: the styled combo's own value, else the
// entry's data.
int ComboItemValue(QComboBox* combo, int index);

// Builds the grid rows of one group of the properties dialog.
class CSelPropertiesDlg::Rows
{
public:
    Rows(CSelPropertiesDlg& dialog, CPropertyGroup& group);
    void Build();

private:
    CPropertyTreeItem* Category(int stringId);
    CPropertyTreeItem* Category(const QString& label);
    CPropertyEditItem* Edit(CPropertyTreeItem* cat, int key, const QString& label, bool readOnly);
    CPropertyEditItem* Number(CPropertyTreeItem* cat, int key, const QString& label, double value,
                              int decimals, bool varies, bool readOnly);
    CPropertyComboItem* Combo(CPropertyTreeItem* cat, int key, const QString& label);
    CPropertyStyledComboItem* Styled(CPropertyTreeItem* cat, int key, const QString& label, int imageWidth);
    // -1 the first entry, -2 the second, else the first with that value;
    // a varies entry when the values disagree.
    void Select(QComboBox* combo, int key, int value);
    void SelectNamed(QComboBox* combo, int key, const std::string& name, int firstNamed);
    void AddButton(CPropertyTreeItem* cat, int key, int textId, int command);
    void AddVertexTable(CPropertyTreeItem* cat, CElement& element, bool angleColumn, bool lengthColumn);
    QString Label(int stringId) const;
    QString WithUnit(int stringId, const QString& unit) const;

    void General();
    void Geometry();
    void Circle();
    void Point();
    void Region();
    void Text();
    void Rtf();
    void Dimension();

    CSelPropertiesDlg& m_dlg;
    CPropertyGroup& m_group;
    CKeyedPropertyTreeCtrl* m_grid;
    QString m_varies;
    QString m_lengthUnit;
    QString m_areaUnit;
    bool m_one;
};
