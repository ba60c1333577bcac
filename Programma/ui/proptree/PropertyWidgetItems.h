#pragma once

#include "ui/proptree/PropertyEditorItem.h"

#include <functional>

class CComboBoxSuper;
class QComboBox;
class QPushButton;
class QTableWidget;

// A drop-down list of choices; the choice made in the list commits.
class CPropertyComboItem : public CPropertyInlineEditorItem
{
public:
    CPropertyComboItem();

    bool Create(unsigned extraStyle = 0);
    QComboBox* GetCombo() const;
    void SetDropDownHeight(int height) { m_dropDownHeight = height; }
    int GetDropDownHeight() const { return m_dropDownHeight; }

    void DrawAttribute(QPainter* painter, const QRect& valueRect) override;

private:
    int m_dropDownHeight = 100;
};

// A drop-down list whose entries carry images, colours and columns; the
// closed value is painted the way the list paints the chosen entry.
class CPropertyStyledComboItem : public CPropertyInlineEditorItem
{
public:
    CPropertyStyledComboItem();

    bool Create(unsigned extraStyle = 0);
    CComboBoxSuper* GetCombo() const;
    void SetDropDownHeight(int height) { m_dropDownHeight = height; }
    int GetDropDownHeight() const { return m_dropDownHeight; }

    void DrawAttribute(QPainter* painter, const QRect& valueRect) override;

private:
    int m_dropDownHeight = 100;
};

// A push button that sends a command when clicked; it paints itself.
class CPropertyButtonItem : public CPropertyShownEditorItem
{
public:
    using CommandTarget = std::function<void(quintptr wParam, qintptr lParam)>;

    CPropertyButtonItem();

    bool Create(int userValue);
    QPushButton* GetButton() const;
    int GetUserValue() const { return m_userValue; }
    void SetCommand(CommandTarget target, quintptr wParam, qintptr lParam);

private:
    int m_userValue = 0;
    quintptr m_wParam = 0;
    qintptr m_lParam = 0;
    CommandTarget m_target;
};

// A report table shown in the value area; it paints itself.
class CPropertyListItem : public CPropertyShownEditorItem
{
public:
    CPropertyListItem();

    bool Create(int userValue);
    QTableWidget* GetTable() const;
    int GetUserValue() const { return m_userValue; }

private:
    int m_userValue = 0;
};
