#pragma once

#include <QSplitter>
#include <QString>

// A two-pane splitter that keeps its pane sizes, and which pane is hidden,
// in the settings (section "SplitterWnd", key "Panes_<level>"); one pane
// may hold a nested splitter of the next level.
class CStoredSplitterWnd : public QSplitter
{
    Q_OBJECT
public:
    explicit CStoredSplitterWnd(int level, QWidget* parent = nullptr);
    ~CStoredSplitterWnd() override;

    // Two panes side by side (one row) or stacked; null panes stay empty.
    bool CreateSplit(QWidget* first, QWidget* second, bool sideBySide);
    CStoredSplitterWnd* CreateNestedSplit(int pane, QWidget* first, QWidget* second, bool sideBySide);

    bool HasStoredPanes() const;
    void LoadPaneSizes();
    void SavePaneSizes();
    void SyncPaneSizes();
    void TogglePane(int index);
    void HidePane(int index);
    void ShowHiddenPane();

    int GetHiddenColumn() const { return m_nHiddenCol; }
    int GetHiddenRow() const { return m_nHiddenRow; }
    int GetFirstSize() const { return m_nFirstSize; }
    int GetSecondSize() const { return m_nSecondSize; }
    void SetMinimumSizes(int first, int second);
    CStoredSplitterWnd* GetNested(int pane) const
    {
        return pane == 0 ? m_pNested0 : pane == 1 ? m_pNested1 : nullptr;
    }
    QString ProfileKey() const;

private:
    int& HiddenIndex() { return m_bSideBySide ? m_nHiddenCol : m_nHiddenRow; }
    void ApplySizes();

    CStoredSplitterWnd* m_pNested0 = nullptr;
    CStoredSplitterWnd* m_pNested1 = nullptr;
    int m_nHiddenCol = -1;
    int m_nHiddenRow = -1;
    int m_nFirstSize = 100;
    int m_nSecondSize = 100;
    int m_nFirstMin = 10;
    int m_nSecondMin = 10;
    bool m_bSideBySide = true;
    QString m_strSection = QStringLiteral("SplitterWnd");
    int m_nLevel;
};
