#pragma once

#include <QString>

/// The claim of one program to write a history file: an advisory lock
/// (flock, exclusive) on the file itself, which the system drops when the
/// program ends, however it ends. Readers take no lock.
///
/// The lock is held on a descriptor of its own that stays open until the lock
/// is released, after the store has closed its database: closing any other
/// descriptor of the file would drop the locks SQLite holds on it in this
/// process. For the same reason a second claim in the same program is refused
/// from a list of the files claimed here, without opening the file again.
class WriterLock {
public:
    enum class Result {
        Held,      ///< the lock is ours
        Busy,      ///< another program (or another store here) writes the file
        ReadOnly,  ///< the file may not be written
        Missing,   ///< no such file (or it cannot be opened)
        Exists,    ///< `createAndAcquire` found a file already there
    };

    WriterLock() = default;
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    /// Locks the existing file `path`. A file without any write permission
    /// counts as read-only even for root, who could write it all the same.
    Result acquire(const QString& path);
    /// Creates `path` as an empty file and locks it; refused when it exists.
    Result createAndAcquire(const QString& path);
    /// Gives the lock up and closes the descriptor.
    void release();

private:
    Result lockOpened(int descriptor);

    int m_descriptor = -1;
};
