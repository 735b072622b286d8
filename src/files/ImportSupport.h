#pragma once

#include "files/ImportedCapture.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

/// Which file channel becomes which of the eight channels.
struct ChannelChoice {
    /// The file channel (index into the file's list) of channels 0 … 7; −1 for none.
    std::array<int, 8> fileChannel;
    int count = 0;  ///< channels 0 … count − 1 are used

    /// The channel (0 … 7) that file channel `index` becomes, or −1.
    int channelOf(int index) const;
};

/// The channels `options` chooses among `fileChannelCount` file channels, or
/// (in `error`) why they cannot be chosen.
std::optional<ChannelChoice> chooseChannels(const ImportOptions& options, int fileChannelCount, QString& error);

/// The samples of a file that an import makes: the window of the options in
/// the file's `total` samples, within the sample limit.
struct SampleWindow {
    int64_t first = 0;
    int64_t count = 0;
};

/// The window of `options` in `total` samples (`periodFs` names the sample
/// period in the message; 0 when unknown), or (in `error`) why it cannot be imported. A window
/// reaching beyond the file ends with the file and says so in `notes`.
std::optional<SampleWindow> sampleWindow(const ImportOptions& options, int64_t total, double periodFs, QString& error,
                                         QStringList& notes);

/// Writes levels into the samples of a window: `set(index, state)` says that
/// the chosen channels hold `state` from the file's sample `index` on, until
/// the next call; indexes do not decrease. Samples outside the window are
/// left out.
class SampleWriter {
public:
    SampleWriter(std::vector<uint8_t>& samples, SampleWindow window);

    void set(int64_t index, uint8_t state);
    /// Fills the window up to its end with the last state.
    void finish();

private:
    void fill(int64_t from, int64_t to, uint8_t state);

    std::vector<uint8_t>& samples;
    SampleWindow window;
    int64_t from = 0;
    uint8_t current = 0;
};

/// What an importer made of a file, for importedCapture.
struct ImportedSamples {
    std::vector<uint8_t> samples;  ///< the window's samples
    SampleWindow window;
    double periodNs = 0;                   ///< 0 when the file does not say
    std::optional<int64_t> triggerSample;  ///< in the file's samples, when the file names one
    uint8_t unknownChannels = 0;           ///< bit n: channel n had levels that were read as 0
    QString unknownLevels;                 ///< what those levels are called: "x und z", "X"
    QStringList notes;                     ///< what the format itself has to say
};

/// The imported capture of `made`: the samples with their period and the
/// trigger moved into the window (outside it the trigger is sample 0 and a
/// note says so), the chosen channels' names, `source` as the memory text, and
/// the notes: the format's, the file channels left out by default, the
/// unknown levels.
ImportedCapture importedCapture(ImportedSamples made, const QStringList& fileChannels, const ChannelChoice& choice,
                                const ImportOptions& options, const QString& source);

/// "Zeile 12: " and `text`.
QString lineMessage(int64_t line, const QString& text);

/// A piece of a file as a message quotes it: its first 40 bytes, control
/// characters (a NUL, an escape) shown as "?".
QString excerpt(std::string_view text);

/// `number` with German thousands separators: "50.000.000".
QString germanCount(int64_t number);

/// A duration in femtoseconds as the user reads it: "2,5 ns", "1 ps", "83,333 ns".
QString durationText(double femtoseconds);

/// The trigger sample our exports name in a comment ("Triggersample 1000",
/// "Triggersample: 1000"), or nothing.
std::optional<int64_t> triggerSampleIn(const QString& comment);

/// The sample period our exports name in a comment ("Samplezeit: 12500 ps"),
/// in ps, or nothing.
std::optional<int64_t> samplePeriodPsIn(const QString& comment);

/// The first few of `names` joined with ", ", and how many there are when
/// not all are shown.
QString listedNames(const QStringList& names);

/// `text` without the blanks and tabs around it.
std::string_view withoutBlanks(std::string_view text);

/// The digits at the start of a text, with an optional decimal point, read
/// exactly as mantissa · 10^exponent ("12.5" is 125 · 10^−1). Digits beyond
/// the 17th significant one count only as places; `dropped` tells whether one
/// of them was not 0.
struct DecimalDigits {
    int64_t mantissa = 0;
    int exponent = 0;
    int digits = 0;     ///< digits read; 0 when the text starts with none
    size_t length = 0;  ///< characters read, the point included
    bool dropped = false;
};

DecimalDigits decimalDigits(std::string_view text);

/// A sample rate as sigrok writes it ("1 MHz", "12.5 MHz", "3.333333 MHz",
/// "200 kHz", "80000000", "1 GHz"; blank and "Hz" optional) in hertz, or
/// nothing for a text that is not one. Zero is returned as 0.
std::optional<double> sampleRateFromText(std::string_view text);
