/*
 * Keeps captures in one SQLite file, with a lock for the single writer and a connection of its own
 * for each store. `create` and `open` go through the same stages: lock, connection, tables made or
 * checked, statements prepared; a failure at any stage closes the store again. Changes that touch
 * several rows run as one transaction, and reads of several statements share one too. Failures are
 * kept in `m_lastError`, which most calls clear through `ready` when they start, so it has to be
 * read before the next call.
 */
#include "history/HistoryStore.h"

#include "history/HistoryMessages.h"
#include "history/HistoryRecords.h"
#include "history/HistorySchema.h"
#include "history/SampleCompression.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <atomic>

/// The statements every append and read runs, prepared once per connection.
struct HistoryStore::Statements {
    // On a read-only connection the two inserts stay unprepared; `append` does not reach them
    // there because `readyToWrite` stops it first.
    QSqlQuery insertCapture;
    QSqlQuery insertSamples;
    QSqlQuery selectCapture;
};

namespace {

/// A connection name no other store of this program has.
QString uniqueConnectionName()
{
    // Qt registers connections by name for the whole program, and a second one of the same name
    // would replace the first. The counter is atomic, so stores made on different threads get
    // different numbers too.
    static std::atomic<qint64> stores{0};
    return QStringLiteral("quennix-history-%1").arg(++stores);
}

/// Options of every connection: readers wait out a writer's short exclusive
/// moments (recovery, a checkpoint) instead of failing at once.
const QString BusyTimeout = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");

/// SQLite's page cache of each connection, in KiB (its own default is 2000).
constexpr int PageCacheKiB = 256;

/// Several reading statements as one transaction: they see one state of the
/// file, and SQLite takes its locks once instead of for each of them.
class ReadTransaction {
public:
    explicit ReadTransaction(const QSqlDatabase& database)
        : m_query(database)
    {
        // A plain BEGIN takes no lock yet; the state of the file is fixed by the first read that
        // follows.
        m_query.exec(QStringLiteral("BEGIN"));
    }
    // The users of this class declare it before their query, so the query is destroyed first and
    // the COMMIT comes after its reading has ended.
    ~ReadTransaction() { m_query.exec(QStringLiteral("COMMIT")); }
    // A copy would send a second COMMIT for the same transaction.
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    QSqlQuery m_query;
};

// An acquired lock is no failure and gives an empty text. There is no default branch, so a
// compiler can point out a result that was added but not handled.
QString messageOfLock(WriterLock::Result result, const QString& path)
{
    switch (result) {
    case WriterLock::Result::Busy:
        return HistoryMessages::busy(path);
    case WriterLock::Result::ReadOnly:
        return HistoryMessages::readOnly(path);
    case WriterLock::Result::Exists:
        return HistoryMessages::exists(path);
    case WriterLock::Result::Missing:
        return HistoryMessages::missing(path);
    case WriterLock::Result::Held:
        break;
    }
    return {};
}

}  // namespace

HistoryStore::HistoryStore()
    : m_connection(uniqueConnectionName())
{
}

HistoryStore::~HistoryStore()
{
    close();
}

QString HistoryStore::create(const QString& path)
{
    close();
    m_lastError.clear();
    const WriterLock::Result locked = m_lock.createAndAcquire(path);
    // For a file that is about to be made, "read-only" or "missing" would mislead the user, so
    // both become the text that it cannot be created.
    if (locked == WriterLock::Result::ReadOnly || locked == WriterLock::Result::Missing)
        return m_lastError = HistoryMessages::cannotCreate(path);
    // Returns without removing anything: when the lock was not obtained, a file at this path
    // belongs to someone else.
    if (locked != WriterLock::Result::Held)
        return m_lastError = messageOfLock(locked, path);

    // `problem` carries the first failure through the stages, and a stage runs only while it is
    // empty.
    QString problem = openConnection(path, Access::Write);
    if (problem.isEmpty())
        problem = makeTables();
    if (problem.isEmpty())
        problem = prepareStatements();
    if (!problem.isEmpty()) {
        // The file is ours (made just now): nothing of it stays behind.
        close();
        // SQLite must have closed the file before it is removed, and its log and index files go
        // with it. The parameter is used because `close` has cleared `m_path`.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
        return m_lastError = problem;
    }
    // The same value `makeTables` has just written to meta, so it need not be read back.
    m_sizeLimit = DefaultSizeLimit;
    m_lastError.clear();
    return {};
}

