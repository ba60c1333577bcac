#pragma once

#include <QImage>
#include <QPoint>

#include <string>

// The picture being straightened and calibrated: quarter turns, flips, a
// crop, and two points on an axis: the nose and tail of the fuselage, which
// end up on one row with the nose on the left, or the upper and lower point
// of a former's vertical axis, which end up in one column (kept as nose and
// tail).
class CCalibrationImage
{
public:
    enum CalibrateResult { kCalibrated, kNoseNotLeft, kUpperNotAbove };

    // The picture of the file (by its extension); false when it does not
    // load or is smaller than 10 pixels either way.
    bool Load(const std::string& path);
    void SetImage(const QImage& image);
    // Written in the format of the path's extension, replacing the file whole.
    bool Save(const std::string& path) const;

    const QImage& GetImage() const { return m_image; }
    bool HasImage() const { return !m_image.isNull(); }

    // Clockwise by 90, 180 or 270 degrees; each turn, flip and crop keeps
    // what lies on the picture, and turns and flips clear the calibration.
    void Rotate(int degrees);
    void FlipHorizontal();
    void FlipVertical();
    // The rectangle of the two corners, cut to the picture; calibration
    // points follow it.
    void Crop(QPoint corner1, QPoint corner2);
    // Nose and tail clicked: refused when the nose is not left of the tail;
    // otherwise the picture is turned about its centre (white behind) so
    // that both lie on one row.
    CalibrateResult Calibrate(QPoint nose, QPoint tail);
    // Upper and lower point of a former's axis: refused unless the upper one
    // is higher; the picture turned so that both lie in one column.
    CalibrateResult CalibrateVertical(QPoint upper, QPoint lower);

    bool IsCalibrated() const { return m_bCalibrated; }
    QPoint GetNose() const { return m_nose; }
    QPoint GetTail() const { return m_tail; }

private:
    // The two points taken, the picture turned so that the direction from
    // the first to the second becomes the angle (radians, y down).
    void Straighten(QPoint first, QPoint second, double direction);
    // Turned by the angle (radians, clockwise on screen) about the centre.
    void RotateBy(double radians);

    QImage m_image;
    QPoint m_nose, m_tail;
    bool m_bCalibrated = false;
};
