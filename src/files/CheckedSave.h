#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

/// Replaces the file at `path` with what `write` writes to the device it is
/// given, only when all of it reached the disk: `write` returns false when a
/// write failed. Otherwise (a folder that does not exist, no write permission,
/// a full disk) the old file stays as it was and the result is false.
bool saveChecked(const QString& path, const std::function<bool(QIODevice&)>& write);

/// Replaces the file at `path` with `bytes`, checked as `saveChecked` does.
bool saveBytes(const QString& path, const QByteArray& bytes);

/// The message the window shows when a file could not be saved.
QString notSavedMessage(const QString& path);
