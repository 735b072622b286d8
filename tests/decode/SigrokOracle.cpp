/*
 * Has sigrok-cli decode samples or a file and reads its text output back as annotations. The two
 * public functions differ only in the input options they pass; the shared helper starts the
 * program, waits for it and parses each line. Failures come back as text in `error`, so a caller
 * has to look there before trusting an empty list.
 */
#include "SigrokOracle.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

/// Runs sigrok-cli on its input `input` (the -I and -i options) with the
/// decoder and annotation classes as for `sigrokDecode`.
SigrokResult runDecoder(const QStringList& input, const QString& decoder, const QString& annotations)
{
    SigrokResult result;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (program.isEmpty()) {
        result.error = QStringLiteral("sigrok-cli is not installed (scripts/install-deps.sh installs it)");
        return result;
    }
    // For "spi:clk=2:mosi=1" the id is "spi", and -A becomes "spi=mosi-data", or just "spi" when
    // no classes are given.
    const QString decoderId = decoder.section(QLatin1Char(':'), 0, 0);
    QProcess sigrok;
    sigrok.start(program,
                 input
                     + QStringList{QStringLiteral("-P"), decoder, QStringLiteral("-A"),
                                   annotations.isEmpty() ? decoderId : decoderId + QLatin1Char('=') + annotations,
                                   QStringLiteral("--protocol-decoder-samplenum")});
    const bool finished = sigrok.waitForFinished(120'000);
    const QString errors = QString::fromUtf8(sigrok.readAllStandardError());
    // Any text on the error stream counts as failure, even with exit code 0.
    if (!finished || sigrok.exitStatus() != QProcess::NormalExit || sigrok.exitCode() != 0 || !errors.isEmpty()) {
        result.error = QStringLiteral("sigrok-cli failed: ") + errors;
        return result;
    }

    // "120-184 spi-1: A5"
    static const QRegularExpression line(QStringLiteral("^(\\d+)-(\\d+) [^:]+: (.*)$"));
    // A line of another form sets the error but keeps the annotations read so far; the empty piece
    // after the last newline is skipped.
    for (const QString& text : QString::fromUtf8(sigrok.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            result.annotations.append(
                {match.captured(1).toLongLong(), match.captured(2).toLongLong(), match.captured(3)});
        else if (!text.isEmpty())
            result.error = QStringLiteral("unexpected line from sigrok-cli: ") + text;
    }
    return result;
}

}  // namespace

SigrokResult sigrokDecode(const std::vector<uint8_t>& samples, qint64 sampleRate, const QString& decoder,
                          const QString& annotations)
{
    // The file is deleted with this object, so it has to outlive the run below. The flush matters
    // because another process opens it by name and would miss bytes still buffered here.
    QTemporaryFile file;
    if (!file.open()
        || file.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size())) != qint64(samples.size())
        || !file.flush())
        return {{}, QStringLiteral("cannot write the samples for sigrok-cli")};
    return runDecoder({QStringLiteral("-I"), QStringLiteral("binary:numchannels=8:samplerate=%1").arg(sampleRate),
                       QStringLiteral("-i"), file.fileName()},
                      decoder, annotations);
}

SigrokResult sigrokDecodeFile(const QString& path, const QString& decoder, const QString& annotations)
{
    return runDecoder({QStringLiteral("-i"), path}, decoder, annotations);
}
