/*
 * Gives one WriterLock at a time the right to write a file, across programs through flock and
 * inside this program through a shared set of device and inode pairs. Opening an existing file and
 * creating a new one both first give up any earlier claim, then meet in lockOpened, which takes
 * the lock and records the identity. release undoes both and also runs from the destructor.
 */
#include "history/WriterLock.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

/// A file by its device and inode: the same file under any of its names.
using FileIdentity = std::pair<dev_t, ino_t>;

/// The files locked by this program, guarded for stores in several threads.
struct ClaimedFiles {
    QMutex mutex;
    std::set<FileIdentity> files;
};

ClaimedFiles& claimedFiles()
{
    static ClaimedFiles claimed;
    return claimed;
}

// Asks the open descriptor, not a path, so the answer stays right when the file has been renamed
// or replaced since.
std::optional<FileIdentity> identityOf(int descriptor)
{
    struct stat status { };
    if (fstat(descriptor, &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace

WriterLock::~WriterLock()
{
    release();
}

WriterLock::Result WriterLock::acquire(const QString& path)
{
    release();
    const QByteArray name = QFile::encodeName(path);
    struct stat status { };
    if (stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return Result::Missing;
    // Tests the mode bits themselves: 0444 has none of the three write bits and ends here, whoever
    // runs the program.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return Result::ReadOnly;
    {
        // Checked before opening: a descriptor opened and closed here would
        // drop the other store's SQLite locks.
        ClaimedFiles& claimed = claimedFiles();
        QMutexLocker locker(&claimed.mutex);
        if (claimed.files.count({status.st_dev, status.st_ino}) != 0)
            return Result::Busy;
    }
    const int descriptor = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return errno == EACCES || errno == EROFS || errno == EPERM ? Result::ReadOnly : Result::Missing;
    return lockOpened(descriptor);
}

WriterLock::Result WriterLock::createAndAcquire(const QString& path)
{
    release();
    // O_EXCL makes the existence check and the creation one step, so two programs creating the
    // same path cannot both succeed.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        if (errno == EEXIST)
            return Result::Exists;
        return errno == EACCES || errno == EROFS || errno == EPERM ? Result::ReadOnly : Result::Missing;
    }
    return lockOpened(descriptor);
}

WriterLock::Result WriterLock::lockOpened(int descriptor)
{
    const std::optional<FileIdentity> identity = identityOf(descriptor);
    ClaimedFiles& claimed = claimedFiles();
    QMutexLocker locker(&claimed.mutex);
    // The mutex stays held from this check to the insert, so two threads cannot both claim one
    // file. LOCK_NB makes flock fail at once instead of waiting for the other holder.
    if (!identity || claimed.files.count(*identity) != 0 || flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return Result::Busy;
    }
    claimed.files.insert(*identity);
    m_descriptor = descriptor;
    return Result::Held;
}

void WriterLock::release()
{
    if (m_descriptor < 0)
        return;
    {
        ClaimedFiles& claimed = claimedFiles();
        QMutexLocker locker(&claimed.mutex);
        // The identity comes from the descriptor, so this must run before the close.
        if (const std::optional<FileIdentity> identity = identityOf(m_descriptor))
            claimed.files.erase(*identity);
    }
    ::close(m_descriptor);  // drops the lock
    // Makes a second release, such as the destructor's, do nothing.
    m_descriptor = -1;
}
