#pragma once

#include <QPointer>
#include <QStatusBar>
#include <QString>

#include <vector>

// Pane style bits.
enum : unsigned {
    SBPS_NORMAL = 0x0000,
    SBPS_NOBORDERS = 0x0100,
    SBPS_POPOUT = 0x0200,
    SBPS_DISABLED = 0x04000000,
    SBPS_STRETCH = 0x08000000,
};

// One pane's layout; `flags` is kept but never read or written here.
struct CStatusPaneInfo {
    unsigned id = 0; // 0 is the message pane
    int width = 0;   // text area in pixels
    unsigned style = 0;
    unsigned flags = 0;
    QString text;
};

// A status bar whose panes can be inserted and removed at run time, keeping
// the other panes' settings, and which hosts child widgets (a dialog bar with
// edits and combos) placed over their panes whenever the bar is resized.
class CControlStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit CControlStatusBar(QWidget* parent = nullptr);
    ~CControlStatusBar() override;

    // Replaces all panes; each is set up from its id: the message pane (0)
    // stretches without borders, the others are as wide as their text in the
    // string table.
    bool SetIndicators(const std::vector<unsigned>& ids);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(unsigned id) const;
    unsigned GetItemID(int index) const;
    QRect GetItemRect(int index) const;
    QString GetPaneText(int index) const;
    bool SetPaneText(int index, const QString& text);

    bool InsertPane(unsigned id, int index);
    // Drops every control hosted on the pane: hidden, and deleted when the
    // bar owns it.
    bool RemovePane(unsigned id);
    bool AddPaneControl(QWidget* control, unsigned paneId, bool autoDelete);
    bool GetPaneInfoEx(int index, CStatusPaneInfo& info) const;
    bool SetPaneInfoEx(int index, const CStatusPaneInfo& info);
    void RepositionControls();

    int GetControlCount() const { return static_cast<int>(m_controls.size()); }
    QWidget* GetControl(int i) const { return m_controls[i].window; }
    unsigned GetControlPaneId(int i) const { return m_controls[i].paneId; }

    // The system's edge width used around the panes.
    static constexpr int kEdge = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct CPaneControl {
        QPointer<QWidget> window;
        unsigned paneId = 0;
        bool autoDelete = false;
    };

    static void Release(CPaneControl& control);
    void ApplyPane(CStatusPaneInfo& pane, const CStatusPaneInfo& info);
    CStatusPaneInfo DefaultPane(unsigned id) const;

    std::vector<CStatusPaneInfo> m_panes;
    std::vector<CPaneControl> m_controls;
};
