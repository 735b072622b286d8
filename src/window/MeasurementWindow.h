#pragma once

#include "core/CaptureKey.h"

#include "analysis/ChannelEdges.h"
#include "analysis/PulseHistogram.h"

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class HistogramView;
class QComboBox;
class QLabel;
class QSpinBox;
class QTableWidget;
class TraceView;

/// The window "Messungen": edge counts, frequency, period, high and low
/// widths and duty cycle of every shown channel, over the whole capture or
/// between the two markers; the glitch width and count; and the histogram of
/// one channel's pulse widths over the whole capture, whose bars lead to their
/// pulses. It is not modal: the main window stays usable beside it and
/// refreshes it whenever it redraws or a marker moves.
class MeasurementWindow : public QWidget {
    Q_OBJECT
public:
    /// `traceView` must outlive the window.
    explicit MeasurementWindow(const TraceView& traceView, QWidget* parent = nullptr);

    /// Measures the capture the trace view shows, one row per shown channel
    /// under its caption, and redraws the histogram.
    void refresh(const std::array<bool, 8>& kanalShown, const std::array<QString, 8>& kanaltext);

    /// Pulses shorter than this many samples are glitches (the field's value).
    int glitchWidth() const;

signals:
    /// The glitch width was changed: the marks follow.
    void glitchWidthChanged(int samples);
    /// A bar was clicked or the next pulse of its bin asked for: samples
    /// `first` to `last` inclusive should be shown between the markers.
    void pulseChosen(int first, int last);

private:
    void buildControls();
    std::vector<int> shownChannels() const;
    void fillTable(SampleRange range, const std::vector<int>& channels);
    /// Whether the cell's text changed.
    bool setCellText(int row, int column, const QString& text);
    void offerHistogramChannels();
    void updateHistogram();
    void chooseBin(int bin);
    void stepPulse(bool forward);
    void showChosenPulse();

    /// What the window's figures are made from: a refresh with the same
    /// (a zoom, a scroll) leaves them as they are.
    struct Inputs {
        CaptureKey capture;
        bool aligned = false;
        double period = 0;
        SampleRange range;
        bool betweenMarkers = false;
        std::array<bool, 8> shown{};
        std::array<QString, 8> names;
        int glitchWidth = 0;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    const TraceView& m_traceView;
    std::array<bool, 8> m_shown{};
    std::array<QString, 8> m_names;
    std::optional<Inputs> m_shownInputs;

    QLabel* m_range;
    QTableWidget* m_table;
    QSpinBox* m_glitchWidth;
    QLabel* m_glitchCount;
    QComboBox* m_histogramChannel;
    QComboBox* m_histogramKind;
    HistogramView* m_histogram;
    QLabel* m_bin;

    int m_chosenBin = -1;
    std::optional<PulseSpan> m_chosenPulse;
};
