/*
 * Covers picture calibration on three levels: the image that is turned until its axis is level or
 * upright, the widget that maps between window and picture pixels, and the dialog that joins both
 * with clicks, menu commands and a destination file. Most test pictures are drawn with a known
 * axis, so expected points and lengths follow from its end points. To calibrate in the dialog, a
 * click mode is set first, the next two clicks give the end points, and OK writes the file only if
 * they are far enough apart.
 */
#include "fuselage/gui/dialogs/CalibrationImage.h"
#include "fuselage/gui/dialogs/CalibrationPicture.h"
#include "fuselage/gui/dialogs/ImageCalibrationDlg.h"

#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/StringTable.h"
#include "ui/ControlId.h"
#include "ui/DialogMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

// A white picture with a black fuselage axis from nose to tail (and a grey
// block that shows which way the picture turned).
QImage AxisPicture(QSize size, QPoint nose, QPoint tail)
{
    QImage image(size, QImage::Format_RGB888);
    // A new QImage has undefined pixels, so the white has to be laid down before the axis.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(nose, tail);
    // The block fills columns 1 to 6 and rows 1 to 4, in the top left corner only, so flips can be
    // told apart by looking at the corners.
    painter.fillRect(QRect(1, 1, 6, 4), Qt::black);
    return image;
}

// Smoothly turned lines come out grey.
bool IsDark(const QImage& image, QPoint p)
{
    // The bounds are tested first because pixel() is not valid outside the picture. The limit of
    // 200 lets grey line edges pass while white, at 255, does not.
    return image.rect().contains(p) && qGray(image.pixel(p)) < 200;
}

} // namespace

TEST(CalibrationImage, StraightensTheAxisOntoOneRowKeepingItsLength)
{
    struct Case {
        QPoint nose, tail;
    };
    for (const Case& c : {Case{{20, 30}, {280, 150}}, Case{{15, 180}, {290, 20}}, Case{{40, 100}, {60, 101}},
                          Case{{10, 10}, {250, 10}}}) {
        CCalibrationImage image;
        image.SetImage(AxisPicture({300, 200}, c.nose, c.tail));
        ASSERT_EQ(image.Calibrate(c.nose, c.tail), CCalibrationImage::kCalibrated);
        ASSERT_TRUE(image.IsCalibrated());
        const QPoint nose = image.GetNose(), tail = image.GetTail();
        EXPECT_LE(std::abs(nose.y() - tail.y()), 1) << nose.x() << "," << nose.y();
        // For (20,30) to (280,150) the sides are 260 and 120, so the level axis must be about 286
        // pixels long. The one pixel of tolerance covers rounding to whole pixels.
        const double length = std::hypot(c.tail.x() - c.nose.x(), c.tail.y() - c.nose.y());
        EXPECT_NEAR(tail.x() - nose.x(), length, 1.0);
        // The axis drawn on the picture went with its end points.
        const QPoint middle = (nose + tail) / 2;
        bool found = false;
        // The rounded halfway point may miss the thin line by a row, so the rows above and below
        // count as well.
        for (int dy = -1; dy <= 1; ++dy)
            found = found || IsDark(image.GetImage(), middle + QPoint(0, dy));
        EXPECT_TRUE(found) << c.nose.x() << "," << c.nose.y();
    }
}

TEST(CalibrationImage, RefusesANoseRightOfTheTailAndTurnsClearTheCalibration)
{
    CCalibrationImage image;
    image.SetImage(AxisPicture({100, 50}, {10, 20}, {90, 20}));
    EXPECT_EQ(image.Calibrate({90, 20}, {10, 20}), CCalibrationImage::kNoseNotLeft);
    EXPECT_FALSE(image.IsCalibrated());
    ASSERT_EQ(image.Calibrate({10, 20}, {90, 20}), CCalibrationImage::kCalibrated);

    // Cropping keeps the points on the same features.
    image.Crop({95, 45}, {5, 10});
    // The corners were given lower right first. The picture becomes 95 - 5 by 45 - 10 pixels, and
    // the nose at (10,20) moves by the offset (5,10) to (5,10).
    EXPECT_EQ(image.GetImage().size(), QSize(90, 35));
    EXPECT_EQ(image.GetNose(), QPoint(5, 10));
    EXPECT_TRUE(IsDark(image.GetImage(), image.GetNose()));

    // A quarter turn swaps width and height, 90 by 35 to 35 by 90, and drops the calibration.
    // Another 270 completes the full circle and restores the size.
    image.Rotate(90);
    EXPECT_EQ(image.GetImage().size(), QSize(35, 90));
    EXPECT_FALSE(image.IsCalibrated());
    image.Rotate(270);
    EXPECT_EQ(image.GetImage().size(), QSize(90, 35));

    CCalibrationImage flipped;
    flipped.SetImage(AxisPicture({100, 50}, {10, 20}, {90, 20}));
    flipped.FlipHorizontal();
    // In a picture 100 wide and 50 high, column 1 mirrors to 98 and later row 1 to 48, so the
    // block is looked for there.
    EXPECT_TRUE(IsDark(flipped.GetImage(), {98, 1}));
    EXPECT_FALSE(IsDark(flipped.GetImage(), {1, 1}));
    flipped.FlipVertical();
    EXPECT_TRUE(IsDark(flipped.GetImage(), {98, 48}));
}

