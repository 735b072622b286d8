#pragma once

#include <QLocale>
#include <QString>

/// A time for the "Messungen" table, as the readouts show a distance: in ns,
/// µs, ms or s by their rule, three decimals with the locale's separator,
/// then a space and the unit ("12,500 µs" in German). `seconds` ≥ 0.
QString timeText(double seconds, const QLocale& locale);

/// A frequency by the readouts' rule in Hz, kHz or MHz ("1,250 MHz"). `hertz` ≥ 0.
QString frequencyText(double hertz, const QLocale& locale);
