#pragma once

#include <QByteArray>
#include <QString>

/// The result of an input test as the test panel shows it.
struct InputTestResult {
    /// The result label T_HW(label) named by byte 0: 1 or 2. 0 when the reply
    /// names no test or is shorter than three bytes: then no label changes and
    /// the window shows LinkMessages::transferError() instead.
    int label = 0;
    /// "Soll: " + expected levels + "  Ist: " + levels read + "  " + "  OK  " or
    /// "FEHLER", each level byte as eight binary digits, channel 7 first.
    QString text;
    /// Expected and read levels agree: the text is shown dark green, otherwise
    /// dark red.
    bool ok = false;
};

/// Reads the module's three-byte input-test reply: the test number (1 or 2),
/// the expected levels ("Soll") and the levels read ("Ist"). Never reads past
/// the end of a shorter reply.
InputTestResult readInputTestReply(const QByteArray& reply);
