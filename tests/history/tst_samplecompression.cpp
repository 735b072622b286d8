/*
 * Sends sample bytes through uncompressSamples from two sources, compressSamples and zlib called
 * directly, so unpacking is checked apart from whatever settings compressSamples uses. The damage
 * slot then pairs one good stream, or an altered copy of it, with a byte count and expects
 * std::nullopt. Each slot runs once per row of the table its _data partner fills.
 */
#include "history/SampleCompression.h"

#include "HistoryCaptures.h"

#include <QRandomGenerator>
#include <QTest>

#include <zlib.h>

// Lets QTest carry the vector in a data column. The macro specialises a Qt template, so it stands
// outside the anonymous namespace.
Q_DECLARE_METATYPE(std::vector<uint8_t>)

namespace {

// The count is also the seed: the same count gives the same bytes in every run, so a failing row
// can be repeated. Such bytes hardly compress, which covers streams about as long as their input.
std::vector<uint8_t> randomBytes(int count)
{
    QRandomGenerator random(static_cast<quint32>(count));
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random.bounded(256));
    return bytes;
}

/// A zlib stream of `bytes` written by zlib itself at `level`, as other
/// programs (or older ones of ours) may have packed them.
QByteArray zlibStream(const std::vector<uint8_t>& bytes, int level)
{
    // compressBound gives the largest size the packed bytes can reach. compress2 takes that
    // capacity in `size` and leaves the real length there, which the truncate below needs.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray stream(static_cast<qsizetype>(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(stream.data()), &size, bytes.data(), static_cast<uLong>(bytes.size()), level);
    stream.truncate(static_cast<qsizetype>(size));
    return stream;
}

}  // namespace

/// The samples of a history go in as a zlib stream and come out byte for
/// byte; a damaged stream or size comes out as nothing.
class TestSampleCompression : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void damage_data();
    void damage();
};

void TestSampleCompression::roundTrip_data()
{
    QTest::addColumn<std::vector<uint8_t>>("samples");
    QTest::addColumn<int>("level");
    for (const int count : ModuleSampleCounts) {
        const Capture capture = moduleCapture(count, ModuleClock::MHz80, 3, static_cast<uint64_t>(count));
        QTest::addRow("a module's transfer of %d samples", count) << capture.Sample_Daten << Z_DEFAULT_COMPRESSION;
        QTest::addRow("a module's transfer of %d samples, I2C, fastest level", count)
            << moduleCapture(count, ModuleClock::MHz50, 0, 1, true).Sample_Daten << 1;
        QTest::addRow("%d random bytes", count) << randomBytes(count) << Z_DEFAULT_COMPRESSION;
    }
    // Even no bytes make a stream, with a header and a checksum; it must unpack to an empty
    // vector, not to std::nullopt.
    QTest::newRow("no bytes") << std::vector<uint8_t>{} << Z_DEFAULT_COMPRESSION;
    QTest::newRow("one byte") << std::vector<uint8_t>{0xA5} << Z_DEFAULT_COMPRESSION;
    QTest::newRow("stored, not packed") << randomBytes(1000) << 0;
    // Equal bytes pack close to deflate's limit of about 1032 to 1, so a check of the count
    // against the stream's length must still let this one through.
    QTest::newRow("a long import, all one level") << std::vector<uint8_t>(3'000'000, 0x5A) << 9;
}

void TestSampleCompression::roundTrip()
{
    QFETCH(std::vector<uint8_t>, samples);
    QFETCH(int, level);
    const auto count = static_cast<int64_t>(samples.size());
    QCOMPARE(uncompressSamples(compressSamples(samples), count), samples);
    QCOMPARE(uncompressSamples(zlibStream(samples, level), count), samples);
}

void TestSampleCompression::damage_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<qint64>("byteCount");
    const std::vector<uint8_t> samples = moduleCapture(32000, ModuleClock::MHz80, 5, 9).Sample_Daten;
    const QByteArray stream = compressSamples(samples);
    const auto count = static_cast<qint64>(samples.size());
    QTest::newRow("one byte fewer than the stream holds") << stream << count - 1;
    QTest::newRow("one byte more than the stream holds") << stream << count + 1;
    QTest::newRow("a negative count") << stream << qint64{-1};
    QTest::newRow("a count beyond the largest kept") << stream << qint64{MaxStoredSampleBytes + 1};
    // 40 bytes can unpack to at most 40 * 1032 = 41280 bytes; the row asks for 41281.
    QTest::newRow("a count beyond what the stream can hold") << stream.left(40) << qint64{40 * 1032 + 1};
    // Takes away the four bytes of the checksum and six bytes before it. The next row takes only
    // the checksum, so there the packed data are whole.
    QTest::newRow("the stream cut short") << stream.chopped(10) << count;
    QTest::newRow("without its checksum") << stream.chopped(4) << count;
    QByteArray wrongSum = stream;
    wrongSum[wrongSum.size() - 1] = static_cast<char>(wrongSum.back() ^ 1);
    QTest::newRow("a wrong checksum") << wrongSum << count;
    QByteArray wrongHeader = stream;
    // The low four bits of the first byte name the method; 9 is not deflate, which is 8.
    wrongHeader[0] = static_cast<char>(0x79);
    QTest::newRow("not a zlib header") << wrongHeader << count;
    QTest::newRow("a byte after the stream") << stream + QByteArray(1, '\0') << count;
    // Count 0 does not excuse a missing stream: only a real stream of no bytes gives an empty
    // vector.
    QTest::newRow("no stream at all") << QByteArray() << qint64{0};
}

void TestSampleCompression::damage()
{
    QFETCH(QByteArray, stream);
    QFETCH(qint64, byteCount);
    QCOMPARE(uncompressSamples(stream, byteCount), std::nullopt);
}

QTEST_GUILESS_MAIN(TestSampleCompression)
#include "tst_samplecompression.moc"