TEST(ImageCalibrationDlg, ClicksCalibrateAndOkWritesOnlyAGoodPicture)
{
    TempDir dir;
    MessageRecorder messages;
    const std::string source = dir.file("plan.png"), destination = dir.file("SideView.gif");
    ASSERT_TRUE(AxisPicture({400, 200}, {30, 150}, {370, 60}).save(QString::fromStdString(source)));

    CImageCalibrationDlg dialog(source, destination, 1);
    dialog.resize(800, 500);
    dialog.InitDialog();
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    EXPECT_EQ(dialog.GetStatusText().toStdString(), LoadString(64083));

    // The tail left of the nose is refused.
    dialog.SetClickMode(CImageCalibrationDlg::kNose);
    // The first click becomes the nose. The second, at x = 30, lies left of 370, so the pair is
    // refused and OK stays disabled.
    dialog.OnPictureClick({370, 60}, false);
    EXPECT_EQ(dialog.GetStatusText().toStdString(), LoadString(64081));
    dialog.OnPictureClick({30, 150}, false);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, LoadString(64082));
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());

    // Points too near: OK refuses and writes nothing.
    dialog.SetClickMode(CImageCalibrationDlg::kNose);
    dialog.OnPictureClick({100, 100}, false);
    dialog.OnPictureClick({103, 120}, true);
    // Calibration accepts points this close; the distance is judged only when OK is pressed, ahead
    // of writing anything.
    EXPECT_TRUE(dialog.GetImage().IsCalibrated());
    dialog.GetOkButton()->click();
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, LoadString(64098));
    EXPECT_FALSE(std::filesystem::exists(destination));

    dialog.SetClickMode(CImageCalibrationDlg::kNose);
    dialog.OnPictureClick({30, 150}, false);
    dialog.OnPictureClick({370, 60}, false);
    EXPECT_EQ(dialog.GetStatusText().toStdString(), LoadString(64084));
    dialog.GetOkButton()->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_LE(std::abs(dialog.m_nNoseY - dialog.m_nTailY), 1);
    // The axis runs 340 across and 90 up, which turns into a level line of about 352 pixels.
    EXPECT_NEAR(dialog.m_nTailX - dialog.m_nNoseX, std::hypot(340.0, 90.0), 1.0);
    QImage saved(QString::fromStdString(destination));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), dialog.GetImage().GetImage().size());
}

TEST(ImageCalibrationDlg, CancelLeavesAClickModeFirstThenAsksWhenCalibrated)
{
    TempDir dir;
    MessageRecorder messages;
    const std::string source = dir.file("plan.png");
    ASSERT_TRUE(AxisPicture({100, 60}, {10, 30}, {90, 30}).save(QString::fromStdString(source)));
    CImageCalibrationDlg dialog(source, dir.file("TopView.gif"), 0);
    dialog.InitDialog();
    dialog.show();
    dialog.SetClickMode(CImageCalibrationDlg::kNose);
    dialog.OnPictureClick({10, 30}, false);
    dialog.OnPictureClick({90, 30}, false);
    dialog.SetClickMode(CImageCalibrationDlg::kCropFirst);
    // With a click mode on, the first reject only ends that mode. The next two ask, so just two
    // messages are recorded in the end.
    dialog.reject();
    EXPECT_EQ(dialog.GetClickMode(), CImageCalibrationDlg::kNone);
    EXPECT_TRUE(dialog.isVisible());
    messages.answers = {IDNO, IDYES};
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text, LoadString(64072));
    EXPECT_FALSE(std::filesystem::exists(dir.file("TopView.gif")));
}

