#pragma once

#include <QImage>
#include <QPoint>

#include <string>

// The picture being straightened and calibrated: quarter turns, flips, a
// crop, and the nose and tail on the fuselage axis, which end up on one
// row with the nose on the left.
class CCalibrationImage
{
public:
    enum CalibrateResult { kCalibrated, kNoseNotLeft };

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

    bool IsCalibrated() const { return m_bCalibrated; }
    QPoint GetNose() const { return m_nose; }
    QPoint GetTail() const { return m_tail; }

private:
    // Turned by the angle (radians, clockwise on screen) about the centre.
    void RotateBy(double radians);

    QImage m_image;
    QPoint m_nose, m_tail;
    bool m_bCalibrated = false;
};
