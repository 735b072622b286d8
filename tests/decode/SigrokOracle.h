#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

/// One annotation of a sigrok protocol decoder: its first and last sample and its text.
struct SigrokAnnotation {
    qint64 first = 0;
    qint64 last = 0;
    QString text;
};

/// What sigrok-cli said, or why it could not be asked.
struct SigrokResult {
    QList<SigrokAnnotation> annotations;
    QString error;  ///< empty when sigrok-cli ran and succeeded
};

/// Runs sigrok-cli's protocol decoder `decoder` (as for -P, e.g.
/// "spi:clk=2:mosi=1") over `samples`, fed as raw binary of eight channels at
/// `sampleRate` Hz, and returns the annotations of the classes `annotations`
/// (as for -A after "id=", e.g. "mosi-data"; all when empty), in the order
/// sigrok gave them.
SigrokResult sigrokDecode(const std::vector<uint8_t>& samples, qint64 sampleRate, const QString& decoder,
                          const QString& annotations);

/// The same for a file sigrok-cli reads by itself (a sigrok session, say);
/// the decoder names the file's channels by their names ("uart:rx=Kanal 3").
SigrokResult sigrokDecodeFile(const QString& path, const QString& decoder, const QString& annotations);
