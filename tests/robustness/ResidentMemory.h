#ifndef RESIDENTMEMORY_H
#define RESIDENTMEMORY_H

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#include <psapi.h>
#elif defined(BUTTERFLY_UNDER_EMULATOR)
#include <malloc.h>
#else
#include <QFile>
#include <QList>
#include <unistd.h>
#endif

// How far the count moves on its own between two readings of a process
// that allocates nothing in between: a page or two on Linux, about a
// megabyte of the working set under Wine. A leak of a few bytes a tick, over
// a million ticks, is well beyond either.
#ifdef Q_OS_WIN
constexpr qint64 ResidentJitterBytes = 4 * 1024 * 1024;
#else
constexpr qint64 ResidentJitterBytes = 1024 * 1024;
#endif

// The process's resident memory in bytes as the system counts it (the
// working set on Windows), or -1 when it cannot tell. A program of another
// processor run through qemu-user shares its resident memory with the
// emulator's translations of its code, which grow whenever a path runs for
// the first time: there it is the memory the program's own allocations
// hold.
inline qint64 residentBytes()
{
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return qint64(counters.WorkingSetSize);
#elif defined(BUTTERFLY_UNDER_EMULATOR)
    const struct mallinfo2 heap = mallinfo2();
    return qint64(heap.uordblks + heap.hblkhd);
#else
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
#endif
}

#endif // RESIDENTMEMORY_H
