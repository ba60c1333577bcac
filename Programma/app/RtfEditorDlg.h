#pragma once

#include "app/Ter.h"

#include <QDialog>

class QComboBox;
class QMenu;
class QMenuBar;
class QToolBar;

// The "RTF Editor" (dialog 488): the rich-text control under a menu and a
// toolbar with zoom, style, font and size boxes. The opener hands its text
// in with AttachText and always takes the result back with DetachText.
class CRtfEditorDlg : public QDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 488 };
    enum : int {
        IDC_TOOLBAR_HOST = 1002,
        IDC_TER = 1004,
        ID_ZOOM = 32777,
        ID_STYLE = 32785,
        ID_FONT = 32787,
        ID_SIZE = 32788,
        ID_EDITOR_OK = 34069,
        ID_EDITOR_CANCEL = 34070,
        ID_END_OF_FILE = 53613,
    };

    explicit CRtfEditorDlg(QWidget* parent = nullptr);
    ~CRtfEditorDlg() override;

    void AttachText(CTextHandle& handle);
    void DetachText(CTextHandle& handle);
    int DoModal();

    // The control command of a menu item; -1 for the items the dialog
    // handles itself and for unknown ids.
    static int ControlCommandOf(unsigned menuId);
    // Runs a menu item as the menu does.
    void OnMenuCommand(unsigned menuId);
    // The update handlers of a popup's items, run when it opens.
    void UpdateMenu(QMenu* popup);

    CTer* GetTer() const { return m_ter; }
    QMenuBar* GetMenuBar() const { return m_menuBar; }
    QComboBox* GetZoomBox() const { return m_zoom; }
    QComboBox* GetStyleBox() const { return m_style; }
    QComboBox* GetFontBox() const { return m_font; }
    QComboBox* GetSizeBox() const { return m_size; }

    // Escape and the close box: a modified text asks whether to keep it.
    void reject() override;

    CTextHandle textHandle;
    int accepted = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu();
    void BuildToolbar();
    void FillStyleBox();
    void OnOK();
    void OnCancel();
    void OnCaretChanged();

    QMenuBar* m_menuBar = nullptr;
    QToolBar* m_toolbar = nullptr;
    CTer* m_ter = nullptr;
    QComboBox* m_zoom = nullptr;
    QComboBox* m_style = nullptr;
    QComboBox* m_font = nullptr;
    QComboBox* m_size = nullptr;
    bool m_initialised = false;
};
