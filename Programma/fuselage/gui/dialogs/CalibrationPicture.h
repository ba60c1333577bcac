#pragma once

#include <QPointF>
#include <QWidget>

class CCalibrationImage;

// The picture of the calibration dialog, fitted to the window and faded
// toward white, with the nose-tail line in red once calibrated. A cross hair
// follows the pointer, with a rubber band from the first click of a crop or
// a calibration. Clicks are reported in picture pixels.
class CCalibrationPicture : public QWidget
{
    Q_OBJECT

public:
    explicit CCalibrationPicture(QWidget* parent = nullptr);

    void SetImage(const CCalibrationImage* image);
    // 0 to 255: the picture's fade toward white.
    void SetFade(int fade);
    int GetFade() const { return m_nFade; }

    enum RubberBand { kNoBand, kCropRectangle, kAxisLine };
    // The band drawn from the anchor (picture pixels) to the pointer; with
    // Shift an axis line keeps to the anchor's column (vertical) or row.
    void SetRubberBand(RubberBand band, QPoint anchor, bool vertical);

    // Back to the whole picture in the window.
    void Fit();
    // Zoomed by the factor (never below the fit), the picture point under
    // the window point staying where it is.
    void ZoomBy(double factor, QPointF around);
    void ZoomByCentred(double factor) { ZoomBy(factor, QPointF(width() / 2.0, height() / 2.0)); }
    double GetZoom() const { return m_zoom; }

    // Between window and picture pixels at the current fit and zoom.
    QPoint ToImage(QPoint window) const;
    QPoint ToWindow(QPoint image) const;

signals:
    void Clicked(QPoint imagePixel, bool shift);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double FitScale() const;
    double Scale() const { return FitScale() * m_zoom; }
    // The window position of the picture's top left corner.
    QPointF Origin() const;
    // The zoomed picture kept over the window where it is larger.
    void ClampOffset();

    const CCalibrationImage* m_pImage = nullptr;
    int m_nFade = 128;
    double m_zoom = 1.0;
    QPointF m_offset;
    RubberBand m_band = kNoBand;
    QPoint m_anchor;
    bool m_bVertical = false;
    QPoint m_cursor;
    bool m_bShift = false;
    bool m_bInside = false;
    static constexpr int kMargin = 2;
    static constexpr double kMostZoom = 64.0;
};