TEST(ImageCalibrationDlg, AnUnreadablePictureIsReported)
{
    TempDir dir;
    MessageRecorder messages;
    const std::string bad = dir.file("bad.png");
    QFile file(QString::fromStdString(bad));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    CImageCalibrationDlg dialog(bad, dir.file("SideView.gif"), 1);
    // The message is expected right after construction, without InitDialog(), so the source is
    // loaded in the constructor and the recorder has to exist before it.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, LoadString(64085));
    EXPECT_FALSE(dialog.GetImage().HasImage());
}

TEST(CalibrationImage, FormerAxisEndsInOneColumnWithTheUpperPointOnTop)
{
    struct Case {
        QPoint upper, lower;
        bool turned;
    };
    // The first axis is upright already, so size and end points stay; the other two slant, and
    // turning them changes the picture's size.
    for (const Case& c : {Case{{150, 20}, {150, 180}, false}, Case{{100, 30}, {200, 170}, true},
                          Case{{220, 10}, {60, 190}, true}}) {
        CCalibrationImage image;
        image.SetImage(AxisPicture({300, 200}, c.upper, c.lower));
        ASSERT_EQ(image.CalibrateVertical(c.upper, c.lower), CCalibrationImage::kCalibrated);
        // A vertical calibration returns its upper point through GetNose() and its lower one
        // through GetTail().
        const QPoint upper = image.GetNose(), lower = image.GetTail();
        EXPECT_LE(std::abs(upper.x() - lower.x()), 1) << c.upper.x();
        // For (100,30) to (200,170) the sides are 100 and 140, so the upright axis must span about
        // 172 rows.
        const double length = std::hypot(c.lower.x() - c.upper.x(), c.lower.y() - c.upper.y());
        EXPECT_NEAR(lower.y() - upper.y(), length, 1.0) << c.upper.x();
        EXPECT_EQ(image.GetImage().size() != QSize(300, 200), c.turned) << c.upper.x();
        if (!c.turned) {
            EXPECT_EQ(upper, c.upper);
        }
        EXPECT_TRUE(IsDark(image.GetImage(), (upper + lower) / 2) ||
                    IsDark(image.GetImage(), (upper + lower) / 2 + QPoint(1, 0)));
    }
    CCalibrationImage image;
    image.SetImage(AxisPicture({100, 100}, {50, 10}, {50, 90}));
    EXPECT_EQ(image.CalibrateVertical({50, 90}, {50, 10}), CCalibrationImage::kUpperNotAbove);
    EXPECT_FALSE(image.IsCalibrated());
}

TEST(ImageCalibrationDlg, FormerPictureTakesTheUpperAndLowerPoints)
{
    TempDir dir;
    MessageRecorder messages;
    const std::string source = dir.file("section.png"), destination = dir.file("BackImOrdId3.gif");
    ASSERT_TRUE(AxisPicture({200, 300}, {100, 20}, {110, 280}).save(QString::fromStdString(source)));
    CImageCalibrationDlg dialog(source, destination, CImageCalibrationDlg::kFormerPicture);
    dialog.resize(600, 600);
    dialog.InitDialog();
    EXPECT_EQ(dialog.GetStatusText().toStdString(), LoadString(64410));
    dialog.SetClickMode(CImageCalibrationDlg::kNose);
    EXPECT_EQ(dialog.GetStatusText().toStdString(), LoadString(64411));
    // For a former's picture the first click is the upper point. The second is 260 rows higher, so
    // the pair is refused with its own message.
    dialog.OnPictureClick({100, 280}, false);
    EXPECT_EQ(dialog.GetStatusText().toStdString(), LoadString(64412));
    dialog.OnPictureClick({100, 20}, false);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, LoadString(64413));
    EXPECT_FALSE(dialog.GetImage().IsCalibrated());

    // Shift keeps the lower point under the upper one; 4 pixels are too near.
    dialog.SetClickMode(CImageCalibrationDlg::kNose);
    dialog.OnPictureClick({100, 100}, false);
    dialog.OnPictureClick({140, 104}, true);
    // The column comes from the upper point and the row from the click, so (140,104) becomes
    // (100,104).
    EXPECT_EQ(dialog.GetImage().GetTail(), QPoint(100, 104));
    dialog.GetOkButton()->click();
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, LoadString(64098));
    EXPECT_FALSE(std::filesystem::exists(destination));

    dialog.SetClickMode(CImageCalibrationDlg::kNose);
    dialog.OnPictureClick({100, 20}, false);
    dialog.OnPictureClick({110, 280}, false);
    dialog.GetOkButton()->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_LE(std::abs(dialog.m_nNoseX - dialog.m_nTailX), 1);
    EXPECT_NEAR(dialog.m_nTailY - dialog.m_nNoseY, std::hypot(10.0, 260.0), 1.0);
    EXPECT_FALSE(QImage(QString::fromStdString(destination)).isNull());
}

