#pragma once

#include <QWidget>

class CPropertyTreeCtrl;

// The pane under the rows that shows the focused item's label and
// description.
class CPropertyInfoPane : public QWidget
{
    Q_OBJECT

public:
    explicit CPropertyInfoPane(CPropertyTreeCtrl* owner);

    // The title and text the pane shows now.
    void GetTexts(QString& title, QString& text) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CPropertyTreeCtrl* m_owner;
};
