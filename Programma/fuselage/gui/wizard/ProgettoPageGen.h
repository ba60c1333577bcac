#pragma once

#include "fuselage/gui/wizard/ProgettoPageBase.h"

#include <QString>

#include <array>

class CPosLengthEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Page 1: the project's name and description and its three main sizes.
class CProgettoPageGen : public CProgettoPageBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 104 };
    enum : int {
        IDC_NAME = 1002,
        IDC_APPROX_WIDTH = 1015,
        IDC_APPROX_HEIGHT = 1016,
        IDC_UNIT_LENGTH = 1299,
        IDC_UNIT_HEIGHT = 1300,
        IDC_UNIT_WIDTH = 1301,
        IDC_DESCRIPTION = 1342,
        IDC_LENGTH = 1492,
        IDC_HEIGHT = 1493,
        IDC_WIDTH = 1494,
    };

    explicit CProgettoPageGen(CProgettoSheet* sheet);

    // While the page window exists: name and description, and those of the
    // three sizes the user edited, in millimetres, into the project.
    void ApplySizes();
    void FocusNameEdit();
    void FocusLengthEdit();

    int GetWizardButtons() const override { return kWizNext; }
    bool OnSetActive() override;
    bool OnKillActive() override;

    QLineEdit* GetNameEdit() const { return m_name; }
    QPlainTextEdit* GetDescriptionEdit() const { return m_description; }
    CPosLengthEdit* GetLengthEdit() const { return m_length; }
    CPosLengthEdit* GetHeightEdit() const { return m_height; }
    CPosLengthEdit* GetWidthEdit() const { return m_width; }

protected:
    void DoDataExchange(bool saveAndValidate) override;
    const char* PageClassName() const override { return "CProgettoPageGen"; }
    void StorePageValues() override { ApplySizes(); }

private:
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_description = nullptr;
    CPosLengthEdit* m_length = nullptr;
    CPosLengthEdit* m_height = nullptr;
    CPosLengthEdit* m_width = nullptr;
    QLabel* m_approxHeight = nullptr;
    QLabel* m_approxWidth = nullptr;
    QString m_strUnit;
    // The sizes' texts as the page last showed them.
    std::array<QString, 3> m_shownSizes;
    int m_bActivated = 0;
};
