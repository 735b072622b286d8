#pragma once

#include <QByteArray>

class QString;
struct ExportCapture;

/// A field of a CSV line in UTF-8; quoted (quotes doubled) when it holds a
/// comma, a double quote or a line break.
QByteArray csvField(const QString& text);

/// The capture as comma-separated values, for spreadsheets and scripts:
/// comment lines starting with ";" (program, sample period, trigger sample,
/// pretrigger, module), the header `Sample,Zeit_s,<channel names>`, then one
/// line per sample with its index, its time and the level 0 or 1 of each
/// channel. UTF-8, LF line ends; a name holding a comma or a double quote is
/// quoted.
///
/// Zeit_s is the time since sample 0, like the time axis of the VCD and sigrok
/// exports, so that every file of one capture puts a sample at the same time
/// and no time is negative; the trigger sample is named in a comment line.
QByteArray csvFile(const ExportCapture& capture);
