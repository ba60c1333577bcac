/*
 * Fills a read-only dialog with the seven lines BlockReportLines makes from the job, split over
 * two group boxes above a single closing button.
 */
#include "fouraxis/BlockReportDlg.h"

#include "common/BlockReport.h"
#include "core/StringTable.h"
#include "ui/DialogUnits.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CBlockReportDlg::CBlockReportDlg(const CSimJob4& job, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromStdString(LoadString(131)));
    setProperty("dialogId", 131);
    auto lines = BlockReportLines(job);
    static const int statics[7] = {1000, 1001, 1002, 1003, 1006, 1004, 1005};
    auto* layout = new QVBoxLayout(this);
    QGroupBox* groups[2] = {new QGroupBox(QString::fromStdString(LoadString(132))),
                            new QGroupBox(QString::fromStdString(LoadString(133)))};
    for (int i = 0; i < 7; ++i) {
        QGroupBox* group = groups[i < 3 ? 0 : 1];
        if (!group->layout())
            new QVBoxLayout(group);
        auto* label = new QLabel(QString::fromStdString(lines[size_t(i)]));
        label->setProperty("ctrlId", statics[i]);
        group->layout()->addWidget(label);
    }
    layout->addWidget(groups[0]);
    layout->addWidget(groups[1]);
    auto* buttons = new QDialogButtonBox;
    QPushButton* close =
        buttons->addButton(QString::fromStdString(LoadString(134)), QDialogButtonBox::RejectRole);
    // The reject role makes this button emit rejected, which closes the dialog.
    close->setProperty("ctrlId", 2);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    MakeRoomForTitle(this);
}
