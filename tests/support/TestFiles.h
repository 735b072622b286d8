#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QTest>

/// The bytes of a file, or nothing when it cannot be read.
inline QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Writes a file for a test; fails the test when that is not possible.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

/// A golden file from the folder data/ beside the test's source; the test
/// stops when it is missing.
inline QByteArray golden(const QString& name)
{
    const QString path = QFINDTESTDATA(QStringLiteral("data/") + name);
    if (path.isEmpty())
        qFatal("golden file %s is missing", qPrintable(name));
    return contentsOf(path);
}

/// A VCD file without its `$date` section, which says when it was written.
inline QByteArray withoutVcdDate(const QByteArray& vcd)
{
    static const QRegularExpression date(QStringLiteral("\\$date.*?\\$end\n"),
                                         QRegularExpression::DotMatchesEverythingOption);
    return QString::fromUtf8(vcd).remove(date).toUtf8();
}
