#pragma once

#include "core/MioMemFile.h"
#include "ui/ContextDialog.h"

class CCadDrawing;
class CChildViewLabels;
class QAbstractButton;
class QLabel;
class QMenuBar;

// Dialog 546: the labels of one nested sheet moved, turned or deleted in
// place. OK keeps the edits (erased labels removed for good); Cancel puts
// the sheet back as it was when the dialog opened, asking first when
// something can be undone.
class CLabelsPositionDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 546,
        IDC_STATUS = 1007,
        IDC_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
        IDC_MEASURE = 1019,
        IDC_UNDO = 1025,
        IDC_REDO = 1026,
        IDC_DELETE = 1027,
        IDC_VIEW = 1000
    };
    // Menu 472: each command does what its button does.
    enum : unsigned {
        ID_FIT = 32773,
        ID_ZOOM_IN = 32774,
        ID_ZOOM_OUT = 32775,
        ID_MEASURE = 32791,
        ID_UNDO = 33152,
        ID_REDO = 33227
    };

    CLabelsPositionDlg(CCadDrawing& sheet, QWidget* parent = nullptr);
    ~CLabelsPositionDlg() override;

    CChildViewLabels* GetView() const { return m_view; }
    QAbstractButton* GetButton(int id) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildMenu();
    void UpdateUndoButtons();

    CCadDrawing& m_sheet;
    CChildViewLabels* m_view = nullptr;
    QLabel* m_status = nullptr;
    QMenuBar* m_menuBar = nullptr;
    int m_nMenuHeight = 0;
    CMioMemFile m_MemFile{1024};
};

// Runs the dialog on the sheet; true after OK.
bool RunLabelsPositionDialog(CCadDrawing& sheet, QWidget* parent);
