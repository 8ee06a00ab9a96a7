#pragma once
// The process's own memory figures, as the benchmarks that measure memory report them.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace bench {

// A figure of the process's memory, in MiB: "VmRSS" what it holds now, "VmHWM" the most it has held.
inline double memoryMb(const char* figure) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray name = QByteArray(figure) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The high-water mark starts again from what the process holds now.
inline void resetPeakMemory() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace bench
