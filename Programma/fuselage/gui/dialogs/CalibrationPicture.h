#pragma once

#include <QWidget>

class CCalibrationImage;

// The picture of the calibration dialog, fitted to the window and faded
// toward white, with the nose-tail line in red once calibrated. Clicks are
// reported in picture pixels.
class CCalibrationPicture : public QWidget
{
    Q_OBJECT

public:
    explicit CCalibrationPicture(QWidget* parent = nullptr);

    void SetImage(const CCalibrationImage* image);
    // 0 to 255: the picture's fade toward white.
    void SetFade(int fade);
    int GetFade() const { return m_nFade; }

    // Between window and picture pixels at the current fit.
    QPoint ToImage(QPoint window) const;
    QPoint ToWindow(QPoint image) const;

signals:
    void Clicked(QPoint imagePixel, bool shift);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double Scale() const;

    const CCalibrationImage* m_pImage = nullptr;
    int m_nFade = 128;
    static constexpr int kMargin = 2;
};
