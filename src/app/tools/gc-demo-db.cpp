// gc-demo-db [--size N] FILE: builds a demo hospital database (the stand-in's tables, procedures and
// functions, then a hospital of N patients; 5,000 by default). An existing FILE is replaced.

#include "platform/error/Error.h"
#include "demo/DemoHospital.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <exception>

// The exit status is 0 after a successful build, 2 for a command line that cannot be used and 1
// when an exception stops the work.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    demo::Options options;
    QString file;
    bool usage = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // The bound check lets a trailing --size fall through to the usage branch instead of
        // reading past the list. The argument after --size is consumed as its value, whatever it
        // looks like.
        if (args[i] == QLatin1String("--size") && i + 1 < args.size()) {
            bool ok = false;
            options.patients = args[++i].toInt(&ok);
            // The flag is sticky: after "--size 0", a later "--size 10" sets the count but the run
            // still ends with the usage text.
            usage = usage || !ok || options.patients < 1;
        } else if (file.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            file = args[i];
        } else {
            // Reached by a second file name, an unknown option or a --size without a value.
            usage = true;
        }
    }
    if (usage || file.isEmpty()) {
        std::fprintf(stderr,
                     "usage: gc-demo-db [--size N] FILE\n"
                     "  Builds a demo hospital of N patients (default 5000) in FILE, replacing it, and writes\n"
                     "  the access-code settings its users were stored with to the user's settings file.\n");
        return 2;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        // The settings are written only once the database call has returned, so an exception there
        // leaves them untouched.
        const demo::Summary s = demo::createDemoDatabase(file, options);
        demo::writeDeploymentSettings(options);
        std::printf("%s: %lld patients, %lld admissions, %lld visits, %lld charge lines in %.1f s\n",
                    qPrintable(file), s.patients, s.admissions, s.visits, s.chargeLines,
                    static_cast<double>(timer.elapsed()) / 1000.0);
        return 0;
    } catch (const db::Error& e) {
        std::fprintf(stderr, "gc-demo-db: %s\n", qPrintable(e.Description));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gc-demo-db: %s\n", e.what());
    }
    return 1;
}
