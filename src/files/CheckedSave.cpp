#include "files/CheckedSave.h"

#include <QSaveFile>

bool saveChecked(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // commit() does not notice when flushing its buffer fails (a full disk, a
    // size limit) and would put the cut file in place: flush and check first.
    // On failure the destructor discards the new file.
    if (!write(file) || !file.flush())
        return false;
    return file.commit();
}

bool saveBytes(const QString& path, const QByteArray& bytes)
{
    return saveChecked(path, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

QString notSavedMessage(const QString& path)
{
    return QStringLiteral("Die Datei %1 konnte nicht gespeichert werden!").arg(path);
}
