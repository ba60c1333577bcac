#pragma once

#include <QByteArray>
#include <QStringList>
#include <QToolBar>

#include <vector>

class QMenu;
class QWidgetAction;

// One button the customisation can offer: command id (0 = separator), its
// label and whether the bar had it at setup (Reset restores those).
struct ToolBarButtonRecord {
    unsigned id = 0;
    QString text;
    bool initiallyVisible = true;
};

// The program's toolbar: customisable buttons, text labels and two image
// sizes, controls standing in for buttons, its layout and options kept in the
// settings, and a context menu that shows or hides related toolbars.
class CToolBarEx : public QToolBar
{
    Q_OBJECT
public:
    enum TextOptions { ShowTextLabels = 0, SelectiveTextOnRight = 1, NoTextLabels = 2 };
    enum IconOptions { SmallIcons = 0, LargeIcons = 1 };

    explicit CToolBarEx(QWidget* parent = nullptr);
    ~CToolBarEx() override;

    virtual const char* GetRuntimeClass() const { return "CToolBarEx"; }
    // With "Selective Text on Right" only buttons answering true show a label.
    virtual bool HasButtonText(unsigned id) const;

    // Loads the buttons of the toolbar table with that id; false without one.
    bool LoadToolBar(int resourceId);
    void SetupButtons(const std::vector<ToolBarButtonRecord>* extraButtons, bool update);
    void SetTextOptions(int option, bool update);
    void SetIconOptions(int option, bool update);
    int GetTextOptions() const { return m_eTextOptions; }
    int GetIconOptions() const { return m_eIconOptions; }

    // Puts the control in place of the button with the command id (hidden when
    // there is none); the bar takes the control. Returns it.
    QWidget* InsertControl(QWidget* control, int width, unsigned id);
    QWidget* PlaceControl(QWidget* control, int width, unsigned id);
    QWidget* GetControl(unsigned id) const;

    void SaveState();
    void RestoreState();
    // The stored value: icon option, text option (int32 little-endian), then
    // one int32 command id per button (0 = separator).
    QByteArray SaveStateBytes() const;
    // False, changing nothing, for a malformed value.
    bool RestoreStateBytes(const QByteArray& bytes);

    // The buttons on the bar, in order (0 = separator).
    std::vector<unsigned> GetButtonIds() const;
    void SetButtonIds(const std::vector<unsigned>& ids);
    const std::vector<ToolBarButtonRecord>& GetButtonRecords() const { return m_buttons; }
    int GetInitialButtonCount() const { return m_nInitialButtons; }
    int GetImageCount() const { return m_nImageCount; }

    // Runs the customisation dialog; saves the state when it closes.
    void Customize();
    // Back to the initial buttons without text labels.
    void ResetButtons();
    // A control placeholder hidden while the bar stands vertically stays.
    bool CanDeleteButton(unsigned id) const;
    // The bar's layout changed in the customisation: inserted buttons get
    // their labels.
    void ToolBarChanged();

    bool IsVertDocked() const;
    bool GetHideCtrlsWhenVertical() const { return m_bHideCtrlsWhenVertical; }
    void UpdateControlVisibility();

    void SetRelatedTitles(const QStringList& titles) { m_relatedTitles = titles; }
    bool IsRelatedTitle(const QString& title) const;
    // The toolbars of the main frame that the context menu lists.
    std::vector<CToolBarEx*> GetRelatedToolBars() const;
    // The context menu: one checkable item per related toolbar (checked when
    // shown, its table id as data), then a separator. False, leaving the
    // menu alone, for a bar without buttons.
    bool FillContextMenu(QMenu* menu) const;

    int GetResourceId() const { return m_nResourceId; }
    void SetResourceId(int id) { m_nResourceId = id; }
    // The table id the bar was loaded from, kept while it is hidden.
    int GetToolbarId() const { return m_nToolbarId; }
    const QString& GetRegistryKey() const { return m_strRegKey; }
    const QString& GetValueName() const { return m_strValueName; }

    // The bar of the frame loaded from that toolbar table, or null.
    static CToolBarEx* FindToolBar(const QWidget* frame, int resourceId);

signals:
    void commandTriggered(unsigned id);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QAction* ButtonAction(unsigned id);
    void ApplyButtonLabels();
    void UpdateStep();

    bool m_bHideCtrlsWhenVertical = true;
    int m_nInitialButtons = 0;
    int m_nImageCount = 0;
    int m_eTextOptions = -1;
    int m_eIconOptions = -1;
    std::vector<std::pair<unsigned, QWidgetAction*>> m_controls;
    QString m_strRegKey;
    QString m_strValueName;
    std::vector<ToolBarButtonRecord> m_buttons;
    std::vector<std::pair<unsigned, QAction*>> m_actions;
    int m_nResourceId = 0;
    int m_nToolbarId = 0; // kept while the frame clears the resource id
    QStringList m_relatedTitles;
};

// The image sizes of the two icon options.
QSize GetToolBarImageSize(int iconOption);