TEST(CalibrationPicture, RubberBandFollowsThePointerFromTheFirstClick)
{
    CCalibrationImage image;
    QImage white(100, 100, QImage::Format_RGB888);
    white.fill(Qt::white);
    image.SetImage(white);
    CCalibrationPicture picture;
    // Two pixels are left free at each side, so at 104 one window pixel shows one picture pixel.
    picture.resize(104, 104);
    picture.SetImage(&image);
    const QPoint anchor = picture.ToWindow({10, 10});
    // Sends a pointer move to (60,70), then paints the widget into an image and reads one pixel.
    // The move has to come first, since the free end of the band follows the pointer.
    const auto colourAt = [&](QPoint p, Qt::KeyboardModifiers modifiers) {
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 70), QPointF(60, 70), Qt::NoButton, Qt::NoButton,
                         modifiers);
        QApplication::sendEvent(&picture, &move);
        return picture.grab().toImage().pixelColor(p);
    };
    // A point on the rectangle's left side, away from the cross hair.
    const QPoint side(anchor.x(), 40);
    // With no band set the spot is white, so a different colour there later can be put down to the
    // band.
    EXPECT_EQ(colourAt(side, Qt::NoModifier), QColor(Qt::white));
    picture.SetRubberBand(CCalibrationPicture::kCropRectangle, {10, 10}, false);
    EXPECT_NE(colourAt(side, Qt::NoModifier), QColor(Qt::white));
    // Shift keeps a former's axis line in the anchor's column.
    picture.SetRubberBand(CCalibrationPicture::kAxisLine, {10, 10}, true);
    EXPECT_NE(colourAt(side, Qt::ShiftModifier), QColor(Qt::white));
    // Without shift the line slants towards (60,70) and passes row 40 near column 35, well away
    // from the anchor's column.
    EXPECT_EQ(colourAt(side, Qt::NoModifier), QColor(Qt::white));
}

TEST(CalibrationPicture, ZoomKeepsThePointUnderTheCursorAndFitGoesBack)
{
    CCalibrationImage image;
    QImage white(100, 50, QImage::Format_RGB888);
    white.fill(Qt::white);
    image.SetImage(white);
    CCalibrationPicture picture;
    picture.resize(204, 104);
    picture.SetImage(&image);
    EXPECT_EQ(picture.ToImage({2, 2}), QPoint(0, 0));
    const QPoint under(150, 30);
    // The picture is shown at two window pixels per picture pixel, so (150,30) is over pixel
    // (74,14) before the zoom.
    const QPoint pixel = picture.ToImage(under);
    picture.ZoomBy(3.0, under);
    EXPECT_EQ(picture.GetZoom(), 3.0);
    EXPECT_LE(std::abs(picture.ToImage(under).x() - pixel.x()), 1);
    EXPECT_LE(std::abs(picture.ToImage(under).y() - pixel.y()), 1);
    EXPECT_NE(picture.ToImage({2, 2}), QPoint(0, 0));
    // Never smaller than the whole picture; the wheel zooms too.
    picture.ZoomBy(0.01, under);
    // 3.0 times 0.01 would be 0.03, which is held at 1.0, the zoom of the whole picture.
    EXPECT_EQ(picture.GetZoom(), 1.0);
    EXPECT_EQ(picture.ToImage({2, 2}), QPoint(0, 0));
    QWheelEvent wheel(QPointF(50, 50), picture.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&picture, &wheel);
    // An angle of 120 is one notch of a common wheel and zooms in by a factor of 1.12 from 1.0.
    EXPECT_NEAR(picture.GetZoom(), 1.12, 1e-9);
    picture.Fit();
    EXPECT_EQ(picture.GetZoom(), 1.0);
    // Pixel 0 spans two window pixels behind the border of 2, so its middle is at 3.
    EXPECT_EQ(picture.ToWindow({0, 0}), QPoint(3, 3));
}