QString HistoryStore::makeTables()
{
    QSqlQuery query(m_database);
    // After the first failure `made` stops each further statement, so `lastError` still describes
    // the one that failed. An open transaction is not rolled back here; `create` closes the
    // connection and removes the file.
    bool made = query.exec(QStringLiteral("BEGIN"));
    for (const HistorySchema::Table& table : HistorySchema::tables())
        made = made && query.exec(table.sql);
    made = made && query.prepare(QStringLiteral("INSERT INTO meta (key, value) VALUES (?, ?)"));
    // The reference gets a row holding NULL rather than no row: `valueOf` treats a missing row as
    // a failure, while a NULL reads as "no reference".
    const QList<std::pair<QString, QVariant>> meta{
        {QStringLiteral("format"), QString::fromLatin1(HistorySchema::Format)},
        {QStringLiteral("schema_version"), SchemaVersion},
        {QStringLiteral("size_limit"), DefaultSizeLimit},
        {QStringLiteral("reference"), QVariant(QMetaType::fromType<qint64>())},
    };
    for (const auto& [key, value] : meta) {
        query.bindValue(0, key);
        query.bindValue(1, value);
        made = made && query.exec();
    }
    made = made && query.exec(QStringLiteral("COMMIT"));
    return made ? QString() : HistoryMessages::ofSqlError(m_path, query.lastError());
}

QString HistoryStore::open(const QString& path, Access access)
{
    close();
    const QFileInfo file(path);
    if (!file.exists())
        return m_lastError = HistoryMessages::missing(path);
    if (!file.isFile())
        return m_lastError = HistoryMessages::notHistory(path);
    if (access == Access::Write) {
        // Taken before anything is read, so no other writer can change the file between the check
        // and the writing connection.
        const WriterLock::Result locked = m_lock.acquire(path);
        if (locked != WriterLock::Result::Held)
            return m_lastError = messageOfLock(locked, path);
    }
    // Checked through a read-only connection first: a file that turns out to
    // be no history of ours is left exactly as it was (a writer's connection
    // could check-point a foreign write-ahead log when it closes).
    QString problem = openConnection(path, Access::ReadOnly);
    if (problem.isEmpty())
        problem = checkHistory(path);
    // A history on a medium nobody can write (a CD, a share mounted read-only)
    // has no index of its write-ahead log and cannot be given one; as no
    // program can be appending to it, it is read as a file that never changes.
    if (!problem.isEmpty() && access == Access::ReadOnly && !QFileInfo::exists(path + QStringLiteral("-shm"))
        && !QFileInfo(file.absolutePath()).isWritable()) {
        // The connection name is used again, so the first connection has to be gone before the
        // second is added.
        closeConnection();
        problem = openConnection(path, Access::ReadOnly, Unchanging::Yes);
        if (problem.isEmpty())
            problem = checkHistory(path);
    }
    if (problem.isEmpty() && access == Access::Write) {
        // Drops the connection but not the lock, and keeps the size limit that `checkHistory` has
        // read; `close` would lose both.
        closeConnection();
        problem = openConnection(path, Access::Write);
    }
    if (problem.isEmpty())
        problem = prepareStatements();
    // `close` gives the lock back and resets the path, the access and the size limit, which may
    // already be set.
    if (!problem.isEmpty())
        close();
    return m_lastError = problem;
}

