#include "filehashes.h"

#include "sha256.h"
#include "textmerge.h"

#include <QHash>
#include <QMap>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr qsizetype batchBytes = 1024 * 1024;

} // namespace

struct fileHashes::Private
{
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::pair<QString, QByteArray>> waiting;
    qsizetype waitingBytes = 0; // since the worker was last woken
    // Hashed, to be let go of by the thread that made them: memory freed
    // there is used again for the next file instead of growing the heap.
    std::vector<QByteArray> spent;
    bool closing = false;
    // The worker's own until it is joined.
    QList<hashedFile> done;
    QHash<QByteArray, QByteArray> bases;
    std::thread worker;

    void hash(const QString &path, const QByteArray &bytes)
    {
        hashedFile file { path, sha256::hex(bytes), textMerge::isBinary(bytes) };
        if (!file.binary && !bases.contains(file.sha256))
            bases.insert(file.sha256, bytes);
        done.append(std::move(file));
    }

    void work()
    {
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            wake.wait(held, [this] { return closing || !waiting.empty(); });
            if (waiting.empty())
                return;
            std::pair<QString, QByteArray> job = waiting.front();
            try {
                held.unlock();
                hash(job.first, job.second);
                held.lock();
                waiting.pop_front();
                spent.push_back(std::move(job.second));
            } catch (const std::bad_alloc &) {
                // The caller hashes what is left, and feels the shortage itself.
                if (!held.owns_lock())
                    held.lock();
                return;
            }
        }
    }
};

fileHashes::fileHashes()
    : d(std::make_unique<Private>())
{
}

fileHashes::~fileHashes()
{
    if (!d->worker.joinable())
        return;
    {
        const std::lock_guard<std::mutex> held(d->lock);
        d->closing = true;
    }
    d->wake.notify_one();
    d->worker.join();
}

void fileHashes::add(const QString &path, const QByteArray &bytes)
{
    bool wake = false;
    std::vector<QByteArray> spent;
    {
        const std::lock_guard<std::mutex> held(d->lock);
        spent.swap(d->spent);
        d->waiting.emplace_back(path, bytes);
        // Woken for a batch, not for each small file: a wake-up costs both
        // threads more than hashing a few kilobytes.
        d->waitingBytes += bytes.size() + 256;
        wake = d->waitingBytes >= batchBytes;
        if (wake)
            d->waitingBytes = 0;
    }
    if (!wake)
        return;
    if (d->worker.joinable()) {
        d->wake.notify_one();
        return;
    }
    try {
        d->worker = std::thread([this] { d->work(); });
    } catch (const std::system_error &) {
        // No thread to be had (a limit on processes): what waits is hashed
        // when files() asks for it.
    }
}

QList<hashedFile> fileHashes::files()
{
    if (d->worker.joinable()) {
        {
            const std::lock_guard<std::mutex> held(d->lock);
            d->closing = true;
        }
        d->wake.notify_one();
        d->worker.join();
    }
    for (; !d->waiting.empty(); d->waiting.pop_front())
        d->hash(d->waiting.front().first, d->waiting.front().second);
    QMap<QString, hashedFile> byPath;
    for (hashedFile &file : d->done)
        byPath.insert(file.path, std::move(file));
    d->done.clear();
    return byPath.values();
}

QByteArray fileHashes::base(const QByteArray &sha256) const
{
    return d->bases.value(sha256);
}
