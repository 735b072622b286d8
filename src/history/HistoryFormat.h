#pragma once

#include "history/HistoryEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

class CaptureDiff;

/// What `quennix-cli history list` and `compare` print, widget-free: CSV
/// (header line first, UTF-8, LF line ends, numbers with a dot) and JSON (an
/// array of objects with the CSV's column names as keys). Times of samples are
/// seconds from the trigger, exact in CSV; wall-clock times are ISO 8601 with
/// milliseconds and the offset from UTC.

/// The trigger set-up as 8 characters, channel 7 first: X where the mask's bit
/// is set (don't care), else H where the pattern's bit is 1 and L where it is 0.
QString triggerText(uint8_t pattern, uint8_t mask);

/// "2027-01-02T23:41:07.123+00:00": the time at its own offset from UTC;
/// empty for an invalid time.
QString isoTime(const QDateTime& time);

/// The list of captures: number, time, samples, sample_period_s,
/// sampletime_code, pretrigger_code, trigger, pinned, flagged, label,
/// reference, reason. CSV writes the flags as 1 and 0, JSON as true and false
/// and a missing time as null.
QByteArray historyListCsv(const QList<HistoryEntry>& entries);
QByteArray historyListJson(const QList<HistoryEntry>& entries);

/// The differing ranges: channel, first_sample, last_sample (indexes of the
/// shown capture, inclusive), first_s, last_s (seconds from the shown
/// capture's trigger). Captures that were not compared give the header alone
/// (an empty JSON array); their note says why.
QByteArray captureDiffCsv(const CaptureDiff& diff);
QByteArray captureDiffJson(const CaptureDiff& diff);