TEST(ImageCalibrationDlg, MenuCommandsDoWhatTheirButtonsDo)
{
    using D = CImageCalibrationDlg;
    struct Case {
        unsigned command;
        int button;
    };
    const Case cases[] = {{D::ID_CALIBRATE, D::IDC_CALIBRATE},
                          {D::ID_ROTATE_CW, D::IDC_ROTATE_CW},
                          {D::ID_ROTATE_CCW, D::IDC_ROTATE_CCW},
                          {D::ID_ROTATE_180, D::IDC_ROTATE_180},
                          {D::ID_FLIP_H, D::IDC_FLIP_H},
                          {D::ID_FLIP_V, D::IDC_FLIP_V},
                          {D::ID_CROP, D::IDC_CROP},
                          {D::ID_FIT, D::IDC_FIT},
                          {D::ID_ZOOM_IN, D::IDC_ZOOM_IN},
                          {D::ID_ZOOM_OUT, D::IDC_ZOOM_OUT}};
    TempDir dir;
    MessageRecorder messages;
    const std::string source = dir.file("plan.png");
    ASSERT_TRUE(AxisPicture({120, 60}, {10, 40}, {110, 20}).save(QString::fromStdString(source)));
    // Both the background pictures' dialog and the former picture's one carry the menu.
    for (int use : {int(D::kSidePicture), int(D::kFormerPicture)}) {
        for (const Case& c : cases) {
            // Each case gets a fresh pair of dialogs, so no command sees the effect of an earlier
            // one. The same source, size and zoom make the two comparable.
            D byMenu(source, dir.file("a.gif"), use), byButton(source, dir.file("b.gif"), use);
            for (D* dialog : {&byMenu, &byButton}) {
                dialog->resize(700, 500);
                dialog->InitDialog();
                dialog->show();
                QApplication::processEvents();
                // Zoomed in beforehand because at 1.0 fitting or zooming out would change nothing.
                dialog->GetPicture()->ZoomByCentred(2.0);
            }
            QAction* action = FindDialogMenuCommand(&byMenu, c.command);
            ASSERT_NE(action, nullptr) << c.command;
            // The command is reachable from the dialog's menu bar.
            QMenuBar* bar = byMenu.findChild<QMenuBar*>();
            ASSERT_NE(bar, nullptr);
            // The action may sit on the bar itself or one level down in a popup; a bar entry
            // without a menu is skipped by the null check.
            bool shown = bar->actions().contains(action);
            for (QAction* popup : bar->actions())
                shown = shown || (popup->menu() && popup->menu()->actions().contains(action));
            EXPECT_TRUE(shown) << c.command;

            action->trigger();
            qobject_cast<QAbstractButton*>(GetDlgItem(&byButton, c.button))->click();
            EXPECT_EQ(byMenu.GetImage().GetImage(), byButton.GetImage().GetImage()) << c.command;
            EXPECT_EQ(byMenu.GetClickMode(), byButton.GetClickMode()) << c.command;
            EXPECT_DOUBLE_EQ(byMenu.GetPicture()->GetZoom(), byButton.GetPicture()->GetZoom()) << c.command;
            EXPECT_EQ(byMenu.GetStatusText(), byButton.GetStatusText()) << c.command;
        }
    }
    // Something changed in each case, so equal results mean the same command ran.
    D dialog(source, dir.file("c.gif"), D::kSidePicture);
    dialog.InitDialog();
    FindDialogMenuCommand(&dialog, D::ID_ROTATE_CW)->trigger();
    EXPECT_EQ(dialog.GetImage().GetImage().size(), QSize(60, 120));
    FindDialogMenuCommand(&dialog, D::ID_CROP)->trigger();
    EXPECT_EQ(dialog.GetClickMode(), D::kCropFirst);
}

TEST(ImageCalibrationDlg, ZoomKeysOfTheMenuWorkWithTheMenuClosed)
{
    TempDir dir;
    MessageRecorder messages;
    const std::string source = dir.file("plan.png");
    ASSERT_TRUE(AxisPicture({120, 60}, {10, 40}, {110, 20}).save(QString::fromStdString(source)));
    CImageCalibrationDlg dialog(source, dir.file("a.gif"), CImageCalibrationDlg::kFormerPicture);
    dialog.resize(700, 500);
    dialog.InitDialog();
    dialog.show();
    dialog.activateWindow();
    // Keys reach a menu's shortcuts only in the active window, so the test waits for activation
    // before sending any.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_E, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(dialog.GetPicture()->GetZoom(), 1.5);
    QTest::keyClick(&dialog, Qt::Key_O, Qt::ControlModifier);
    // One step in gives 1.5 and one step out undoes it up to a small tolerance, while fitting must
    // give 1.0 to double precision.
    EXPECT_NEAR(dialog.GetPicture()->GetZoom(), 1.0, 1e-3);
    QTest::keyClick(&dialog, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(&dialog, Qt::Key_F, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(dialog.GetPicture()->GetZoom(), 1.0);
}
