/*
 * Keeps two picture slots, side and top, and shows each as a scaled preview read from the
 * project's own picture file. The flag passed between the methods picks the slot: non-zero is the
 * side, 0 the top. A chosen file goes through the calibration dialog, and only an accepted dialog
 * changes the project's reference points, redraws the preview and raises the changed flags.
 * Deleting removes the file and raises the same flags. The two presence flags follow each redraw
 * or deletion and decide which delete buttons are enabled.
 */
#include "fuselage/gui/wizard/ProgettoPageImages.h"

#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "fuselage/gui/dialogs/ImageCalibrationDlg.h"
#include "fuselage/gui/wizard/PageTemplate.h"
#include "fuselage/gui/wizard/ProgettoSheet.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"

#include <QFileDialog>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <filesystem>

namespace {

constexpr int kImageFilter = 64075;
constexpr int kCantOpenFile = 63908; // "Impossible to open file "

using K = DialogControlKind;
const std::vector<DialogControlTemplate> kProgettoPageImagesControls = {
    {CProgettoPageImages::IDC_SIDE_GROUP, K::GroupBox, {8, 18, 180, 196}},
    {CProgettoPageImages::IDC_SET_SIDE, K::PushButton, {16, 32, 78, 14}},
    {CProgettoPageImages::IDC_DELETE_SIDE, K::PushButton, {100, 32, 78, 14}},
    {CProgettoPageImages::IDC_TOP_GROUP, K::GroupBox, {196, 18, 180, 196}},
    {CProgettoPageImages::IDC_SET_TOP, K::PushButton, {204, 32, 78, 14}},
    {CProgettoPageImages::IDC_DELETE_TOP, K::PushButton, {288, 32, 78, 14}},
    {CProgettoPageImages::IDC_SIDE_FRAME, K::Label, {16, 52, 164, 154}},
    {CProgettoPageImages::IDC_TOP_FRAME, K::Label, {204, 52, 164, 154}},
};

// The stored filter "A|*.a|B|*.b||" as Qt's "A (*.a);;B (*.b)".
QString QtFilter(const std::string& stored)
{
    // The stored text alternates label and pattern, so the loop steps by two. "A|*.a|B|*.b||"
    // splits into six parts, the last two empty: pairs 0 and 2 are kept and the pair at 4 is
    // dropped for its blank label.
    const QStringList parts = QString::fromStdString(stored).split('|');
    QStringList filters;
    // A label that already ends in its own bracketed pattern is cut at the first bracket, so "A
    // (*.a)" does not show the pattern twice.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].trimmed().isEmpty())
            filters << parts[i].trimmed().section('(', 0, 0).trimmed() + " (" + parts[i + 1] + ")";
    return filters.join(";;");
}

} // namespace

CProgettoPageImages::CProgettoPageImages(CProgettoSheet* sheet) : CProgettoPageBase(IDD, sheet)
{
    CreatePageControls(this, IDD, kProgettoPageImagesControls);
    m_sideFrame = qobject_cast<QLabel*>(GetDlgItem(this, IDC_SIDE_FRAME));
    m_topFrame = qobject_cast<QLabel*>(GetDlgItem(this, IDC_TOP_FRAME));
    // The frames are plain labels that carry the preview as a pixmap, drawn from the top left
    // corner on white.
    for (QLabel* frame : {m_sideFrame, m_topFrame}) {
        frame->setFrameShape(QFrame::Box);
        frame->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        frame->setStyleSheet("background: white");
    }
    m_deleteSide = qobject_cast<QPushButton*>(GetDlgItem(this, IDC_DELETE_SIDE));
    m_deleteTop = qobject_cast<QPushButton*>(GetDlgItem(this, IDC_DELETE_TOP));
    const auto button = [this](int id) { return qobject_cast<QPushButton*>(GetDlgItem(this, id)); };
    connect(button(IDC_SET_SIDE), &QPushButton::clicked, this, [this] { OnSetImage(1); });
    connect(button(IDC_SET_TOP), &QPushButton::clicked, this, [this] { OnSetImage(0); });
    connect(m_deleteSide, &QPushButton::clicked, this, [this] { DeleteImage(1); });
    connect(m_deleteTop, &QPushButton::clicked, this, [this] { DeleteImage(0); });
}

bool CProgettoPageImages::OnInitDialog()
{
    LogCall("OnInitDialog");
    CProgettoPageBase::OnInitDialog();
    // The side group stretches to the bottom centre and the top group starts at the top centre, so
    // the two share the width when the page is resized.
    AddAnchor(GetDlgItem(this, IDC_SIDE_GROUP), AnchorTopLeft, AnchorBottomCenter);
    AddAnchor(m_sideFrame, AnchorTopLeft, AnchorBottomCenter);
    AddAnchor(GetDlgItem(this, IDC_TOP_GROUP), AnchorTopCenter, AnchorBottomRight);
    AddAnchor(m_topFrame, AnchorTopCenter, AnchorBottomRight);
    AddAnchor(GetDlgItem(this, IDC_SET_TOP), AnchorTopCenter);
    AddAnchor(m_deleteTop, AnchorTopCenter);
    m_bSidePresent = DrawPicturePreview(1);
    m_bTopPresent = DrawPicturePreview(0);
    // A project without a composed full view composes one when page 3 is reached.
    if (!std::filesystem::exists(m_pProgetto->GetProjectFullViewPath(1)))
        m_pProgetto->m_bPicturesChanged = 1;
    UpdateDeleteButtons();
    // Set last: until then resizeEvent leaves the previews alone, since the project and the frames
    // are not ready for drawing.
    m_bInitialised = 1;
    return true;
}

