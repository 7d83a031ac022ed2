// The benchmarks need an application object: the database driver loads as a plugin, and printouts
// measure text with font metrics, which need a gui application (on Qt's offscreen platform).
#include <benchmark/benchmark.h>
#include <QGuiApplication>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