QString HistoryStore::openConnection(const QString& path, Access access, Unchanging unchanging)
{
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (unchanging == Unchanging::Yes) {
        // The immutable option exists only in SQLite's URI form, hence the URL and the matching
        // open option. Full encoding keeps a '?' or '#' in the file name from being read as the
        // start of the options.
        m_database.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)
                                   + QStringLiteral("?immutable=1"));
        m_database.setConnectOptions(BusyTimeout + QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    } else {
        m_database.setDatabaseName(path);
        m_database.setConnectOptions(access == Access::ReadOnly ? BusyTimeout + QStringLiteral(";QSQLITE_OPEN_READONLY")
                                                                : BusyTimeout);
    }
    // Sample periods such as 12,5 ns come back as the same double.
    m_database.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!m_database.open())
        return HistoryMessages::ofSqlError(path, m_database.lastError());
    m_path = path;
    m_writable = access == Access::Write;
    // SQLite keeps every page it has read or written until its cache is full,
    // so an auto run's program grew with each page appended, 2 MB over its
    // first thousand captures, and a window stepping through a long history
    // with each capture read. What an append or a read needs again are the
    // few pages of the trees' paths; the samples are read once, and whoever
    // asked for them keeps them.
    QSqlQuery query(m_database);
    // A negative cache size is counted in KiB, a positive one in pages.
    if (!query.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(PageCacheKiB)))
        return HistoryMessages::ofSqlError(path, query.lastError());
    if (!m_writable)
        return {};
    // NORMAL syncs the log at each check-point rather than at each capture: a
    // program that dies loses nothing committed; a power cut at most the last
    // captures, never the file.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !query.next()
        || query.value(0).toString() != QLatin1String("wal")
        || !query.exec(QStringLiteral("PRAGMA synchronous = NORMAL")))
        return HistoryMessages::ofSqlError(path, query.lastError());
    return {};
}

QString HistoryStore::checkHistory(const QString& path)
{
    const ReadTransaction transaction(m_database);
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT key, value FROM meta"))) {
        // A database without our table is someone else's.
        return SqliteResult::of(query.lastError()) == SqliteResult::Error
                   ? HistoryMessages::notHistory(path)
                   : HistoryMessages::ofSqlError(path, query.lastError());
    }
    QString format;
    QVariant version;
    QVariant sizeLimit;
    // Unknown keys are passed over, so further settings in meta do not make a file unreadable.
    while (query.next()) {
        const QString key = query.value(0).toString();
        if (key == QLatin1String("format"))
            format = query.value(1).toString();
        else if (key == QLatin1String("schema_version"))
            version = query.value(1);
        else if (key == QLatin1String("size_limit"))
            sizeLimit = query.value(1);
    }
    // `next` returns false at the end and on an error alike; only `lastError` tells them apart.
    if (query.lastError().isValid())
        return HistoryMessages::damaged(path);
    // A missing format row leaves the text empty, which also counts as no history. This is asked
    // before the version, so a foreign file with a meta table is not called damaged.
    if (format != QLatin1String(HistorySchema::Format))
        return HistoryMessages::notHistory(path);
    // A missing row leaves an invalid QVariant, which fails the type test as a text does.
    if (version.typeId() != QMetaType::LongLong || version.toLongLong() < 1)
        return HistoryMessages::damaged(path);
    // A newer schema may keep its settings otherwise: it is named before they are read.
    if (version.toLongLong() > SchemaVersion)
        return HistoryMessages::newerSchema(path, version.toLongLong(), SchemaVersion);
    // Zero is valid and switches pruning off, see `pruneToLimit`.
    if (sizeLimit.typeId() != QMetaType::LongLong || sizeLimit.toLongLong() < 0)
        return HistoryMessages::damaged(path);
    m_sizeLimit = sizeLimit.toLongLong();

    // The tables are ours word for word: a file made to look like a history
    // cannot bring columns of other types or views in their place.
    if (!query.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'")))
        return HistoryMessages::damaged(path);
    QHash<QString, QString> made;
    while (query.next())
        made.insert(query.value(0).toString(), query.value(1).toString());
    // Only the tables of this schema are compared, so additional ones, SQLite's own
    // sqlite_sequence among them, are ignored. A missing table looks up as an empty text and fails
    // the comparison.
    for (const HistorySchema::Table& table : HistorySchema::tables()) {
        if (made.value(table.name) != table.sql)
            return HistoryMessages::damaged(path);
    }
    // A file cut short has failed by now: SQLite finds fewer pages than its
    // header names. Damage further in shows when the captures are read.
    return {};
}

