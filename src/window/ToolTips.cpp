#include "window/ToolTips.h"

#include <QWidget>

namespace {

struct ToolTip {
    const char* name;  ///< objectName; a trailing "(*)" stands for the elements 0..8
    const char* text;
};

// clang-format off
constexpr ToolTip toolTips[] = {
    // main window: trigger and channels
    {"T_Kanal(*)", "Triggerbedingung dieses Kanals: 0, 1 oder beliebig (X)"},
    {"Kanal(*)", "Kanal anzeigen oder ausblenden"},
    {"B_Clear_Trigger", "Alle Triggerbedingungen auf beliebig (X) setzen"},
    {"B_Kanal_alle", "Alle Kanäle anzeigen (SET) oder ausblenden (CLR)"},
    {"B_Pretrigger", "Anteil der Aufzeichnung vor dem Trigger"},
    {"B_Sampletime", "Abstand zweier Samples (Abtastzeit)"},
    // main window: trigger mode
    {"B_Triggercount", "Anzahl der Trigger, die vor der Aufzeichnung übergangen werden"},
    {"B_Triggertime_Wert", "Wartezeit vor der Aufzeichnung"},
    {"B_Triggertime", "Einheit der Wartezeit"},
    // main window: navigation
    {"B_Rev", "Ansicht um ein halbes Fenster zurück (Taste Pfeil links; Umschalt+Mausrad)"},
    {"B_For", "Ansicht um ein halbes Fenster vor (Taste Pfeil rechts; Umschalt+Mausrad)"},
    {"B_Zoom0", "Verkleinern: doppelt so viele Samples zeigen (Taste -; Mausrad)"},
    {"B_ZoomX", "Auf Marker und Trigger zoomen"},
    {"B_Zoom1", "Vergrößern: halb so viele Samples zeigen (Taste +; Mausrad)"},
    {"T_Pos", "Position des Triggers; Klick zeigt den Trigger in der Mitte (Taste Pos1)"},
    {"C_1_Pos", "Position von Marker 1 (linke Maustaste); Klick zeigt ihn in der Mitte (Taste 1)"},
    {"C_2_Pos", "Position von Marker 2 (rechte Maustaste); Klick zeigt ihn in der Mitte (Taste 2)"},
    // main window: readouts
    {"T_Dez", "Wert am Trigger, dezimal"},
    {"T_Hex", "Wert am Trigger, hexadezimal"},
    {"T_Bin", "Wert am Trigger, binär (Kanal 7 links)"},
    {"C_1_Dez", "Wert an Marker 1, dezimal"},
    {"C_1_Hex", "Wert an Marker 1, hexadezimal"},
    {"C_1_Bin", "Wert an Marker 1, binär (Kanal 7 links)"},
    {"C_2_Dez", "Wert an Marker 2, dezimal"},
    {"C_2_Hex", "Wert an Marker 2, hexadezimal"},
    {"C_2_Bin", "Wert an Marker 2, binär (Kanal 7 links)"},
    {"Position", "Die beiden Marken, deren Abstand gemessen wird"},
    {"Takte", "Abstand der beiden Marken in Samples"},
    {"Delta", "Abstand der beiden Marken als Zeit"},
    {"Frequenz", "Frequenz einer Periode dieses Abstands"},
    {"B_Trigger_Time", "Zeit vom Start bis zum Eintreffen der Daten"},
    {"B_Trigger_Anzahl", "Anzahl der Aufzeichnungen im automatischen Betrieb"},
    // main window: action
    {"B_Auto", "Aufzeichnung nach jeder Messung neu starten"},
    {"B_Start", "Aufzeichnung starten (Taste F5)"},
    {"B_Stop", "Aufzeichnung abbrechen (Taste Esc)"},
    // main window: module test and info panels
    {"B_HW(1)", "Ersten Teil des Hardwaretests ausführen"},
    {"B_HW(2)", "Zweiten Teil des Hardwaretests ausführen"},
    {"B_HE_Abbruch", "Hardwaretest schließen"},
    {"B_Info_Close", "Info schließen"},
    // channel-name dialog
    {"Projekt_Name", "Name des Profils"},
    {"Kanalnamen(*)", "Name dieses Kanals in der Anzeige"},
    {"K_Namen_Clear", "Alle Kanalnamen zurücksetzen"},
    {"K_Namen_Cancel", "Schließen, ohne die Namen zu übernehmen (Taste Esc)"},
    {"K_Namen_OK", "Namen übernehmen und schließen"},
    // SPI dialog
    {"B_SPI_Mode", "SPI-Modus 0 bis 3: Ruhepegel und Flanke des Takts"},
    {"B_SPI_SCK", "Kanal des Takts SCK"},
    {"B_SPI_MOSI", "Kanal der Daten MOSI"},
    {"B_SPI_MISO", "Kanal der Daten MISO"},
    {"B_Startmarker", "Marke, ab der ein Byte dekodiert wird"},
    {"B_SPI_Darstellung", "Zahlenformat des Ergebnisses"},
    {"B_SPI_Decode", "Ein Byte ab der Marke dekodieren"},
    {"B_SPI_Stop", "Dialog schließen (Taste Esc)"},
    // history window
    {"Verlauf_Datei", "Die Datei, in der jede Aufzeichnung gespeichert wird"},
    {"Verlauf_Liste", "Alle Aufzeichnungen; eine Zeile wählen zeigt sie im Hauptfenster (Bild auf/ab, Strg+Pfeil: "
                      "vorige/nächste, Strg+Pos1/Ende: erste/neueste)"},
    {"Verlauf_Wartend", "Neuere Aufzeichnungen, während eine ältere gezeigt wird (Strg+Ende zeigt wieder die neueste)"},
    {"Verlauf_Vergleich", "Unterschiede der gezeigten Aufzeichnung zur Referenz (Taste D: nächster, Umschalt+D: "
                          "voriger Unterschied)"},
    {"Verlauf_Anheften", "Aufzeichnung behalten, wenn der Verlauf seine Größengrenze erreicht"},
    {"Verlauf_Markieren", "Aufzeichnung markieren (wird wie eine angeheftete behalten)"},
    {"Verlauf_Bezeichnung", "Kurzer Text zur Aufzeichnung (Eingabetaste übernimmt ihn)"},
    {"Verlauf_Referenz", "Gezeigte Aufzeichnung als Referenz für den Vergleich setzen"},
    // the channel choice of an import
    {"Kanalwahl_Liste", "Die Kanäle der Datei; die gewählten werden der Reihe nach zu den Kanälen 0 bis 7"},
    {"Kanalwahl_Anzahl", "Wie viele Kanäle gewählt sind (höchstens acht)"},
    {"Kanalwahl_OK", "Die gewählten Kanäle importieren"},
    {"Kanalwahl_Abbrechen", "Nichts importieren (Taste Esc)"},
};
// clang-format on

}  // namespace

void applyToolTips(QWidget& window)
{
    for (const ToolTip& tip : toolTips) {
        const QString name = QString::fromUtf8(tip.name);
        const QString text = QString::fromUtf8(tip.text);
        if (!name.endsWith(QLatin1String("(*)"))) {
            if (auto* control = window.findChild<QWidget*>(name))
                control->setToolTip(text);
            continue;
        }
        const QString stem = name.chopped(2);
        for (int n = 0; n <= 8; ++n) {
            if (auto* control = window.findChild<QWidget*>(stem + QString::number(n) + QLatin1Char(')')))
                control->setToolTip(text);
        }
    }
}