bool CProgettoPageImages::OnSetActive()
{
    LogCall("OnSetActive");
    return CProgettoPageBase::OnSetActive();
}

void CProgettoPageImages::resizeEvent(QResizeEvent* event)
{
    CProgettoPageBase::resizeEvent(event);
    if (m_bInitialised) {
        m_bSidePresent = DrawPicturePreview(1);
        m_bTopPresent = DrawPicturePreview(0);
        UpdateDeleteButtons();
    }
}

// The result becomes the slot's presence flag. A file that exists but cannot be loaded counts as
// no picture, and the old preview is cleared.
bool CProgettoPageImages::DrawPicturePreview(int side)
{
    QLabel* frame = side ? m_sideFrame : m_topFrame;
    const std::string path =
        side ? m_pProgetto->GetProjectSideViewPath(1) : m_pProgetto->GetProjectTopViewPath(1);
    QImage image;
    if (!std::filesystem::exists(path) || !CProgetto::LoadPicture(image, path)) {
        frame->setPixmap(QPixmap());
        return false;
    }
    // Two pixels are kept free in each direction, and a collapsed frame still gives at least 1 x 1
    // to scale to. With 200 x 200 of room, an 800 x 400 picture becomes 200 x 100; smaller
    // pictures are enlarged the same way.
    const QSize room = frame->contentsRect().size() - QSize(2, 2);
    frame->setPixmap(QPixmap::fromImage(
        image.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return true;
}

void CProgettoPageImages::UpdateDeleteButtons()
{
    m_deleteSide->setEnabled(m_bSidePresent);
    m_deleteTop->setEnabled(m_bTopPresent);
}

std::string CProgettoPageImages::ChooseImageFile()
{
    const QString folder = QString::fromStdString(g_strUserDataFolder + "Images/");
    return QFileDialog::getOpenFileName(this, QString(), folder, QtFilter(LoadString(kImageFilter)))
        .toStdString();
}

void CProgettoPageImages::OnSetImage(int side)
{
    // Cancel comes back as an empty path and changes nothing.
    const std::string path = ChooseImageFile();
    if (!path.empty())
        SetImageFrom(side, path);
}

void CProgettoPageImages::SetImageFrom(int side, const std::string& path)
{
    if (!std::filesystem::exists(path)) {
        AfxMessageBox(LoadString(kCantOpenFile) + " '" + path + "'", MB_ICONERROR);
        return;
    }
    const std::string destination =
        side ? m_pProgetto->GetProjectSideViewPath(1) : m_pProgetto->GetProjectTopViewPath(1);
    // The dialog receives both the source and the project's path for this slot. On any result but
    // IDOK the points and flags here stay as they were.
    CImageCalibrationDlg dialog(path, destination, side, this);
    if (dialog.DoModal() != IDOK)
        return;
    // References to the slot's own pair, so the assignments below write straight into the project.
    CPixelPoint& nose = side ? m_pProgetto->Punto1ImmagineSidePixel : m_pProgetto->Punto1ImmagineTopPixel;
    CPixelPoint& tail = side ? m_pProgetto->Punto2ImmagineSidePixel : m_pProgetto->Punto2ImmagineTopPixel;
    nose = {dialog.m_nNoseX, dialog.m_nNoseY};
    tail = {dialog.m_nTailX, dialog.m_nTailY};
    (side ? m_bSidePresent : m_bTopPresent) = DrawPicturePreview(side);
    // This flag is about recomposing the full view; m_bModified below is about saving. A new
    // picture needs both.
    m_pProgetto->m_bPicturesChanged = 1;
    UpdateDeleteButtons();
    m_pProgetto->m_bModified = 1;
    SetModified(1);
}

void CProgettoPageImages::DeleteImage(int side)
{
    // With an error code, remove reports a failure there instead of throwing; a file already gone
    // is no error either.
    std::error_code ignored;
    std::filesystem::remove(
        side ? m_pProgetto->GetProjectSideViewPath(1) : m_pProgetto->GetProjectTopViewPath(1), ignored);
    m_pProgetto->m_bPicturesChanged = 1;
    (side ? m_bSidePresent : m_bTopPresent) = 0;
    (side ? m_sideFrame : m_topFrame)->setPixmap(QPixmap());
    UpdateDeleteButtons();
    m_pProgetto->m_bModified = 1;
    SetModified(1);
}
