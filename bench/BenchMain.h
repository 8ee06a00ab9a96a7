#pragma once
// The main of every benchmark program: the Qt application it needs (windows and pictures without a
// display unless one is asked for), then the benchmarks named on the command line.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QtGlobal>

#include <type_traits>

namespace bench {

template <class App>
int runBenchmarks(int argc, char** argv) {
    if constexpr (std::is_base_of_v<QGuiApplication, App>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
