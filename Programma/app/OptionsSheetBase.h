#pragma once

#include "app/OptionsViews.h"
#include "core/ColorRef.h"
#include "core/Opzioni.h"
#include "ui/ContextPropertyPage.h"
#include "ui/ContextPropertySheet.h"

#include <QFrame>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the CAD and CAM options sheets share: pages edit g_Opzioni in place;
// the sheet keeps a backup taken before it runs and after each apply, and
// puts it back when it is cancelled.
class COptionsSheetBase : public CContextPropertySheet
{
    Q_OBJECT

public:
    enum : unsigned { IDS_OPTIONS = 488 };

    explicit COptionsSheetBase(IOptionsView* view, QWidget* parent = nullptr);

    // Runs the sheet; OK applies, anything else restores the backup.
    int DoModal();
    void SaveBackup() { m_backup = g_Opzioni; }
    void RestoreBackup() { g_Opzioni = m_backup; }
    const COpzioni& GetBackup() const { return m_backup; }
    IOptionsView* GetView() const { return m_view; }

    // Takes the new state as the backup and brings the views of the sheet's
    // kind up to date.
    void ApplyToViews();

protected:
    virtual IOptionsView::Kind GetViewKind() const = 0;

private:
    IOptionsView* m_view;
    COpzioni m_backup;
};

// A colour shown by a static control: its rectangle, shrunk by one pixel,
// filled with the colour; a click runs the chooser.
class CColorSwatch : public QFrame
{
    Q_OBJECT

public:
    CColorSwatch(QWidget* parent, int id, std::function<COLORREF()> colour, std::function<void()> onClick);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<COLORREF()> m_colour;
    std::function<void()> m_onClick;
};

// Base of the options pages: shown means modified (Apply becomes
// available); applying runs the sheet's apply step.
class COptionsPageBase : public CContextPropertyPage
{
    Q_OBJECT

public:
    COptionsPageBase(unsigned idd, COptionsSheetBase* sheet);

    bool OnSetActive() override;
    bool OnApply() override;

protected:
    COptionsSheetBase* OptionsSheet() const { return m_optionsSheet; }
    IOptionsView* View() const { return m_optionsSheet ? m_optionsSheet->GetView() : nullptr; }

    // Builders of the page's rows, top to bottom. Labels without an id take
    // the page's unnamed texts in creation order.
    // The limits of the options typed as numbers: sizes on the screen in
    // pixels (the crosshair reaches across it), times in seconds and
    // milliseconds, heights and lengths in drawing units.
    static constexpr int kMostPixels = 1000;
    static constexpr int kMostCrosshair = 20000;
    static constexpr int kMostArea = 1000000;
    static constexpr int kMostVertices = 10000000;
    static constexpr int kMostSeconds = 86400;
    static constexpr int kMostDelay = 60000;
    static constexpr int kMostUndo = 10000;
    static constexpr double kLeastFontHeight = 1.0, kMostFontHeight = 500.0;
    static constexpr double kMostLength = 1e6;

    // A labelled number field taking lowest to highest.
    QLineEdit* AddIntEdit(int id, int lowest, int highest);
    QLineEdit* AddRealEdit(int id, double lowest, double highest);
    QCheckBox* AddCheck(int id);
    QRadioButton* AddRadio(int id);
    // A label row, then the combo (made here unless one is given).
    QComboBox* AddCombo(int id, int width = 110, QComboBox* combo = nullptr);
    CColorSwatch* AddSwatch(int id, int* option);
    CColorSwatch* AddSwatch(int id, std::function<COLORREF()> colour, std::function<void()> onClick);
    QPushButton* AddButton(int id);
    // Starts a second column at the top of the page.
    void NextColumn();

    // Opens the colour dialog on an option; the choice is stored at once.
    void ChooseColour(int* option);

    static void ShowHalfSize(QLineEdit* edit, int halfSize);
    // The typed value halved toward zero, at least minimum.
    static int ReadHalfSize(const QLineEdit* edit, int minimum);
    static int ReadInt(const QLineEdit* edit);
    static double ReadReal(const QLineEdit* edit);

private:
    QString NextLabel();
    QRect Row(int height);

    COptionsSheetBase* m_optionsSheet;
    int m_column = 0;
    int m_y = 8;
    unsigned m_unnamed = 0;
};

// The page size of every options page, in dialog units.
constexpr int kOptionsPageWidth = 316;
constexpr int kOptionsPageHeight = 190;
