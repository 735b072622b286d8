// The main window's life cycle: construction, start-up and shutdown.
#include "window/Start.h"

#include "history/HistoryBrowser.h"
#include "window/DecodeSpi.h"
#include "window/DrawSurface.h"
#include "window/HistoryWindow.h"
#include "window/ImportChannelsDialog.h"
#include "window/KanalNamen.h"
#include "window/MeasurementWindow.h"
#include "window/ProtocolList.h"
#include "window/RulesDialog.h"
#include "window/ToolTips.h"
#include "window/TrendWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The order matters: the connect steps use the widgets, so buildWindow() comes first. Form_Load()
// comes last, so that signals fired while it sets the controls and loads the settings already
// reach their handlers.
Start::Start(CaptureSession& captureSession, UserDialogs& userDialogs, QWidget* parent)
    : QMainWindow(parent)
    , session(captureSession)
    , dialogs(userDialogs)
    , traceView(captureSession.capture(), this)
{
    buildWindow();
    connectHandlers();
    connectNavigation();
    applyToolTips(*this);
    connectSession();
    connectHistory();
    Form_Load();
}

// Defaulted here rather than in the header because destroying a std::unique_ptr needs the complete
// type, which the includes above provide for Kanal_Namen.
Start::~Start() = default;

void Start::Form_Load()
{
    B_Sampletime->setCurrentIndex(0);
    B_Pretrigger->setCurrentIndex(0);
    B_Triggertime->setCurrentIndex(0);
    view().Decode_Anzahl = 1;
    for (QComboBox* list : T_Kanal)
        list->setCurrentIndex(0);
    view().Flag_Anzeige = false;
    // setChecked() emits `toggled` but not `triggered`, so Demo_Mode_Click() does not run from
    // here. That is why the session and the label are set by hand.
    Demo_Mode->setChecked(false);
    session.setDemoMode(false);
    Demotext->hide();
    view().Zoom = 1;
    kanalNamen = std::make_unique<Kanal_Namen>();
    connect(kanalNamen.get(), &QDialog::accepted, this, &Start::Kanal_Namen_OK);
    // Both ways out of the names dialog are handled here: accepting goes to Kanal_Namen_OK(),
    // cancelling only makes the main window usable again.
    connect(kanalNamen.get(), &Kanal_Namen::cancelled, this, [this] { setEnabled(true); });
    // Runs after the defaults above, which would otherwise overwrite what the settings put into
    // the controls.
    Laden_Einstellungen_Click();
    // Started last: the timeout arrives through the event loop and triggers LA_Reset_Click(),
    // which should find everything set up.
    Timer_Hardware.start();
}

void Start::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program: every other window goes with it,
    // and the port is released. Nothing is saved.
    session.shutDown();
    // Without this a timeout still pending could call LA_Reset_Click() on a session that has been
    // shut down.
    Timer_Hardware.stop();
    // topLevelWidgets() returns a list by value, so closing windows does not disturb the loop.
    // This window is left out because it is already being closed.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this)
            window->close();
    }
    event->accept();
}

void Start::setStatusColour(const QColor& colour)
{
    Status->setBackground(colour);
}

void Start::focusSamplebox()
{
    // Only takes effect while the window can take the focus (no dialog open).
    if (isEnabled())
        Samplebox->setFocus();
}

// Receives the events of the boxes on which connectHandlers() installs it. Only a mouse press is
// handled; everything else takes the normal way through the base class. Returning true swallows
// the press, so the box neither takes the focus nor places a text cursor.
bool Start::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QMainWindow::eventFilter(watched, event);
    // The position boxes move the view to their mark.
    if (watched == T_Pos || watched == C_1_Pos || watched == C_2_Pos) {
        // The cast holds because the three widgets compared above are QLineEdits.
        centreOnMark(static_cast<QLineEdit*>(watched));
        return true;
    }
    // The value boxes only hand the focus back to the trace area.
    focusSamplebox();
    return true;
}