QString HistoryStore::prepareStatements()
{
    // Built aside and handed over at the very end: `isOpen` asks for `m_statements`, so the store
    // does not count as open while a statement is still unprepared.
    auto statements = std::make_unique<Statements>();
    statements->insertCapture = QSqlQuery(m_database);
    statements->insertSamples = QSqlQuery(m_database);
    statements->selectCapture = QSqlQuery(m_database);
    statements->selectCapture.setForwardOnly(true);
    if (!statements->selectCapture.prepare(HistoryRecords::selectCaptureSql()))
        return HistoryMessages::ofSqlError(m_path, statements->selectCapture.lastError());
    if (m_writable) {
        for (const auto& [query, sql] :
             {std::pair{&statements->insertCapture, HistoryRecords::insertCaptureSql()},
              std::pair{&statements->insertSamples,
                        QStringLiteral("INSERT INTO capture_samples (number, byte_count, zlib) VALUES (?, ?, ?)")}}) {
            if (!query->prepare(sql))
                return HistoryMessages::ofSqlError(m_path, query->lastError());
        }
    }
    m_statements = std::move(statements);
    return {};
}

void HistoryStore::closeConnection()
{
    // The order matters: the prepared statements go before the connection closes, and the store's
    // own handle is dropped before `removeDatabase`, as Qt warns about a connection that is still
    // in use.
    m_statements.reset();
    if (m_database.isValid())
        m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

void HistoryStore::close()
{
    closeConnection();
    // Only after SQLite has let go of the file: see WriterLock.
    m_lock.release();
    // The cached page size is reset because the next file may have another. `m_lastError` stays,
    // so the reason for a failed opening outlives the closing.
    m_path.clear();
    m_writable = false;
    m_pageSize = 0;
    m_sizeLimit = 0;
}

bool HistoryStore::isOpen() const
{
    return m_statements != nullptr;
}

bool HistoryStore::isWritable() const
{
    return isOpen() && m_writable;
}

QString HistoryStore::path() const
{
    return m_path;
}

QString HistoryStore::lastError() const
{
    return m_lastError;
}

bool HistoryStore::fail(const QString& text) const
{
    // Returning false lets callers write `condition || fail(...)` and pass the result straight on.
    m_lastError = text;
    return false;
}

bool HistoryStore::failWith(const QSqlError& error) const
{
    return fail(HistoryMessages::ofSqlError(m_path, error));
}

bool HistoryStore::run(const QString& sql)
{
    QSqlQuery query(m_database);
    return query.exec(sql) || failWith(query.lastError());
}

void HistoryStore::rollBack()
{
    // Keeps the error that made the transaction fail: the rollback's own
    // outcome tells the user nothing more.
    const QString error = m_lastError;
    // If BEGIN itself failed there is nothing to roll back; this statement then fails as well, and
    // that is ignored.
    QSqlQuery(m_database).exec(QStringLiteral("ROLLBACK"));
    m_lastError = error;
}

bool HistoryStore::ready() const
{
    // Clearing here starts an operation without an old error. As `valueOf` calls this too, a query
    // made in the middle of an operation also wipes an error noted before it.
    m_lastError.clear();
    return isOpen() || fail(HistoryMessages::notOpen());
}

bool HistoryStore::readyToWrite() const
{
    if (!ready())
        return false;
    return m_writable || fail(HistoryMessages::openedForReading(m_path));
}

std::optional<QVariant> HistoryStore::valueOf(const QString& sql, const QVariantList& values) const
{
    if (!ready())
        return std::nullopt;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    bool done = query.prepare(sql);
    for (qsizetype i = 0; done && i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), values[i]);
    if (!done || !query.exec() || !query.next()) {
        failWith(query.lastError());
        return std::nullopt;
    }
    return query.value(0);
}

