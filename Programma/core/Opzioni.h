#pragma once

#include "core/PointList.h"

#include <string>
#include <vector>

class CSettingsFile;

// The options of the CAD and CAM views, kept in section "Options" of the
// program's settings file. Field names are the keys; colours are 0x00BBGGRR,
// pixel sizes marked "half" are half-widths, angles radians.
class COpzioni
{
public:
    COpzioni();
    virtual ~COpzioni();
    COpzioni(const COpzioni& other) = default;
    // Copies every field; the angle list becomes a deep copy.
    COpzioni& operator=(const COpzioni& other) = default;

    // Reads every key in table order with the table's defaults; the older
    // angle layout is converted. CAD_BACKUP and ZIPPA_CAD_FILE end up 0.
    void Load();
    // Writes every key in the same order.
    void Save() const;

    double GridSizeX = 10.0;
    double GridSizeY = 10.0;
    double GridOffsetX = 0.0;
    double GridOffsetY = 0.0;
    double GridAngle = 0.0;
    double PolarSnapOffset = 0.0;
    double PolarSnapStep = 0.7853981633974483;
    double PolarSnapMagnet = 0.20943951023931953;
    int PolarSnapRelative = 0;
    // Extra polar-snap angles: one per point, in x (y 0, flag 1).
    CPointList PolarSnapAltriAngoli;
    int PolarSnapUsaAltriAngoli = 0;
    double RadialSnapSpace = 10.0;
    int PickBoxSizePixel = 4;
    int GripSizePixel = 4;
    int GripSizePixelT4 = 4;
    int AperturSizePixel = 10;
    int AutosnapmarkerSizePixel = 10;
    int MagnifyFactor = 1;
    int LenLineeCursor = 2000;
    int SnapmarkerSizePixel = 6;
    int SmartSnapmarkerSizePixel = 6;
    double CosCursor = 1.0;
    double SinCursor = 0.0;
    int SecondiDiVitaOSnapElements = 2;
    int SecondiDiVitaOSnapElementsFar = 4;
    int AbilitaMultiOSnap = 1;
    int AbilitaCurvaLampeggianteSottoSelezione = 1;
    int DimPunto = 3;
    int PercAumentoIngombroPerIntersezioniEstese = 100;
    int MaxNumLineePolilineaPerVT2PuntiMezzo = 100;
    int VisualizzaLineediRiferimento = 1;
    int VisualizzaTooltipSuCursore = 1;
    double TollUnits = 0.02;
    int MinAreaRegioneHatchPixels = 4;
    double AltezzaTestoDefault = 10.0;
    int MIRRTEXT = 0;
    int MaxNumUndo = 50;
    double IncrementoPercZonaStampaTutto = 0.002;
    int CAD_BACKUP = 0;
    int SecondsBetweenBackupsCad = 120;
    int RitardoPopUpMenuMillisec = 200;
    int APPLICA_RIGHTCLICK_ENTER = 0;
    int ZIPPA_CAD_FILE = 0;
    int CadBGColor = 16777215;
    int ColoreRGBLineaCostruzione = 16711680;
    int ColoreTestoEditViewCad = 16776960;
    int ColoreSfondoTestoEditViewCad = 0;
    std::string NomeFontEditView = "Courier";
    int StileTestoEditView = 0;
    int AltezzaTestoEditView = 16;
    int CadRGBVertT1 = 16711680;
    int CadRGBVertT2 = 65280;
    int CadRGBVertT3 = 16711680;
    int CadRGBVertT4 = 255;
    int CadRGBVertHover = 65535;
    int CadRGBVertSnapped = 255;
    int MOSTRA_INDICE_VERTICI = 0;
    int CadRGBOSnaps = 8372223;
    int CadRGBOrthoMarker = 16711680;
    int CadRGBSmartMarker = 16776960;
    int BANDING_DISABLED = 0;
    int CAD_APPROSSIMA_IN_ARCHI_REGIONI = 1;
    int ZIPPA_CAM_FILE = 0;
    int CAM_BACKUP = 1;
    int SecondsBetweenBackupsCam = 120;
    int CamBGColor = 16777215;
    int iCamMaterialBlockColor = 2;
    int CamMaterialBlockTransparency = 90;
    int ColoreTestoEditViewCam = 16776960;
    int ColoreSfondoTestoEditViewCam = 0;
    int Cam_AggiungiCentroACerchiInImportazione = 0;
    int Cam_ConvertiPolilineeChiuseInRegioniInImportazione = 0;
    int CAM_APPROSSIMA_IN_ARCHI_REGIONI = 1;
    int CAM_APPROSSIMA_IN_ARCHI_POLILINEE = 1;
    int Cam_GripSizePixel = 3;
    int Cam_RGBVertex = 16711680;
    int Cam_RGBStartPoint = 65280;
    int Cam_RGBDirTriangle = 65280;
    int Cam_RGBBridge = 65535;
    int Cam_RGBSelBridge = 255;
    int Cam_ShowWorkingToolpath_Type = 2;
    int Cam_ShowRapidMoves_Type = 1;
    int Cam_ShowPlunge_Type = 1;
    int Cam_ShowPoints_Type = 1;
    int Cam_ApplyThickness_Type = 1;
    int CAM_DOTTED_RAPID_MOVES = 1;
    int CAM_SHOW_ELEMENTS_NUMBER = 0;
    int Cam_RGBWorkingToolpath = 32768;
    int Cam_RGBWorkingToolpathSel = 255;
    int Cam_RGBRapidMoves = 16776960;
    int Cam_RGBRapidMovesSel = 16711680;
    int Cam_RGBPlunges = 10813348;
    int Cam_RGBPlungesSel = 33023;
    double TollCamMM = 0.05;
    double TollCamInches = 0.002;
};

// The section of the view options and the snap switches.
extern const char* const kOptionsSection;
// "Num_PolarSnapAltriAngoli" holding this has been converted to the newer layout.
constexpr int kPolarAnglesConverted = 2147483647;

// The program's one set of view options.
extern COpzioni g_Opzioni;

// One key of the options: its name and its type, 'i' (int), 'd' (double) or
// 's' (text).
struct SOptionKeyInfo {
    std::string key;
    char type;
};
// The keys in reading and writing order; the angle list sits between
// "PolarSnapRelative" and "PolarSnapUsaAltriAngoli".
std::vector<SOptionKeyInfo> OptionKeysInOrder();
