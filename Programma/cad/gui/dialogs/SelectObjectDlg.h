#pragma once

#include "ui/ContextDialog.h"

#include <cstdint>
#include <vector>

class QTreeWidget;

// What the pick dialog asks of the view it picks in: show the candidate with
// that id highlighted (-1: none), and repaint at once.
class IPickHighlighter
{
public:
    virtual ~IPickHighlighter() = default;
    virtual void HighlightCandidate(int32_t id) = 0;
    virtual void RedrawCandidates() = 0;
};

// Dialog 319 "Select single object :": the elements under a click, one row
// each (kind, id); the element of the current row blinks in the view until
// one is confirmed. The dialog sits at the top left corner of the screen.
class CSelectObjectDlg : public CContextDialog
{
    Q_OBJECT
public:
    enum { IDD = 319, IDC_LIST = 1000 };

    explicit CSelectObjectDlg(IPickHighlighter* view, QWidget* parent = nullptr);
    ~CSelectObjectDlg() override;

    // Set by the caller before the dialog runs.
    std::vector<int32_t> ids;
    std::vector<int32_t> kinds;
    // After IDOK: the row selected at OK, else the one selected last, else -1.
    int chosen = -1;

    QTreeWidget* GetList() const { return m_list; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void moveEvent(QMoveEvent* event) override;

private:
    void FillList();
    void OnRowChanged();

    IPickHighlighter* m_view;
    QTreeWidget* m_list = nullptr;
};
