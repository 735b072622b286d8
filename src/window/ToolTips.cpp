/*
 * Gives controls their German tooltips from one table that covers several windows and dialogs. The
 * link between an entry and its control is the Qt object name alone, so renaming a control without
 * changing its entry leaves it without a text, and nothing reports that. applyToolTips walks the
 * whole table for the window it is given and passes over entries that have no control there. An
 * entry names either one control or a numbered group whose elements share one text. The controls
 * must exist and carry their object names before the call, since the lookup happens once.
 */
#include "window/ToolTips.h"

#include <QWidget>

namespace {

// One row of the table. Both pointers refer to string literals, which live as long as the program,
// so nothing has to be freed and the table can be constexpr. The rows may stand in any order as
// long as no name occurs twice; with a repeated name the later row would win.
struct ToolTip {
    const char* name;  ///< objectName; a trailing "(*)" stands for the elements 0..8
    // UTF-8 text, with umlauts and arrows, shown as it stands for each control the name matches.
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
    {"Verlauf_Grenze", "Größte Größe der Verlaufsdatei in MB; darüber werden die ältesten Aufzeichnungen entfernt, "
                       "die weder angeheftet noch markiert noch die Referenz sind (0: keine Grenze)"},
    // measurement window
    {"L_Bereich", "Messbereich: zwischen den Markern, wenn beide gesetzt sind, sonst die ganze Aufzeichnung"},
    {"Messtabelle", "Messwerte der angezeigten Kanäle. Angeschnittene Pulse am Anfang und Ende des Bereichs werden nicht gezählt: ein Puls zählt nur, wenn beide Flanken im Bereich liegen; eine Periode reicht von steigender zu steigender Flanke"},
    {"B_Glitch_Breite", "Pulse, die kürzer als so viele Samples sind, gelten als Glitch"},
    {"L_Glitches", "Anzahl der Glitches auf den angezeigten Kanälen (Analyse → Glitches markieren; Tasten G und Umschalt+G im Hauptfenster)"},
    {"B_Histogramm_Kanal", "Kanal des Histogramms"},
    {"B_Histogramm_Art", "Was das Histogramm zählt: Breite der High- oder Low-Pulse oder die Periode"},
    {"Histogramm", "Verteilung über die ganze Aufzeichnung. Klick auf einen Balken: sein erster Puls zwischen den Markern; Taste N: nächster, Umschalt+N: vorheriger Puls"},
    {"B_Naechster_Puls", "Nächsten Puls des gewählten Balkens zeigen (Taste N im Histogramm)"},
    // trend window
    {"B_Trend_Kanal", "Kanal, dessen Messwert verfolgt wird"},
    {"B_Trend_Metrik", "Messwert, über die ganze Aufzeichnung gemessen"},
    {"B_Trend_Neu", "Den Verlauf neu lesen: auch die seither angehängten Aufzeichnungen"},
    {"Trend", "Ein Punkt je Aufzeichnung des Verlaufs über ihrer Ankunftszeit; Klick zeigt die Aufzeichnung"},
    // protocol list
    {"B_Protokoll", "Protokoll, als das die ganze Aufzeichnung dekodiert wird"},
    {"B_Darstellung", "Zahlenformat der Wörter auf den Spuren (ASCII nur für UART)"},
    {"B_Decode", "Die ganze Aufzeichnung mit diesen Einstellungen dekodieren"},
    {"B_Export", "Die Liste als CSV-Datei speichern (Zeit in Sekunden)"},
    {"Suche", "Wörter suchen (Strg+F): 47 ?? 09, dez:71 9, \"AT\" 0D, /regex/i, @50:R; F3 nächster, Umschalt+F3 voriger Treffer"},
    {"B_Nur_Fehler", "Nur Treffer mit einem Fehler, ohne Suchtext jedes Wort mit Fehler"},
    {"L_Suche", "Anzahl der Treffer oder was an der Suche falsch ist"},
    {"Tabelle", "Doppelklick zeigt das Wort in der Mitte des Hauptfensters"},
    {"B_Verlauf", "Dieselbe Suche über jede Aufzeichnung des Verlaufs, mit den Einstellungen oben"},
    {"Suche_Verlauf_Datei", "Die Verlaufsdatei; leer: Quennix-Verlauf.sqlite im Arbeitsordner"},
    {"Verlaufstreffer", "Aufzeichnungen mit Treffern; ein Klick zeigt die Aufzeichnung im Verlauf"},
    // the channel choice of an import
    {"Kanalwahl_Liste", "Die Kanäle der Datei; die gewählten werden der Reihe nach zu den Kanälen 0 bis 7"},
    {"Kanalwahl_Anzahl", "Wie viele Kanäle gewählt sind (höchstens acht)"},
    {"Kanalwahl_OK", "Die gewählten Kanäle importieren"},
    {"Kanalwahl_Abbrechen", "Nichts importieren (Taste Esc)"},
};
// clang-format on

}  // namespace

// Searches the children of the window at all depths, but not the window widget itself. Controls
// created later get no text until the function is called again; a second call does no harm,
// because it sets the same texts once more. Only widgets are found, so a QAction in a menu cannot
// get its tooltip from this table.
void applyToolTips(QWidget& window)
{
    for (const ToolTip& tip : toolTips) {
        // The literals hold UTF-8 bytes, so they are decoded explicitly. Reading them as Latin-1
        // would garble the umlauts in the texts.
        const QString name = QString::fromUtf8(tip.name);
        // Converted once per row; the elements of a group then share this string, as QString
        // copies are implicitly shared.
        const QString text = QString::fromUtf8(tip.text);
        // Only the exact ending "(*)" marks a group. "B_HW(1)" ends in a bracket too but has no
        // star, so it is looked up as a single control under its full name.
        if (!name.endsWith(QLatin1String("(*)"))) {
            // findChild compares the complete name and gives null when the window has no such
            // widget, which is the normal case for rows that belong to another window. If two
            // widgets in one window shared a name, just one of them would get the text.
            if (auto* control = window.findChild<QWidget*>(name))
                control->setToolTip(text);
            // A single name is finished here; without this step its last two characters would be
            // cut off below as if it were a group.
            continue;
        }
        // Drops the "*)" and keeps the opening bracket: "Kanal(*)" becomes "Kanal(". The test
        // above guarantees at least three characters, so there is always enough to cut.
        const QString stem = name.chopped(2);
        // Both ends are included, which makes nine candidates. A group may use fewer: the main
        // window's Kanal boxes are handled as 0 to 7 elsewhere, and a number without a widget is
        // skipped. An element numbered 9 or higher would stay without a tooltip unless this bound
        // grows.
        for (int n = 0; n <= 8; ++n) {
            // For n = 3 the stem "Kanal(" gives "Kanal(3)". As the whole name has to match, this
            // does not reach "T_Kanal(3)", which has a row of its own.
            if (auto* control = window.findChild<QWidget*>(stem + QString::number(n) + QLatin1Char(')')))
                control->setToolTip(text);
        }
    }
}
