#include "ProgramFixture.h"

#include "app/HtmlPageDlg.h"
#include "app/LanguageDlg.h"
#include "app/MultiPagePreviewView.h"
#include "app/MyDocument.h"
#include "app/MyView.h"
#include "app/PrintLayoutSheet.h"
#include "app/PrinterList.h"
#include "app/PrinterSettingsRecord.h"
#include "cad/gui/ViewCad.h"
#include "cam/gui/window/ViewCam.h"
#include "common/MessageRecorder.h"
#include "common/ModalCloser.h"
#include "common/TextFit.h"
#include "core/ProgramGlobals.h"
#include "drawing/element/Element.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/gui/LineweightManagerDlg.h"
#include "drawing/gui/SelectColorDlg.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/LineweightTable.h"
#include "ui/ContextPropertySheet.h"
#include "ui/HelpPage.h"
#include "ui/WorkingDlg.h"
#include "ui/bars/ToolBarEx.h"
#include "ui/menu/NewFrame.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <set>

namespace {

// Commands that end or restart the program; Exit is tried last.
const std::set<unsigned> kEndingCommands = {ID_APP_EXIT, 32888, 32889, 34274, 34275, 34276, 34277};

// A 500 x 150 mm frame with its diagonal, saved as a drawing file.
std::string SavePlan(const std::string& path)
{
    CCadDrawing drawing;
    drawing.Attach(path, new CDDKCurves());
    const double xy[][4] = {
        {0, 0, 500, 0}, {500, 0, 500, 150}, {500, 150, 0, 150}, {0, 150, 0, 0}, {0, 0, 500, 150}};
    for (const auto& l : xy)
        drawing.GetCurves()->AddNew()->SetLine(l[0], l[1], l[2], l[3]);
    drawing.GetCurves()->RecalcExtents(false);
    EXPECT_TRUE(drawing.SaveFile(path, false));
    return path;
}

// Pixels of the page that are not paper: the drawing printed on it. The
// paper is the white area of the grabbed preview.
int InkOnFirstPage(CMultiPagePreviewView& preview)
{
    const QImage image = preview.grab().toImage();
    QRect paper;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                paper |= QRect(x, y, 1, 1);
    int ink = 0;
    const QRect inside = paper.adjusted(2, 2, -2, -2);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

class ProgramCommands : public ProgramFixture
{
protected:
    ~ProgramCommands() override
    {
        SetHelpDesktopOpener(m_desktop);
        delete GetHelpPageWindow();
    }

    // Every window a command opens modally is answered by closing it, once
    // its texts are checked (every page of a sheet).
    bool Inspect(QWidget* modal)
    {
        const std::string name = modal->metaObject()->className();
        shown.insert(name);
        if (acceptPrint && modal->inherits("QPrintDialog")) {
            static_cast<QDialog*>(modal)->accept();
            return false;
        }
        if (auto* preview = modal->findChild<CMultiPagePreviewView*>())
            previewInk = InkOnFirstPage(*preview);
        auto* sheet = qobject_cast<CContextPropertySheet*>(modal);
        if (!sheet) {
            CheckTexts(modal, name);
            // A new machining project is made with the values offered.
            if (name == "CNewCamProjectDlg") {
                static_cast<QDialog*>(modal)->accept();
                return false;
            }
            return true;
        }
        // Each page as it shows, outside the closer's call, so that the
        // windows a page opens are answered meanwhile.
        QTimer::singleShot(0, sheet, [this, sheet, name] {
            for (int page = 0; page < sheet->GetPageCount(); ++page) {
                sheet->SetActivePage(page);
                CheckTexts(sheet, name + " page " + std::to_string(page + 1));
            }
            ModalCloser::Dismiss(sheet);
        });
        return false;
    }

    void CheckTexts(const QWidget* window, const std::string& where)
    {
        for (const std::string& control : TextsThatDoNotFit(window))
            clipped.insert(where + " '" + window->windowTitle().toStdString() + "': " + control);
    }

    CNewMDIFrameWnd& Frame() const { return *windows->frame; }

    // The commands of the menu shown and of every toolbar, as "menu path" or
    // "toolbar name" with the command id.
    std::vector<std::pair<QString, unsigned>> Commands() const
    {
        std::vector<std::pair<QString, unsigned>> commands;
        std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
            for (QAction* action : menu->actions()) {
                if (action->menu())
                    walk(action->menu(), path + " > " + action->text());
                else if (action->property("cmdId").toUInt() != 0)
                    commands.emplace_back(path + " > " + action->text(), action->property("cmdId").toUInt());
            }
        };
        for (QAction* top : Frame().GetNewMenuBar()->actions())
            if (top->menu())
                walk(top->menu(), top->text());
        for (QToolBar* bar : Frame().findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (action->property("cmdId").toUInt() != 0)
                    commands.emplace_back(bar->windowTitle(), action->property("cmdId").toUInt());
        return commands;
    }

    // The action of the command where Commands() found it, its state
    // brought up to date as opening its menu or showing its toolbar does.
    QAction* FindAction(const QString& where, unsigned id) const
    {
        for (QToolBar* bar : Frame().findChildren<QToolBar*>())
            if (bar->windowTitle() == where) {
                Frame().UpdateToolBarCommands();
                for (QAction* action : bar->actions())
                    if (action->property("cmdId").toUInt() == id)
                        return action;
            }
        QAction* found = nullptr;
        std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
            emit menu->aboutToShow();
            for (QAction* action : menu->actions()) {
                if (found)
                    return;
                if (action->menu())
                    walk(action->menu(), path + " > " + action->text());
                else if (path + " > " + action->text() == where && action->property("cmdId").toUInt() == id)
                    found = action;
            }
        };
        for (QAction* top : Frame().GetNewMenuBar()->actions())
            if (top->menu() && !found && where.startsWith(top->text()))
                walk(top->menu(), top->text());
        return found;
    }

    // Makes a window of the template the active one: the drawing opened again
    // when a command closed it, a new machining document.
    void ActivateDocument(int resourceId)
    {
        QMdiArea* area = Frame().GetMdiArea();
        for (QMdiSubWindow* window : area->subWindowList())
            if (auto* child = qobject_cast<CNewMDIChildWnd*>(window);
                child && child->GetTemplate()->GetResourceId() == resourceId) {
                area->setActiveSubWindow(child);
                return;
            }
        if (resourceId == 278)
            ASSERT_TRUE(app.OpenDocumentFile(plan));
        else
            app.OnFileNewCam();
    }

    // Triggers every command of the menus and toolbars shown while a window
    // of the template (0: none) is active; the names of those triggered.
    std::vector<QString> TriggerEveryCommand(int resourceId)
    {
        std::vector<QString> triggered;
        QPointer<CNewMDIFrameWnd> frame = windows->frame.get();
        if (resourceId)
            ActivateDocument(resourceId);
        for (const auto& [where, id] : Commands()) {
            if (kEndingCommands.count(id))
                continue;
            if (resourceId)
                ActivateDocument(resourceId);
            else
                Frame().GetMdiArea()->closeAllSubWindows();
            QAction* action = FindAction(where, id);
            if (!action || !action->isEnabled())
                continue;
            SCOPED_TRACE(where.toStdString() + " " + std::to_string(id));
            action->trigger();
            QCoreApplication::processEvents();
            // Windows left open by the command go; the program goes on.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window != frame && window->isVisible() && qobject_cast<QDialog*>(window))
                    window->close();
            EXPECT_TRUE(frame && frame->isVisible()) << where.toStdString();
            if (!frame)
                break;
            triggered.push_back(where + " " + QString::number(id));
        }
        return triggered;
    }

    std::string plan;
    // The classes of the modal windows shown, and the texts any of them clipped.
    std::set<std::string> shown;
    std::set<std::string> clipped;
    // Print dialogs are accepted, not cancelled.
    bool acceptPrint = false;
    int previewInk = -1;

private:
    ModalCloser m_closer{[this](QWidget* modal) { return Inspect(modal); }};
    // A desktop that cannot show help pages.
    HelpDesktopOpener m_desktop = SetHelpDesktopOpener([](const QUrl&) { return false; });
};

} // namespace