QList<HistoryEntry> HistoryStore::entries() const
{
    QList<HistoryEntry> entries;
    if (!ready())
        return entries;
    const ReadTransaction transaction(m_database);
    // Read within the transaction, so the reference belongs to the same state of the file as the
    // rows. It also comes before the loop, as it would wipe an error recorded there.
    const std::optional<CaptureNumber> referenceNumber = reference();
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.exec(HistoryRecords::selectEntriesSql())) {
        failWith(query.lastError());
        return entries;
    }
    // An unreadable row is left out and noted, and the others are still listed, so a list with
    // entries can come with an error. `readEach` stops at such a row instead.
    while (query.next()) {
        if (std::optional<HistoryEntry> entry = HistoryRecords::entryOf(query, referenceNumber))
            entries.append(std::move(*entry));
        else
            fail(HistoryMessages::damaged(m_path));
    }
    if (query.lastError().isValid())
        failWith(query.lastError());
    return entries;
}

qint64 HistoryStore::count() const
{
    const std::optional<QVariant> count = valueOf(QStringLiteral("SELECT count(*) FROM captures"));
    // 0 also stands for a failed query; `lastError` tells the two apart.
    return count ? count->toLongLong() : 0;
}

std::optional<CaptureNumber> HistoryStore::numberOf(const QString& sql, const QVariantList& values, CaptureNumber above,
                                                    CaptureNumber below) const
{
    const std::optional<QVariant> number = valueOf(sql, values);
    // min() and max() over no rows answer with NULL, so an empty history or a missing neighbour
    // gives an empty optional without an error.
    if (!number || number->isNull())
        return std::nullopt;
    // A damaged tree of captures can answer with a number out of order.
    if (number->typeId() != QMetaType::LongLong || number->toLongLong() <= above || number->toLongLong() >= below) {
        fail(HistoryMessages::damaged(m_path));
        return std::nullopt;
    }
    return number->toLongLong();
}

std::optional<CaptureNumber> HistoryStore::first() const
{
    return numberOf(QStringLiteral("SELECT min(number) FROM captures"));
}

std::optional<CaptureNumber> HistoryStore::last() const
{
    return numberOf(QStringLiteral("SELECT max(number) FROM captures"));
}

std::optional<CaptureNumber> HistoryStore::previous(CaptureNumber number) const
{
    // Looks for the neighbour by value, so gaps left by removed captures do not matter: with
    // captures 3, 5 and 9, the one before 9 is 5. The bounds make `numberOf` accept only 1 to 8
    // here.
    return numberOf(QStringLiteral("SELECT max(number) FROM captures WHERE number < ?"), {number}, 0, number);
}

std::optional<CaptureNumber> HistoryStore::next(CaptureNumber number) const
{
    return numberOf(QStringLiteral("SELECT min(number) FROM captures WHERE number > ?"), {number}, number);
}