void Start::connectHandlers()
{
    // link
    connect(&Timer_Hardware, &QTimer::timeout, this, [this] {
        // Makes the repeating timer a single shot: one start gives one reset.
        Timer_Hardware.stop();
        LA_Reset_Click();
    });
    // The actions are used from index 1, so the loop starts there. `n` is captured by value, since
    // the loop variable is gone by the time an action is triggered.
    for (int n = 1; n <= 9; ++n)
        connect(Com[n], &QAction::triggered, this, [this, n] { Com_Click(n); });
    connect(Laden_Einstellungen, &QAction::triggered, this, &Start::Laden_Einstellungen_Click);
    connect(Speichern_Einstellungen, &QAction::triggered, this, &Start::Speichern_Einstellungen_Click);
    connect(LA_Reset, &QAction::triggered, this, &Start::LA_Reset_Click);
    connect(LA_Pattern, &QAction::triggered, this, &Start::LA_Pattern_Click);
    connect(LA_Hardware, &QAction::triggered, this, &Start::LA_Hardware_Click);
    for (int i = 1; i <= 2; ++i)
        connect(B_HW[i], &QPushButton::clicked, this, [this, i] { B_HW_Click(i); });
    connect(B_HE_Abbruch, &QPushButton::clicked, F_Hardware, &QWidget::hide);
    connect(LA_Info, &QAction::triggered, this, &Start::LA_Info_Click);
    connect(B_Info_Close, &QPushButton::clicked, F_Info, &QWidget::hide);

    // acquisition
    connect(B_Start, &QPushButton::clicked, this, &Start::B_Start_Click);
    connect(B_Stop, &QPushButton::clicked, this, &Start::B_Stop_Click);
    // `clicked` reports only the user's clicks; unlike the channel boxes below, a setChecked()
    // from the program does not run this handler.
    connect(B_Auto, &QCheckBox::clicked, this, &Start::B_Auto_Click);
    connect(B_Clear_Trigger, &QPushButton::clicked, this, &Start::B_Clear_Trigger_Click);
    connect(Demo_Mode, &QAction::triggered, this, &Start::Demo_Mode_Click);

    // view
    connect(Samplebox, &DrawSurface::mouseDown, this, &Start::Samplebox_MouseDown);
    // The lambda drops the vertical position, as Slider_MouseDown() takes only the button and X.
    connect(Slider, &DrawSurface::mouseDown, this,
            [this](int button, double X, double) { Slider_MouseDown(button, X); });
    connect(B_Zoom0, &QPushButton::clicked, this, &Start::B_Zoom0_Click);
    connect(B_Zoom1, &QPushButton::clicked, this, &Start::B_Zoom1_Click);
    connect(B_ZoomX, &QPushButton::clicked, this, &Start::B_ZoomX_Click);
    connect(B_For, &QPushButton::clicked, this, &Start::B_For_Click);
    connect(B_Rev, &QPushButton::clicked, this, &Start::B_Rev_Click);
    // A box changed by the program runs the same handling as a click.
    for (int n = 0; n < 8; ++n)
        connect(Kanal[n], &QCheckBox::toggled, this, [this, n] { Kanal_Click(n); });
    connect(B_Kanal_alle, &QPushButton::clicked, this, &Start::B_Kanal_alle_Click);
    // QLineEdit has no signal for a click, so the presses are caught by eventFilter(). It tells
    // the three position boxes, which move the view, from the others, which just give the focus
    // back.
    for (QLineEdit* box : {T_Pos, C_1_Pos, C_2_Pos, T_Dez, T_Hex, T_Bin, C_1_Dez, C_1_Hex, C_1_Bin, C_2_Dez, C_2_Hex,
                           C_2_Bin, Position, Takte, Delta, Frequenz})
        box->installEventFilter(this);

    // files
    connect(LA_Load, &QAction::triggered, this, &Start::LA_Load_Click);
    connect(LA_Save, &QAction::triggered, this, &Start::LA_Save_Click);
    connect(Projekt_Laden, &QAction::triggered, this, &Start::Projekt_Laden_Click);
    connect(Projekt_Speichern, &QAction::triggered, this, &Start::Projekt_Speichern_Click);
    connect(Name_Kanal, &QAction::triggered, this, &Start::Name_Kanal_Click);

    // decode
    connect(LA_SPI, &QAction::triggered, this, &Start::LA_SPI_Click);

    // `toggled` passes the new state along and also fires when the program changes the action, so
    // the session follows both.
    connect(Debug_Einstellungen, &QAction::toggled, &session, &CaptureSession::setDebug);

    // core
    connect(LA_Exit, &QAction::triggered, this, &QWidget::close);
}
