#pragma once

#include "core/Capture.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>

/// What tells the samples of one capture from another's without reading
/// them: where its buffer lies, how the capture is framed in it and when it
/// arrived. Work made from the samples (the edge summary, the measurements)
/// is kept for as long as the key stays the same; every new capture, loaded
/// file or import arrives anew.
struct CaptureKey {
    const uint8_t* data = nullptr;
    size_t size = 0;
    int32_t offset = 0;
    int32_t sampleCount = 0;
    QDateTime arrivedAt;

    static CaptureKey of(const Capture& capture)
    {
        return {capture.Sample_Daten.data(), capture.Sample_Daten.size(), capture.Daten_Offset, capture.Sample_Anzahl,
                capture.arrivedAt};
    }

    friend bool operator==(const CaptureKey&, const CaptureKey&) = default;
};