HistoryAppend HistoryStore::append(const Capture& capture)
{
    HistoryAppend result;
    if (!readyToWrite()) {
        result.error = m_lastError;
        return result;
    }
    // Both sizes count, because reading refuses a record when either its sample count or its byte
    // count is over the limit. Taking the larger one keeps a capture from being stored that could
    // not be read again.
    const qint64 bytes = std::max<qint64>(static_cast<qint64>(capture.Sample_Daten.size()), capture.Sample_Anzahl);
    if (bytes > MaxStoredSampleBytes || capture.Sample_Anzahl < 0) {
        result.error = m_lastError = HistoryMessages::tooLarge(bytes, MaxStoredSampleBytes);
        return result;
    }

    QSqlQuery& insertCapture = m_statements->insertCapture;
    QSqlQuery& insertSamples = m_statements->insertSamples;
    HistoryRecords::bindCapture(insertCapture, capture);
    // Each step runs only if the one before succeeded, so `m_lastError` holds the first failure.
    bool stored = run(QStringLiteral("BEGIN")) && (insertCapture.exec() || failWith(insertCapture.lastError()));
    const CaptureNumber number = stored ? insertCapture.lastInsertId().toLongLong() : 0;
    if (stored) {
        insertSamples.bindValue(0, number);
        // The size before compression, which `captureOf` needs to unpack the stream.
        insertSamples.bindValue(1, static_cast<qint64>(capture.Sample_Daten.size()));
        insertSamples.bindValue(2, compressSamples(capture.Sample_Daten));
        // Pruning happens before the COMMIT, so the new capture arrives and the old ones go
        // together or not at all. The new number is passed along so that it is not pruned itself.
        stored = (insertSamples.exec() || failWith(insertSamples.lastError())) && pruneToLimit(number, result.removed)
                 && run(QStringLiteral("COMMIT"));
    }
    // Ends both statements before a possible ROLLBACK but leaves them prepared for the next
    // capture.
    insertCapture.finish();
    insertSamples.finish();
    if (!stored) {
        rollBack();
        // The rollback has brought the pruned captures back, so they must not be reported as
        // removed.
        result.removed.clear();
        result.error = m_lastError;
        return result;
    }
    result.number = number;
    return result;
}

bool HistoryStore::pruneToLimit(CaptureNumber kept, QList<CaptureNumber>& removed)
{
    // A limit of 0 means no limit.
    if (m_sizeLimit <= 0)
        return true;
    QSqlQuery oldest(m_database);
    oldest.setForwardOnly(true);
    // The reference is compared with IS NOT because it may be NULL: `number <> NULL` is neither
    // true nor false, so without a reference capture no row would qualify and nothing would be
    // pruned.
    if (!oldest.prepare(QStringLiteral(
            "SELECT number FROM captures WHERE pinned = 0 AND flagged = 0 AND number <> ? "
            "AND number IS NOT (SELECT value FROM meta WHERE key = 'reference') ORDER BY number LIMIT 1")))
        return failWith(oldest.lastError());
    // One capture goes per round, the oldest first, and the size is measured again each time, as
    // captures differ in size. The loop ends at the limit or when no candidate is left, so the
    // file can stay over its limit.
    for (;;) {
        const std::optional<qint64> stored = storedBytes();
        if (!stored)
            return false;
        if (*stored <= m_sizeLimit)
            return true;
        oldest.bindValue(0, kept);
        if (!oldest.exec())
            return failWith(oldest.lastError());
        if (!oldest.next())
            return true;  // everything left is kept on purpose
        const CaptureNumber number = oldest.value(0).toLongLong();
        // Ends the SELECT before rows of the table it reads are deleted; the next round binds and
        // runs it again.
        oldest.finish();
        if (!deleteCapture(number))
            return false;
        removed.append(number);
    }
}

bool HistoryStore::deleteCapture(CaptureNumber number)
{
    QSqlQuery query(m_database);
    // The samples are deleted explicitly because ON DELETE CASCADE works only when a connection
    // has foreign keys switched on, which `openConnection` does not do. A number that does not
    // exist deletes nothing and still succeeds; `remove` therefore asks `holds` first.
    for (const QString& sql : {QStringLiteral("DELETE FROM capture_samples WHERE number = ?"),
                               QStringLiteral("DELETE FROM captures WHERE number = ?")}) {
        if (!query.prepare(sql))
            return failWith(query.lastError());
        query.bindValue(0, number);
        if (!query.exec())
            return failWith(query.lastError());
    }
    return true;
}

