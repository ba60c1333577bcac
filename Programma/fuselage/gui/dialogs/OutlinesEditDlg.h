#pragma once

#include "core/MioMemFile.h"
#include "ui/ContextDialog.h"

#include <map>

class CChildViewOutlines;
class CProgetto;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QSlider;

// Dialog 490: the project's outlines reshaped with the mouse in the outline
// editor. The entity list as it was at opening is kept in memory: Cancel
// after changes asks before it puts that list back; OK keeps the changes and
// drops the erased elements for good.
class COutlinesEditDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 490 };
    enum : int {
        IDC_VIEW = 1000,
        IDC_STATUS = 1007,
        IDC_TRANSPARENCY = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
        IDC_MEASURE = 1019,
        IDC_TRANSPARENCY_LABEL = 1023,
        IDC_UNDO = 1025,
        IDC_REDO = 1026,
        IDC_ADD_SMOOTH = 1027,
        IDC_ADD_CORNER = 1028,
        IDC_DELETE = 1029,
        IDC_SHOW_FORMERS = 1035,
    };

    explicit COutlinesEditDlg(CProgetto* project, QWidget* parent = nullptr);
    ~COutlinesEditDlg() override;

    CChildViewOutlines* GetView() const { return m_view; }
    QAbstractButton* GetButton(int id) const;
    void OnShowFormers();
    // Undo and redo enabled as the view allows.
    void UpdateUndoButtons();

    int m_bShowFormers = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    void OnOK() override;
    void OnCancel() override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddCommand(int buttonId, const char* shortcut, void (COutlinesEditDlg::*handler)());
    void Undo();
    void Redo();

    CProgetto* m_pProject = nullptr;
    CChildViewOutlines* m_view = nullptr;
    QCheckBox* m_showFormers = nullptr;
    QLabel* m_status = nullptr;
    QSlider* m_transparency = nullptr;
    // The dialog and its edge-following controls as first laid out.
    QSize m_placedSize;
    std::map<int, QRect> m_placed;
    CMioMemFile m_MemFile{1024};
};
