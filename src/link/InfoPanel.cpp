/*
 * Builds the panel text by writing to fixed positions in a list of empty strings, so lines not
 * assigned stay blank and keep the spacing. Both cases return fifteen lines, with the heading and
 * the closing line in the same place.
 */
#include "link/InfoPanel.h"

#include "core/ModuleIdentity.h"

QStringList infoPanelLines(const ModuleIdentity& module)
{
    QStringList lines(15);
    lines[2] = QStringLiteral("Quennix PC-Version V 1.2");
    if (module.HW_Version.isEmpty()) {
        lines[4] = QStringLiteral("Kein AVR-Quennix-Modul erkannt");
    } else {
        lines[5] = QStringLiteral("AVR-Quennix-Modul erkannt");
        lines[6] = QStringLiteral("Hardware Version: ") + module.HW_Version;
        lines[7] = QStringLiteral("Software Version: ") + module.SW_Version;
        lines[8] = QStringLiteral("Speicher: ") + module.Speicher_Text;
        lines[11] = QStringLiteral("Triggermuster, Samplezeit und Pretrigger wählen,");
        lines[12] = QStringLiteral("dann mit \"Start\" die Aufzeichnung beginnen.");
    }
    lines[14] = QStringLiteral("Ein Programm des Quennix-Projekts");
    return lines;
}