std::optional<Capture> HistoryStore::read(CaptureNumber number) const
{
    if (!ready())
        return std::nullopt;
    QSqlQuery& select = m_statements->selectCapture;
    select.bindValue(0, number);
    if (!select.exec()) {
        failWith(select.lastError());
        return std::nullopt;
    }
    std::optional<Capture> capture;
    // Three failures are told apart: SQLite reported an error, there is no such row, or the row is
    // there but its values do not pass the checks.
    if (!select.next())
        fail(select.lastError().isValid() ? HistoryMessages::ofSqlError(m_path, select.lastError())
                                          : HistoryMessages::noCapture(m_path, number));
    else if (!(capture = HistoryRecords::captureOf(select)))
        fail(HistoryMessages::damagedCapture(m_path, number));
    // Reached in all three cases and on success. An unfinished SELECT would hold its read on the
    // file and keep the write-ahead log from being fully check-pointed.
    select.finish();
    return capture;
}

bool HistoryStore::readEach(const std::function<void(const HistoryEntry&, const Capture&)>& visit) const
{
    if (!ready())
        return false;
    const ReadTransaction transaction(m_database);
    const std::optional<CaptureNumber> referenceNumber = reference();
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.exec(HistoryRecords::selectEachCaptureSql()))
        return failWith(query.lastError());
    while (query.next()) {
        // The entry is read first, so a capture with damaged samples can be named by its number.
        const std::optional<HistoryEntry> entry = HistoryRecords::eachEntryOf(query, referenceNumber);
        if (!entry)
            return fail(HistoryMessages::damaged(m_path));
        const std::optional<Capture> capture = HistoryRecords::captureOf(query);
        if (!capture)
            return fail(HistoryMessages::damagedCapture(m_path, entry->number));
        // Runs inside the open transaction, so the visitor must not append to or remove from this
        // store: their BEGIN would fail. Captures handed over before a later failure are not taken
        // back.
        visit(*entry, *capture);
    }
    return !query.lastError().isValid() || failWith(query.lastError());
}

bool HistoryStore::remove(CaptureNumber number)
{
    if (!readyToWrite())
        return false;
    const std::optional<CaptureNumber> referenceNumber = reference();
    // A DELETE that matches nothing is no error in SQL, so the missing capture is reported here.
    // This also replaces any error that reading the reference left behind.
    if (!holds(number))
        return false;
    // The reference is cleared in the same transaction, so meta does not go on naming a capture
    // that is gone. With another reference, or none, that step is skipped.
    const bool removed = run(QStringLiteral("BEGIN")) && deleteCapture(number)
                         && (referenceNumber != number || writeMeta(QStringLiteral("reference"), QVariant()))
                         && run(QStringLiteral("COMMIT"));
    if (!removed)
        rollBack();
    return removed;
}

bool HistoryStore::holds(CaptureNumber number) const
{
    const std::optional<QVariant> found
        = valueOf(QStringLiteral("SELECT count(*) FROM captures WHERE number = ?"), {number});
    if (!found)
        return false;
    // count(*) gives a row even when nothing matches, so 0 here means that the capture does not
    // exist, not that the query failed.
    return found->toLongLong() == 1 || fail(HistoryMessages::noCapture(m_path, number));
}

