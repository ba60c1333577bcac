#pragma once

#include "drawing/gui/LayerCellList.h"

#include <QPointer>
#include <QStringList>

class CLayerCategory;
class CLayerFilter;
class QComboBox;

// The filters of a layer category, one row each. A click in a cell edits
// the filter: ids and the name pattern in place, switches cycling through
// free, off and on, the colour and line weight through their choosers (a
// second click frees them), the line-type and file patterns from drop-down
// lists, the file type through its four values. Each change is told with
// cellChanged(row, column).
class CLayerFilterListCtrl : public CLayerCellList
{
    Q_OBJECT

public:
    enum : int {
        IMAGE_FILTER = 0,
        IMAGE_SWITCHES = 1, // off/on pairs of On, Add, Lock, Select, Snap, Print
        IMAGE_COLORS = 13,  // colour c at 12 + c
    };

    explicit CLayerFilterListCtrl(QWidget* parent = nullptr, int id = 0);

    // What the two drop-down cells offer.
    void SetHostLists(const QStringList& lineTypeNames, const QStringList& fileNames);
    void SetCategory(CLayerCategory* category);

    void SetupColumns();
    void BuildImageList();
    void Fill();
    void OnCellClick(int row, int column) override;
    // The drop-down chooser open over a cell, null when none.
    QComboBox* GetDropDown() const { return m_dropDown; }

protected:
    bool EndEdit(bool commit) override;

private:
    CLayerFilter* FilterOfRow(int row) const;
    void ShowFilter(int row, const CLayerFilter& filter);
    // Opens the drop-down over the cell; a choice is stored by store.
    void OpenDropDown(int row, int column, const QStringList& items, const QString& preset);

    CLayerCategory* m_category = nullptr;
    QStringList m_lineTypeNames;
    QStringList m_fileNames;
    QPointer<QComboBox> m_dropDown;
};
