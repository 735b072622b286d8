#pragma once

#include <QLocale>
#include <QString>

/// A sample period as the history and the file messages name it: in the
/// largest of ms, µs and ns that leaves at least 1, with the decimals it needs
/// and the locale's separator ("12,5 ns", "1 µs", "1,25 ms" in German).
/// Empty for an unknown period (0 or less).
QString periodText(double nanoseconds, const QLocale& locale);