bool HistoryStore::updateCapture(CaptureNumber number, const QString& assignments, const QVariantList& values)
{
    if (!readyToWrite())
        return false;
    QSqlQuery query(m_database);
    // `assignments` becomes part of the SQL as it stands, so callers pass fixed text with one
    // placeholder per value, and anything variable goes through `values`.
    if (!query.prepare(QStringLiteral("UPDATE captures SET %1 WHERE number = ?").arg(assignments)))
        return failWith(query.lastError());
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), values[i]);
    // The number's placeholder follows those of the values: with two values it has index 2.
    query.bindValue(static_cast<int>(values.size()), number);
    if (!query.exec())
        return failWith(query.lastError());
    // SQLite counts the rows matched, even when the new value equals the old, so pinning a pinned
    // capture succeeds and 0 means there is no such capture.
    return query.numRowsAffected() == 1 || fail(HistoryMessages::noCapture(m_path, number));
}

bool HistoryStore::setPinned(CaptureNumber number, bool pinned)
{
    return updateCapture(number, QStringLiteral("pinned = ?"), {pinned ? 1 : 0});
}

bool HistoryStore::setFlagged(CaptureNumber number, bool flagged, const QString& reason)
{
    // Taking the flag off also empties the reason. A null QString would be bound as NULL, which
    // the NOT NULL column refuses.
    return updateCapture(number, QStringLiteral("flagged = ?, reason = ?"),
                         {flagged ? 1 : 0, flagged && !reason.isNull() ? reason : QStringLiteral("")});
}

bool HistoryStore::setLabel(CaptureNumber number, const QString& label)
{
    return updateCapture(number, QStringLiteral("label = ?"), {label.isNull() ? QStringLiteral("") : label});
}

bool HistoryStore::setReference(std::optional<CaptureNumber> number)
{
    // An empty number clears the reference and needs no check; a given one has to exist.
    if (!readyToWrite() || (number && !holds(*number)))
        return false;
    return writeMeta(QStringLiteral("reference"), number ? QVariant(*number) : QVariant());
}

std::optional<CaptureNumber> HistoryStore::reference() const
{
    return numberOf(QStringLiteral("SELECT value FROM meta WHERE key = 'reference'"));
}

qint64 HistoryStore::sizeLimit() const
{
    return m_sizeLimit;
}

bool HistoryStore::setSizeLimit(qint64 bytes)
{
    if (!readyToWrite())
        return false;
    if (!writeMeta(QStringLiteral("size_limit"), std::max<qint64>(bytes, 0)))
        return false;
    // Set only after the file has taken the value, so both agree when the write fails. Nothing is
    // pruned here: a smaller limit takes effect at the next append.
    m_sizeLimit = std::max<qint64>(bytes, 0);
    return true;
}

bool HistoryStore::writeMeta(const QString& key, const QVariant& value)
{
    QSqlQuery query(m_database);
    // The key is the table's primary key, so an existing row is replaced and a missing one is
    // made.
    if (!query.prepare(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)")))
        return failWith(query.lastError());
    query.bindValue(0, key);
    // An invalid value is stored as NULL and the row stays, as `reference` needs it.
    query.bindValue(1, value.isValid() ? value : QVariant(QMetaType::fromType<qint64>()));
    return query.exec() || failWith(query.lastError());
}

std::optional<qint64> HistoryStore::storedBytes() const
{
    // 0 means not asked yet; the page size is then kept until the file is closed.
    if (m_pageSize == 0) {
        const std::optional<QVariant> pageSize = valueOf(QStringLiteral("PRAGMA page_size"));
        if (!pageSize)
            return std::nullopt;
        m_pageSize = pageSize->toLongLong();
    }
    const std::optional<QVariant> pages = valueOf(QStringLiteral("PRAGMA page_count"));
    const std::optional<QVariant> free = pages ? valueOf(QStringLiteral("PRAGMA freelist_count")) : std::nullopt;
    if (!free)
        return std::nullopt;
    // Deleted rows leave their pages in the file's free list, so those are subtracted; counting
    // them would make `pruneToLimit` go on deleting without getting nearer to the limit. With
    // pages of 4096 bytes, 1000 pages of which 200 are free give 3276800 bytes.
    return (pages->toLongLong() - free->toLongLong()) * m_pageSize;
}
