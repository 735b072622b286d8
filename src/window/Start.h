#pragma once

#include "core/CaptureState.h"
#include "session/CaptureSession.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <memory>

class DrawSurface;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class UserDialogs;
class Kanal_Namen;
class Decode_SPI;
struct ProfileData;
struct ProfileListSizes;

/// The main window: every control, menu entry and timer of the program, and
/// the handlers that connect them to the capture logic. Controls carry the
/// names the rest of the program knows them by, also as objectName; an array
/// element `Kanal(3)` is the object "Kanal(3)".
///
/// The conversation with the module is the capture session's: the window hands
/// it the user's choices and shows what it reports. The handlers live in one
/// file per subject (StartLink, StartAcquisition, StartView, StartFiles, ...);
/// they read controls, call the session or the logic, write controls.
class Start : public QMainWindow {
    Q_OBJECT
public:
    /// `session` talks to the module, `dialogs` asks the user; tests pass a
    /// session on a fake port and recording dialogs. Both must outlive the window.
    Start(CaptureSession& session, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~Start() override;

    CaptureState& state() { return st; }
    const CaptureState& state() const { return st; }

    // --- link ---------------------------------------------------------------------
    void Com_Click(int n);
    void Laden_Einstellungen_Click();
    void Speichern_Einstellungen_Click();
    void LA_Reset_Click();
    void LA_Pattern_Click();
    void LA_Hardware_Click();
    void B_HW_Click(int i);
    void LA_Info_Click();

    // --- acquisition --------------------------------------------------------------
    void Set_Timing_50();
    void Set_Timing_80();
    void B_Start_Click();
    void B_Stop_Click();
    void B_Auto_Click();
    void B_Clear_Trigger_Click();
    void Demo_Mode_Click();

    // --- view ---------------------------------------------------------------------
    void Update_View();
    void Draw_Daten(int X_Anfang, int X_Ende);
    void Set_Marker(int old_Marker, int new_Marker, int Nummer);
    void Decode_Daten(double X, double Y);
    void Show_Messwerte();
    void Kanal_Click(int n);
    void B_Zoom0_Click();
    void B_Zoom1_Click();
    void B_ZoomX_Click();
    void B_For_Click();
    void B_Rev_Click();
    void B_Kanal_alle_Click();

    // --- files ---------------------------------------------------------------------
    void LA_Save_Click();
    void LA_Load_Click();
    void Projekt_Laden_Click();
    void Projekt_Speichern_Click();
    void Name_Kanal_Click();

    // --- decode --------------------------------------------------------------------
    void LA_SPI_Click();

    // --- core ---------------------------------------------------------------------
    void Lock_Controls();
    void Unlock_Controls();

    // --- controls (named as the program knows them) ---------------------------------
    // trigger and channel columns
    QGroupBox* F_Trigger;
    QGroupBox* F_Kanal;
    std::array<QComboBox*, 8> T_Kanal;
    std::array<QCheckBox*, 8> Kanal;
    QPushButton* B_Clear_Trigger;
    QPushButton* B_Kanal_alle;
    // sample setup
    QGroupBox* F_Samplesetup;
    QComboBox* B_Pretrigger;
    QComboBox* B_Sampletime;
    // trace area
    QGroupBox* F_Samplebox;
    DrawSurface* Samplebox;
    DrawSurface* Slider;
    QLabel* Demotext;
    std::array<QLabel*, 8> Kanaltext;
    std::array<QFrame*, 8> Lines;  ///< Line1 … Line8
    QLabel* Decodewert0;           ///< Decodewert(0), the template of the annotation labels
    QFrame* F_Hardware;
    QLabel* HW_Text;
    std::array<QPushButton*, 3> B_HW{};  ///< B_HW(1), B_HW(2); index 0 unused
    std::array<QLabel*, 3> T_HW{};       ///< T_HW(1), T_HW(2); index 0 unused
    QPushButton* B_HE_Abbruch;
    QFrame* F_Info;
    QLabel* Infobox;
    QPushButton* B_Info_Close;
    // lower panel
    QGroupBox* F_Form;
    QGroupBox* F_Triggermode;
    QLineEdit* B_Triggercount;
    QLabel* T_Triggercount;
    QLineEdit* B_Triggertime_Wert;
    QComboBox* B_Triggertime;
    QLabel* T_Triggertime;
    QGroupBox* F_Position;
    QPushButton* B_Rev;
    QPushButton* B_For;
    QGroupBox* F_Cursor;
    QLineEdit* C_1_Pos;
    QLineEdit* T_Pos;
    QLineEdit* C_2_Pos;
    QGroupBox* F_Zoom;
    QPushButton* B_Zoom0;
    QPushButton* B_ZoomX;
    QPushButton* B_Zoom1;
    QGroupBox* F_Status;
    DrawSurface* Status;
    QGroupBox* F_C1_Daten;
    QLineEdit* C_1_Dez;
    QLineEdit* C_1_Hex;
    QLineEdit* C_1_Bin;
    QGroupBox* F_T_Daten;
    QLineEdit* T_Dez;
    QLineEdit* T_Hex;
    QLineEdit* T_Bin;
    QGroupBox* F_C2_Daten;
    QLineEdit* C_2_Dez;
    QLineEdit* C_2_Hex;
    QLineEdit* C_2_Bin;
    QGroupBox* F_Aktion;
    QCheckBox* B_Auto;
    QPushButton* B_Start;
    QPushButton* B_Stop;
    QGroupBox* F_Delta_Daten;
    QLineEdit* Position;
    QLineEdit* Takte;
    QLabel* T_Takte;
    QLineEdit* Delta;
    QLabel* Delta_Einheit;
    QLineEdit* Frequenz;
    QLabel* Frequenz_Einheit;
    QGroupBox* F_Trigger_Daten;
    QLabel* Label3;
    QLineEdit* B_Trigger_Time;
    QLabel* B_Trigger_Masseinheit;
    QLineEdit* B_Trigger_Anzahl;
    QLabel* T_Trigger_Anzahl;
    // menus
    std::array<QMenu*, 6> LA_Menue;
    QAction* LA_Load;
    QAction* LA_Save;
    QAction* LA_Exit;
    QAction* Name_Kanal;
    QAction* Projekt_Laden;
    QAction* Projekt_Speichern;
    QMenu* LA_Interface;
    std::array<QAction*, 10> Com{};  ///< Com(1) … Com(9); index 0 unused
    QAction* Debug_Einstellungen;
    QAction* Laden_Einstellungen;
    QAction* Speichern_Einstellungen;
    QAction* LA_Pattern;
    QAction* LA_Hardware;
    QAction* LA_Reset;
    QAction* LA_SPI;
    QAction* Demo_Mode;
    QAction* LA_Info;
    // timers (the session has the other two)
    QTimer Timer_Hardware;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildColumns(QWidget* central);
    void buildTraceArea(QWidget* central);
    void buildLowerPanel(QWidget* central);
    void buildMenus();
    void connectHandlers();
    void Form_Load();
    void setStatusColour(const QColor& colour);
    void applySampleTimes(const QList<struct SampleTimeEntry>& entries);
    /// The set-up the controls show, for the next frame.
    CaptureSetup captureSetup() const;
    void connectSession();
    void captureStarted();
    void captureReady(bool repeating);
    void showInputTest(int label, const QString& text, bool passed);
    void showTriggerEventTime(int32_t ticks);
    void focusSamplebox();
    void samplebox_MouseDown(int button, double X, double Y);
    void slider_MouseDown(int button, double X);
    void selectTestSettings();
    ProfileData currentProfile() const;
    ProfileListSizes profileListSizes() const;
    void applyProfile(const ProfileData& profile);
    void showKanalnamenOfShownChannels();
    void Kanal_Namen_OK();
    // wheel, drag, keys and the tooltip of the trace area (StartNavigation.cpp)
    void connectNavigation();
    void centreOnMark(QLineEdit* positionBox);
    void samplebox_Wheel(double X, int steps, bool sideways);
    QString samplebox_ToolTip(double X, double Y) const;
    int16_t dragStartCentre = 0;  ///< Anzeige_Pos when the current drag began

    CaptureSession& session;
    CaptureState& st;  ///< the session's
    UserDialogs& dialogs;

public:
    /// The channel-name dialog; it exists, hidden, from start-up and holds the
    /// profile name and the channel names.
    std::unique_ptr<Kanal_Namen> kanalNamen;
    /// The SPI decoder, made when it is first opened.
    std::unique_ptr<Decode_SPI> decodeSpi;
};
