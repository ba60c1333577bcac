/*
 * Builds the four pages of the CAD options sheet and moves values between their controls and the
 * global g_Opzioni. Each constructor creates its page's controls; DoDataExchange then fills them
 * when save is false and writes them back when it is true. Colour swatches are tied to the address
 * of their option when created, so the exchange code here does not mention them. The font rows and
 * right-click rows are small helper classes whose Load and Save the pages call from their own
 * exchange. Edits are held as QLineEdit pointers and cast back, so constructor and exchange must
 * agree on the kind and array position of each control.
 */
#include "app/OpzioniPages.h"

#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/NumericEdit.h"
#include "ui/controls/ComboBoxSuper.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QPainter>
#include <QRadioButton>

namespace {

// The two marks of the face list: a scalable face and a bitmap one.
std::vector<QImage> FaceImages()
{
    std::vector<QImage> images;
    // The position in this list is the image index that FillFontFaceCombo passes to SetItemImage,
    // so "T" must stay first.
    for (const char* mark : {"T", "A"}) {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before the mark is drawn.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPixelSize(13);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(mark[0] == 'T' ? QColor(0, 64, 160) : QColor(96, 96, 96));
        painter.drawText(image.rect(), Qt::AlignCenter, QString::fromLatin1(mark));
        images.push_back(image);
    }
    return images;
}

// Options are stored as int: any nonzero value shows as checked, and Checked writes it back as
// exactly 1.
void SetCheck(QCheckBox* box, int value)
{
    box->setChecked(value != 0);
}

int Checked(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

void FillFontFaceCombo(QComboBox* combo, const QString& face)
{
    combo->clear();
    // The marks need a CComboBoxSuper; with a plain combo box the cast gives null and the list is
    // filled with names only.
    auto* super = qobject_cast<CComboBoxSuper*>(combo);
    if (super) {
        super->SetColumnCount(1);
        super->SetColumnWidth(0, 100);
        super->SetItemHeight(16);
        super->SetImageList(FaceImages());
    }
    // Each image is set right after its item is added, because count() - 1 is then the row of that
    // item.
    for (const QString& family : QFontDatabase::families()) {
        combo->addItem(family);
        if (super)
            super->SetItemImage(combo->count() - 1, QFontDatabase::isSmoothlyScalable(family) ? 0 : -1);
    }
    // MatchFixedString ignores case, so a stored "arial" finds "Arial" and is not added a second
    // time.
    int index = combo->findText(face, Qt::MatchFixedString);
    if (index < 0 && !face.isEmpty()) {
        // A face the system no longer has is still the stored one.
        combo->addItem(face);
        index = combo->count() - 1;
    }
    // An empty face that matches nothing leaves index at -1, which shows no selection;
    // CEditFontRows::Save then keeps the stored name.
    combo->setCurrentIndex(index);
}

// Must run once before Load or Save, which use the three pointers unchecked. The height control
// has to be a CRealEdit, since both cast it to that type without a test.
void CEditFontRows::Create(QComboBox* face, QComboBox* style, QLineEdit* height)
{
    m_face = face;
    m_style = style;
    m_height = height;
    // Four captions are added in id order, so rows 0 to 3 are the values kept in
    // StileTestoEditView. Reordering them would change the meaning of stored options.
    for (int id = 63422; id <= 63425; ++id)
        m_style->addItem(LoadQString(id));
}

void CEditFontRows::Load()
{
    FillFontFaceCombo(m_face, QString::fromStdString(g_Opzioni.NomeFontEditView));
    m_style->setCurrentIndex(g_Opzioni.StileTestoEditView);
    static_cast<CRealEdit*>(m_height)->SetValue(g_Opzioni.AltezzaTestoEditView, 2);
}

void CEditFontRows::Save()
{
    // A combo without a selection leaves its option as it was, rather than storing an empty name
    // or a style of -1.
    if (m_face->currentIndex() >= 0)
        g_Opzioni.NomeFontEditView = m_face->currentText().toStdString();
    if (m_style->currentIndex() >= 0)
        g_Opzioni.StileTestoEditView = m_style->currentIndex();
    // The cast to int drops the fraction: a height of 12.75 is stored as 12.
    g_Opzioni.AltezzaTestoEditView = int(static_cast<CRealEdit*>(m_height)->GetValue());
}

// ---- View ----

COpzioniPage1::COpzioniPage1(COptionsSheetBase* sheet) : COptionsPageBase(IDD, sheet)
{
    AddSwatch(2112, &g_Opzioni.CadBGColor);
    AddSwatch(2113, &g_Opzioni.ColoreSfondoTestoEditViewCad);
    AddSwatch(2114, &g_Opzioni.ColoreTestoEditViewCad);
    AddSwatch(2115, &g_Opzioni.ColoreRGBLineaCostruzione);
    // The face combo is created as a CComboBoxSuper so that FillFontFaceCombo can give its items
    // images.
    QComboBox* face = AddCombo(1895, 140, new CComboBoxSuper(this));
    QComboBox* style = AddCombo(1896, 80);
    m_font.Create(face, style, AddRealEdit(1897, kLeastFontHeight, kMostFontHeight));
    NextColumn();
    // The order of the three boxes must match the flags array in DoDataExchange, which pairs them
    // by index.
    m_checks[0] = AddCheck(1141);
    m_checks[1] = AddCheck(1142);
    m_checks[2] = AddCheck(1143);
    m_pointSize = AddIntEdit(2116, 0, kMostPixels);
    m_textHeight = AddRealEdit(2117, 0.01, kMostLength);
    m_minArea = AddIntEdit(2118, 0, kMostArea);
}

void COpzioniPage1::DoDataExchange(bool save)
{
    // Entry i belongs to m_checks[i]; both directions of the exchange use this one table, so they
    // cannot get out of step with each other.
    int* flags[3] = {&g_Opzioni.AbilitaCurvaLampeggianteSottoSelezione,
                     &g_Opzioni.VisualizzaLineediRiferimento, &g_Opzioni.VisualizzaTooltipSuCursore};
    if (!save) {
        for (int i = 0; i < 3; ++i)
            SetCheck(m_checks[i], *flags[i]);
        m_font.Load();
        ShowHalfSize(m_pointSize, g_Opzioni.DimPunto);
        static_cast<CRealEdit*>(m_textHeight)->SetValue(g_Opzioni.AltezzaTestoDefault, 2);
        static_cast<CIntEdit*>(m_minArea)->SetValue(g_Opzioni.MinAreaRegioneHatchPixels);
        return;
    }
    for (int i = 0; i < 3; ++i)
        *flags[i] = Checked(m_checks[i]);
    m_font.Save();
    // The point size may be zero, hence the minimum of 0 here where the cursor and marker sizes
    // pass 1 or more.
    g_Opzioni.DimPunto = ReadHalfSize(m_pointSize, 0);
    g_Opzioni.AltezzaTestoDefault = ReadReal(m_textHeight);
    g_Opzioni.MinAreaRegioneHatchPixels = std::max(ReadInt(m_minArea), 0);
}

// ---- Mouse Cursor and grips ----

COpzioniPage2::COpzioniPage2(COptionsSheetBase* sheet) : COptionsPageBase(IDD, sheet)
{
    // Sizes typed whole, stored as halves of at least 1 (grips 2).
    int slot = 0;
    // Fills slots 0 to 4 in the order of the halves table in DoDataExchange: 2117 is slot 0 and
    // 2125 is slot 4. Ids 2120 and 2125 are the grips, whose typed minimum of 4 goes with a stored
    // half of 2; the others pair 2 with 1. Only 2117 has the crosshair's own upper limit.
    for (int id : {2117, 2118, 2119, 2120, 2125})
        m_edits[slot++] =
            AddIntEdit(id, id == 2120 || id == 2125 ? 4 : 2, id == 2117 ? kMostCrosshair : kMostPixels);
    // After the loop slot is 5, the last element of m_edits. This edit is a plain count, not a
    // halved size, so DoDataExchange handles it apart from the loop.
    m_edits[slot] = AddIntEdit(2121, 0, kMostVertices);
    m_showIndex = AddCheck(1141);
    NextColumn();
    AddSwatch(2122, &g_Opzioni.CadRGBVertT1);
    AddSwatch(2123, &g_Opzioni.CadRGBVertT2);
    AddSwatch(2124, &g_Opzioni.CadRGBVertT3);
    AddSwatch(2126, &g_Opzioni.CadRGBVertT4);
    AddSwatch(2127, &g_Opzioni.CadRGBVertHover);
    AddSwatch(2128, &g_Opzioni.CadRGBVertSnapped);
}

void COpzioniPage2::DoDataExchange(bool save)
{
    struct Half {
        int* option;
        int minimum;
    };
    // The rows follow the slots given out in the constructor. A new size needs an entry in both
    // places, and the loop bounds of 5 must grow with it.
    const Half halves[5] = {{&g_Opzioni.LenLineeCursor, 1},
                            {&g_Opzioni.PickBoxSizePixel, 1},
                            {&g_Opzioni.AperturSizePixel, 1},
                            {&g_Opzioni.GripSizePixel, 2},
                            {&g_Opzioni.GripSizePixelT4, 2}};
    if (!save) {
        for (int i = 0; i < 5; ++i)
            ShowHalfSize(m_edits[i], *halves[i].option);
        static_cast<CIntEdit*>(m_edits[5])->SetValue(g_Opzioni.MaxNumLineePolilineaPerVT2PuntiMezzo);
        SetCheck(m_showIndex, g_Opzioni.MOSTRA_INDICE_VERTICI);
        return;
    }
    for (int i = 0; i < 5; ++i)
        *halves[i].option = ReadHalfSize(m_edits[i], halves[i].minimum);
    // The count is kept at zero or above whatever the edit returns.
    g_Opzioni.MaxNumLineePolilineaPerVT2PuntiMezzo = std::max(ReadInt(m_edits[5]), 0);
    g_Opzioni.MOSTRA_INDICE_VERTICI = Checked(m_showIndex);
}

// ---- Snaps ----

COpzioniPage3::COpzioniPage3(unsigned idd, COptionsSheetBase* sheet) : COptionsPageBase(idd, sheet)
{
    // Typed minimums are twice the least halves used when saving: 6 here goes with 3 in
    // DoDataExchange, and the 4 of the two other markers goes with 2.
    m_edits[0] = AddIntEdit(2123, 6, kMostPixels);
    AddSwatch(2124, &g_Opzioni.CadRGBOSnaps);
    m_edits[1] = AddIntEdit(2125, 0, kMostSeconds);
    m_edits[2] = AddIntEdit(2126, 2, kMostSeconds);
    m_multi = AddCheck(1141);
    NextColumn();
    m_edits[3] = AddIntEdit(2127, 4, kMostPixels);
    AddSwatch(2128, &g_Opzioni.CadRGBOrthoMarker);
    m_edits[4] = AddIntEdit(2129, 4, kMostPixels);
    AddSwatch(2130, &g_Opzioni.CadRGBSmartMarker);
}

void COpzioniPage3::DoDataExchange(bool save)
{
    if (!save) {
        ShowHalfSize(m_edits[0], g_Opzioni.AutosnapmarkerSizePixel);
        static_cast<CIntEdit*>(m_edits[1])->SetValue(g_Opzioni.SecondiDiVitaOSnapElements);
        static_cast<CIntEdit*>(m_edits[2])->SetValue(g_Opzioni.SecondiDiVitaOSnapElementsFar);
        SetCheck(m_multi, g_Opzioni.AbilitaMultiOSnap);
        ShowHalfSize(m_edits[3], g_Opzioni.SnapmarkerSizePixel);
        ShowHalfSize(m_edits[4], g_Opzioni.SmartSnapmarkerSizePixel);
        return;
    }
    // Slots 0, 3 and 4 are sizes and go through ReadHalfSize; slots 1 and 2 are times in seconds
    // and are read as they are.
    g_Opzioni.AutosnapmarkerSizePixel = ReadHalfSize(m_edits[0], 3);
    g_Opzioni.SecondiDiVitaOSnapElements = ReadInt(m_edits[1]);
    // Repeats the edit's own lower limit of 2, so a smaller number read from the field is stored
    // as 2.
    g_Opzioni.SecondiDiVitaOSnapElementsFar = std::max(ReadInt(m_edits[2]), 2);
    g_Opzioni.AbilitaMultiOSnap = Checked(m_multi);
    g_Opzioni.SnapmarkerSizePixel = ReadHalfSize(m_edits[3], 2);
    g_Opzioni.SmartSnapmarkerSizePixel = ReadHalfSize(m_edits[4], 2);
}

// ---- More ----

void CRightClickRows::Load()
{
    // The radios follow m_choice, which was copied from the option when this object was made, and
    // not the option's present value. The delay below does come straight from the option.
    for (int i = 0; i < 2; ++i)
        m_radios[i]->setChecked(m_choice == i);
    static_cast<CIntEdit*>(m_delay)->SetValue(g_Opzioni.RitardoPopUpMenuMillisec);
    // setChecked does not emit clicked, so the handler connected in COpzioniPage4_LE does not run
    // and the delay edit has to be updated here, after the radios are set.
    UpdateEnabling();
}

void CRightClickRows::Save()
{
    // Saves 1 only when the second radio is checked, otherwise 0. m_choice is updated along with
    // the option so that a later Load shows what was saved.
    m_choice = m_radios[1]->isChecked() ? 1 : 0;
    g_Opzioni.APPLICA_RIGHTCLICK_ENTER = m_choice;
    g_Opzioni.RitardoPopUpMenuMillisec = std::max(static_cast<CIntEdit*>(m_delay)->GetValue(), 0);
}

// Reads the radios themselves, so it is right after a click as well as after Load, before anything
// is saved.
void CRightClickRows::UpdateEnabling()
{
    m_delay->setEnabled(m_radios[1]->isChecked());
}

COpzioniPage4_LE::COpzioniPage4_LE(COptionsSheetBase* sheet) : COptionsPageBase(IDD, sheet)
{
    m_rightClick.m_radios[0] = AddRadio(2127);
    m_rightClick.m_radios[1] = AddRadio(2128);
    m_rightClick.m_delay = AddIntEdit(2129, 0, kMostDelay);
    // Connected only after both radios and the delay edit exist, since UpdateEnabling uses them.
    // The page is the context object, so the connections end with it and the captured this does
    // not outlive it.
    for (QRadioButton* radio : m_rightClick.m_radios)
        connect(radio, &QRadioButton::clicked, this, [this] { m_rightClick.UpdateEnabling(); });
    m_patternLength = AddRealEdit(1822, 0.01, kMostLength);
    m_mirrText = AddCheck(1143);
    m_banding = AddCheck(1144);
}

void COpzioniPage4_LE::DoDataExchange(bool save)
{
    // The pattern length belongs to the view and not to g_Opzioni. With no view, or a view that
    // returns null, the edit is disabled and shows 1.0, and saving skips it.
    double* length = View() ? View()->GetLinePatternLength() : nullptr;
    if (!save) {
        m_rightClick.Load();
        m_patternLength->setEnabled(length != nullptr);
        static_cast<CRealEdit*>(m_patternLength)->SetValue(length ? *length : 1.0, 4);
        SetCheck(m_mirrText, g_Opzioni.MIRRTEXT);
        SetCheck(m_banding, g_Opzioni.BANDING_DISABLED);
        return;
    }
    m_rightClick.Save();
    // Writes through the view's pointer, holding the length at 0.01 or more so that it cannot
    // become zero or negative.
    if (length)
        *length = std::max(ReadReal(m_patternLength), 0.01);
    g_Opzioni.MIRRTEXT = Checked(m_mirrText);
    g_Opzioni.BANDING_DISABLED = Checked(m_banding);
}

// The snaps page is given its dialog id here because its class serves two dialogs; the other pages
// carry their own IDD.
COpzioniSheet::COpzioniSheet(IOptionsView* view, QWidget* parent) : COptionsSheetBase(view, parent)
{
    AddPage(new COpzioniPage1(this));
    AddPage(new COpzioniPage2(this));
    AddPage(new COpzioniPage3(538, this));
    AddPage(new COpzioniPage4_LE(this));
}