TEST_F(ProgramCommands, EveryCommandOfEveryWindowLeavesTheProgramRunning)
{
    plan = SavePlan(g_strDocumentsFolder + "plan.mk1");
    // With a drawing open, then a machining document, then no document.
    const std::vector<QString> cad = TriggerEveryCommand(278);
    // The drawing is in a CAD window, whose own commands were reached.
    ActivateDocument(278);
    EXPECT_NE(dynamic_cast<CViewCad*>(GetDocumentView(Frame().GetActiveChild())), nullptr);
    for (unsigned id : {32807u, 32808u, 32817u, 33198u, 33202u, 33682u, 33683u, 57603u, 57604u})
        EXPECT_TRUE(std::any_of(cad.begin(), cad.end(), [id](const QString& c) {
            return c.endsWith(" " + QString::number(id));
        })) << id;
    // The print commands reached their windows, and the preview showed the drawing.
    EXPECT_TRUE(shown.count("CStampaSheet")) << "print layout";
    EXPECT_TRUE(shown.count("QPrintDialog") || shown.count("QUnixPrintDialog")) << "print";
    EXPECT_GT(previewInk, 0) << "print preview";
    // Menu items reach their commands: these have no toolbar button.
    EXPECT_TRUE(shown.count("COpzioniSheet")) << "options";
    EXPECT_TRUE(shown.count("CRtfEditorDlg")) << "notes editor";
    const std::vector<QString> cam = TriggerEveryCommand(469);
    EXPECT_FALSE(cam.empty());
    // The machining document is in a CAM window, whose zoom commands were reached.
    ActivateDocument(469);
    EXPECT_NE(dynamic_cast<CViewCam*>(GetDocumentView(Frame().GetActiveChild())), nullptr);
    for (unsigned id : {32807u, 32808u, 32817u, 57603u})
        EXPECT_TRUE(std::any_of(cam.begin(), cam.end(), [id](const QString& c) {
            return c.endsWith(" " + QString::number(id));
        })) << id;
    EXPECT_TRUE(shown.count("CToolDatabaseDlg")) << "tool database";
    EXPECT_FALSE(TriggerEveryCommand(0).empty());
    // Without a desktop to show help, Manual and Help Topics show the contents in the program's window.
    ASSERT_NE(GetHelpPageBrowser(), nullptr);
    EXPECT_EQ(GetHelpPageBrowser()->source().fileName(), "index.htm");
    EXPECT_TRUE(QFileInfo::exists(GetHelpPageBrowser()->source().toLocalFile()));

    // Exit ends the program: the frame closes.
    QPointer<CNewMDIFrameWnd> frame = windows->frame.get();
    frame->OnCommand(ID_APP_EXIT);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(ProgramCommands, EveryDialogAndPageFitsItsTexts)
{
    // The windows the commands open, each page of each sheet ...
    plan = SavePlan(g_strDocumentsFolder + "plan.mk1");
    for (int window : {278, 469, 0})
        TriggerEveryCommand(window);

    // ... and those no command of a fresh start reaches: the raster pages
    // of a print layout, the windows the options and layers open, the
    // toolbar's customisation, the first start's language choice, the help
    // page and the working window.
    CCadDrawing drawing;
    drawing.Attach({}, nullptr);
    int32_t layoutId = 0;
    drawing.GetCurves()->FindPrintLayouts(&layoutId, &drawing);
    CElement* layout = drawing.GetCurves()->FindById(layoutId);
    ASSERT_NE(layout, nullptr);
    layout->GetPrintLayout()->printToRaster = 1;
    layout->GetPrintLayout()->printFullDrawing = 0;
    CColorTable palette;
    CLineweightTable weights;
    const std::string page = g_strTempFolder + "page.htm";
    WriteAll(page, "<html><body><p>Report</p></body></html>");
    QWidget* owner = windows->frame.get();
    const std::function<void()> open[] = {
        [&] { CStampaSheet(layout, 0, drawing.GetCurves(), nullptr, owner).DoModal(); },
        [&] { CSelectColorDlg(palette, owner).DoModal(); },
        [&] { CLineweightManagerDlg(weights, owner).DoModal(); },
        [&] { CToolBarEx::FindToolBar(owner, 128)->Customize(); },
        [&] { CLanguageDlg(owner).DoModal(); },
        [&] {
            CHtmlPageDlg html(owner);
            html.m_strUrl = page;
            html.DoModal();
        },
        [&] {
            CWorkingDlg working(nullptr, owner, 0u, 0u);
            working.show();
            QCoreApplication::processEvents();
            CheckTexts(&working, "CWorkingDlg");
        },
    };
    for (const auto& window : open)
        window();
    EXPECT_TRUE(shown.count("CSelectColorDlg"));

    for (const std::string& control : clipped)
        ADD_FAILURE() << "clipped: " << control;
}

TEST_F(ProgramCommands, PrintsADrawingToAPdfFileThroughTheProgramsOwnPrinter)
{
    // The program's printers end with the PDF printer, printer or not.
    const CPrinterList printers;
    ASSERT_GE(printers.count, 1);
    EXPECT_EQ(printers.GetPrinterName(printers.count - 1), "Print to File (PDF)");

    // The drawing's print layout takes it, as its printer page does.
    plan = SavePlan(g_strDocumentsFolder + "plan.mk1");
    ASSERT_TRUE(app.OpenDocumentFile(plan));
    CCadDrawing* drawing = GetActiveDocument(windows->frame.get())->GetPrintDrawing();
    ASSERT_NE(drawing, nullptr);
    int32_t id = 0;
    drawing->GetCurves()->FindPrintLayouts(&id, drawing);
    CElement* layout = drawing->GetCurves()->FindById(id);
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(app.SelectPrinter(printers.GetPrinterName(printers.count - 1), true));
    StorePrinterSettings(*app.GetPrinter(), layout->GetPrintLayout()->printerSettings.data());
    EXPECT_EQ(PrinterSettingsDeviceName(layout->GetPrintLayout()->printerSettings.data()),
              "Print to File (PDF)");

    // File > Print, its dialog accepted: a PDF file beside the drawing.
    acceptPrint = true;
    QAction* print = FindAction("&File > &Print...", ID_FILE_PRINT);
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
    const QString pdf = QString::fromStdString(g_strDocumentsFolder + "plan.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(pdfinfo.waitForFinished(20000));
    EXPECT_EQ(pdfinfo.exitCode(), 0);
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Pages:\\s+[1-9]")).match(info).hasMatch())
        << info.toStdString();
}

TEST_F(ProgramCommands, AMachiningLayoutWhosePrinterIsGoneAsksForAnotherInsteadOfPrinting)
{
    for (const unsigned id : {unsigned(ID_FILE_PRINT), unsigned(ID_FILE_PRINT_PREVIEW)}) {
        SCOPED_TRACE(id);
        shown.clear();
        Frame().GetMdiArea()->closeAllSubWindows();
        app.OnFileNewCam();
        ASSERT_NE(dynamic_cast<CViewCam*>(GetDocumentView(Frame().GetActiveChild())), nullptr);
        CCadDrawing* drawing = GetActiveDocument(windows->frame.get())->GetPrintDrawing();
        ASSERT_NE(drawing, nullptr);
        int32_t layoutId = 0;
        drawing->GetCurves()->FindPrintLayouts(&layoutId, drawing);
        CElement* layout = drawing->GetCurves()->FindById(layoutId);
        ASSERT_NE(layout, nullptr);
        auto& settings = layout->GetPrintLayout()->printerSettings;
        std::fill(settings.begin(), settings.begin() + 32, uint8_t(0));
        const std::string gone = "Office laser (removed)";
        std::copy(gone.begin(), gone.end(), settings.begin());

        MessageRecorder messages;
        const auto commands = Commands();
        const auto command = std::find_if(commands.begin(), commands.end(), [id](const auto& c) {
            return c.second == id && c.first.startsWith("&File");
        });
        ASSERT_NE(command, commands.end());
        QAction* action = FindAction(command->first, id);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        QCoreApplication::processEvents();

        // The printer's own message, then why nothing prints, then the layout.
        // (The sheet's printer page may say again that the printer is not found.)
        ASSERT_GE(messages.messages.size(), 2u);
        EXPECT_NE(messages.messages[0].text.find("not found"), std::string::npos);
        EXPECT_EQ(messages.messages[1].text.rfind("Impossible to activate the printer\n'" + gone + "'", 0),
                  0u)
            << messages.messages[1].text;
        EXPECT_TRUE(shown.count("CStampaSheet"));
        EXPECT_FALSE(shown.count("QPrintDialog") || shown.count("QUnixPrintDialog"));
    }
}
