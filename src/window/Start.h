#pragma once

#include "analysis/Glitches.h"
#include "core/CaptureKey.h"
#include "history/CaptureDiff.h"
#include "history/HistoryEntry.h"
#include "session/CaptureSession.h"
#include "view/TraceView.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <vector>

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
class ProtocolList;
class HistoryBrowser;
class HistoryWindow;
class MeasurementWindow;
class TrendWindow;
class RulesDialog;
class ImportChannelsDialog;
struct ImportedCapture;
enum class CaptureFileFormat;
struct ProfileData;
struct ProfileListSizes;

/// The main window: every control, menu entry and timer of the program, and
/// the handlers that connect them to the capture logic. Controls carry the
/// names the rest of the program knows them by, also as objectName; an array
/// element `Kanal(3)` is the object "Kanal(3)". Nothing outside reaches a
/// control but through the window's events.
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

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // --- construction (StartLayout, Start) ----------------------------------------
    void buildWindow();
    void buildColumns(QWidget* central);
    void buildTraceArea(QWidget* central);
    void buildLowerPanel(QWidget* central);
    void buildMenus();
    void connectHandlers();
    void Form_Load();

    // --- link ---------------------------------------------------------------------
    void connectSession();
    void Com_Click(int n);
    void Laden_Einstellungen_Click();
    void Speichern_Einstellungen_Click();
    void LA_Reset_Click();
    void showInputTest(int label, const QString& text, bool passed);
    void captureStarted();
    void showTriggerEventTime(int32_t ticks);
    void captureReady(bool repeating);
    /// Puts `changed` in the place of the capture shown (and the session's).
    void replaceCapture(Capture changed);
    void setStatusColour(const QColor& colour);

    // --- module tests -------------------------------------------------------------
    void selectTestSettings();
    void LA_Pattern_Click();
    void LA_Hardware_Click();
    void B_HW_Click(int i);
    void LA_Info_Click();

    // --- acquisition --------------------------------------------------------------
    void applySampleTimes(const QList<struct SampleTimeEntry>& entries);
    /// The set-up the controls show, for the next frame.
    CaptureSetup captureSetup() const;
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
    void focusSamplebox();
    void Samplebox_MouseDown(int button, double X, double Y);
    void Slider_MouseDown(int button, double X);
    void Kanal_Click(int n);
    void B_Zoom0_Click();
    void B_Zoom1_Click();
    void B_ZoomX_Click();
    void B_For_Click();
    void B_Rev_Click();
    void B_Kanal_alle_Click();

    // --- files ---------------------------------------------------------------------
    ProfileData currentProfile() const;
    ProfileListSizes profileListSizes() const;
    void applyProfile(const ProfileData& profile);
    void showKanalnamenOfShownChannels();
    void LA_Save_Click();
    void LA_Load_Click();
    void Projekt_Laden_Click();
    void Projekt_Speichern_Click();
    void Name_Kanal_Click();
    void Kanal_Namen_OK();

    // --- imports of other tools' captures (StartImport.cpp) -------------------------
    void LA_Import_Click();
    /// Imports file channels `channels` (all up to eight: empty) of `path`.
    void importFile(const QString& path, const std::vector<int>& channels);
    void showImported(ImportedCapture imported);
    /// Before anything that makes or loads a module capture: an import on
    /// screen gives way to the module capture it replaced, whose sizes the
    /// module's conversation and the capture files go by.
    void leaveImport();
    std::unique_ptr<ImportChannelsDialog> importChannelsDialog;
    QString importChannelsPath;                 ///< the file the channel choice is for
    std::optional<Capture> moduleBeforeImport;  ///< the module capture an import replaced

    // --- exports (StartExport.cpp) ------------------------------------------------
    void buildExportMenu(QMenu* menu);
    QString exportPath(const QString& filter, const QString& extension);
    void exportCapture(CaptureFileFormat format);
    void exportPicture();

    // --- decode --------------------------------------------------------------------
    void LA_SPI_Click();
    void LA_Protokoll_Liste_Click();
    void newCaptureForProtocolList();

    // --- measurements and glitch marks (StartMeasure.cpp) ---------------------------
    void buildMeasureMenu(QMenu* menu);
    void LA_Messungen_Click();
    void LA_Trend_Click();
    /// Refreshes the open measurement window after a redraw or a marker move.
    void measurementsFollowView();
    /// Centres the view on samples `first` to `last` and puts the markers on their edges.
    void showPulse(int first, int last);
    /// The glitches of the shown channels at the measurement window's width;
    /// found once for each capture, channels and width, not on every redraw.
    const GlitchList& shownGlitches();
    struct FoundGlitches {
        CaptureKey capture;
        std::vector<int> channels;
        int width = 0;
        GlitchList glitches;
    };
    std::optional<FoundGlitches> foundGlitches;
    /// Writes the glitch marks over the traces while marking is on.
    void drawGlitchMarks(const ChannelSelection& shown);
    /// G / Shift+G: centres the next / previous glitch.
    void stepGlitch(bool forward);
    std::optional<int> steppedGlitch;  ///< first sample of the glitch G went to last
    int16_t steppedGlitchCentre = 0;   ///< Anzeige_Pos after that step
    // --- decoded words on the traces and their search (StartAnnotations.cpp) -------
    void buildAnnotationMenu(QMenu* menu);
    void connectAnnotations();
    /// Draws the boxes of the decoded words over the samples X_Anfang … X_Ende
    /// when "Auf den Spuren zeigen" is on.
    void drawAnnotations(int X_Anfang, int X_Ende);
    QAction* annotationsShown = nullptr;  ///< "Analyse" → "Auf den Spuren zeigen"
    // StartRules.cpp
    void LA_Regeln_Click();
    void judgeByRules(const Capture& captured);

    // --- wheel, drag, keys and the tooltip of the trace area (StartNavigation.cpp) ---
    void connectNavigation();
    void centreOnMark(QLineEdit* positionBox);
    void sampleboxWheel(double X, int steps, bool sideways);
    QString sampleboxToolTip(double X, double Y) const;
    int32_t dragStartCentre = 0;  ///< Anzeige_Pos when the current drag began

    // --- the capture history (StartHistory.cpp) -------------------------------------
    enum class HistoryFile { OpenOrCreate, Open, Create };
    void connectHistory();
    void openHistory(const QString& path, HistoryFile how);
    void Verlauf_Oeffnen_Click();
    void Neuer_Verlauf_Click();
    void Verlauf_Click();
    /// Appends the session's capture to the history when it holds samples.
    void keepInHistory();
    /// The session's capture was replaced: it is shown, and is no capture of the history.
    void liveCaptureReplaced();
    void stepHistory(std::optional<CaptureNumber> number);
    /// Shows capture `number` of the history, or the session's (nothing).
    void showFromHistory(std::optional<CaptureNumber> number);
    void refreshHistoryWindow();
    /// Compares the shown capture with the reference, for the marks that Draw_Daten adds.
    void refreshDifferences();
    void drawDifferences(int X_Anfang, int X_Ende);
    void jumpToDifference(bool forward);
    std::unique_ptr<HistoryBrowser> history;
    std::unique_ptr<HistoryWindow> historyWindow;
    std::optional<CaptureDiff> differences;  ///< of the shown capture; nothing when not compared
    QString differencesReadout;
    QDateTime differencesOf;                  ///< arrival of the capture compared
    std::optional<int32_t> differenceCursor;  ///< sample of the difference D last went to
    bool toldOfRemovals = false;

    // --- control locking -----------------------------------------------------------
    void Lock_Controls();
    void Unlock_Controls();

    CaptureSession& session;
    UserDialogs& dialogs;
    /// What the trace area shows: the session's capture and the view's state.
    TraceView traceView;
    const Capture& capture() const { return traceView.capture(); }
    ViewState& view() { return traceView.viewState(); }
    const ViewState& view() const { return traceView.viewState(); }

    // --- controls the handlers use (named as the program knows them) ----------------
    // The frames, captions and menus that no handler touches exist only as
    // children of the window (see StartLayout).
    // trigger and channel columns
    std::array<QComboBox*, 8> T_Kanal;
    std::array<QCheckBox*, 8> Kanal;
    QPushButton* B_Clear_Trigger;
    QPushButton* B_Kanal_alle;
    // sample setup
    QComboBox* B_Pretrigger;
    QComboBox* B_Sampletime;
    // trace area
    DrawSurface* Samplebox;
    DrawSurface* Slider;
    QLabel* Demotext;
    std::array<QLabel*, 8> Kanaltext;
    QLabel* Decodewert0;  ///< Decodewert(0), the template of the annotation labels
    QFrame* F_Hardware;
    QLabel* HW_Text;
    std::array<QPushButton*, 3> B_HW{};  ///< B_HW(1), B_HW(2); index 0 unused
    std::array<QLabel*, 3> T_HW{};       ///< T_HW(1), T_HW(2); index 0 unused
    QPushButton* B_HE_Abbruch;
    QFrame* F_Info;
    QLabel* Infobox;
    QPushButton* B_Info_Close;
    // lower panel
    QLineEdit* B_Triggertime_Wert;
    QComboBox* B_Triggertime;
    QPushButton* B_Rev;
    QPushButton* B_For;
    QLineEdit* C_1_Pos;
    QLineEdit* T_Pos;
    QLineEdit* C_2_Pos;
    QPushButton* B_Zoom0;
    QPushButton* B_ZoomX;
    QPushButton* B_Zoom1;
    DrawSurface* Status;
    QLineEdit* C_1_Dez;
    QLineEdit* C_1_Hex;
    QLineEdit* C_1_Bin;
    QLineEdit* T_Dez;
    QLineEdit* T_Hex;
    QLineEdit* T_Bin;
    QLineEdit* C_2_Dez;
    QLineEdit* C_2_Hex;
    QLineEdit* C_2_Bin;
    QCheckBox* B_Auto;
    QPushButton* B_Start;
    QPushButton* B_Stop;
    QGroupBox* F_Delta_Daten;
    QLineEdit* Position;
    QLineEdit* Takte;
    QLineEdit* Delta;
    QLabel* Delta_Einheit;
    QLineEdit* Frequenz;
    QLabel* Frequenz_Einheit;
    QGroupBox* F_Trigger_Daten;
    QLineEdit* B_Trigger_Time;
    QLabel* B_Trigger_Masseinheit;
    QLineEdit* B_Trigger_Anzahl;
    // menu entries
    QAction* LA_Load;
    QAction* LA_Save;
    QAction* LA_Exit;
    QAction* Name_Kanal;
    QAction* Projekt_Laden;
    QAction* Projekt_Speichern;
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
    QAction* Glitches_Markieren = nullptr;
    // the start-up timer (the session has the other two), a child of the window like the controls
    QTimer Timer_Hardware{this};

    /// The channel-name dialog; it exists, hidden, from start-up and holds the
    /// profile name and the channel names.
    std::unique_ptr<Kanal_Namen> kanalNamen;
    /// The SPI decoder, made when it is first opened.
    std::unique_ptr<Decode_SPI> decodeSpi;
    /// The protocol list, made when it is first opened; it stays open beside the window.
    std::unique_ptr<ProtocolList> protocolList;
    /// The measurement window, made when it is first opened; it stays open beside the window.
    std::unique_ptr<MeasurementWindow> measurementWindow;
    /// The trend across a history, made when it is first opened.
    std::unique_ptr<TrendWindow> trendWindow;
    /// The rules, made when first opened; they judge the captures while it is switched on.
    std::unique_ptr<RulesDialog> rulesDialog;
};
