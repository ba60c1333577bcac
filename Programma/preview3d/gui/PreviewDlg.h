#pragma once

#include "ui/ResizableDialog.h"

class CScene3D;
class C3DPreviewWnd;
class CObjectTreeCtrl;
class QCheckBox;
class QSlider;

// Dialog 572 "3D Preview": the scene in the render window next to a tree of
// its groups and objects, the standard views, the display options, the
// transparency slider and the background colour (kept in the settings).
class C3DPreviewDlg : public CResizableDialog
{
    Q_OBJECT
public:
    enum { IDD = 572 };
    explicit C3DPreviewDlg(QWidget* parent = nullptr);
    ~C3DPreviewDlg() override;

    // Set before the dialog opens; not owned.
    CScene3D* scene = nullptr;

    int wireframe = 0;
    int transparentPlans = 1;
    int horizontalView = 0;
    int orthogonal = 0;
    int lockRotation = 0;

    C3DPreviewWnd* GetPreviewWnd() const { return m_preview; }
    CObjectTreeCtrl* GetTree() const { return m_tree; }
    QSlider* GetSlider() const { return m_slider; }

    void OnViewTop();
    void OnViewLeft();
    void OnViewFront();
    void OnViewBottom();
    void OnViewRight();
    void OnViewRear();
    void OnFreeView();
    void OnLockRotation();
    void OnHorizontalView();
    void OnOrthogonalProjection();
    void OnWireframe();
    void OnTransparentPlans();
    void OnTransparencyReleased();
    void OnBackgroundColor();
    void OnFullsize();
    void OnApplyTreeChecks();
    // Stores a background colour (0x00RRGGBB) in the window and the settings.
    void SetBackgroundColor(unsigned rgb);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCheckBox* Check(int id) const;

    C3DPreviewWnd* m_preview = nullptr;
    CObjectTreeCtrl* m_tree = nullptr;
    QSlider* m_slider = nullptr;
    QWidget* m_frame = nullptr;
};

// Makes CStlFile::ShowPreview and every other ShowScenePreview open this dialog.
void InstallScenePreviewDialog();
