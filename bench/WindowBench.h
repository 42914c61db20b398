#pragma once

#include "SimulatorProcess.h"

#include <QString>

class BenchReport;
class ChannelGrid;
class QComboBox;
class TQuorvelRadioFreqForm;

// How often each figure is measured; --quick takes fewer.
struct BenchCounts
{
    int downloads = 20;
    int latenessDownloads = 5;
    int uploads = 5;
    int silentUploadChannels = 4;
    int totalDownloads = 200;
    int totalLogCalls = 100'000;
    int startups = 10;
    int lineProbeSamples = 50;

    static BenchCounts quick();
};

// Drives the real main window, offscreen, against two simulated receivers: COM 1 keeps the
// timing of a 9600-baud line, COM 2 never answers. The settings live in the temporary home
// the caller has set up.
class WindowBench
{
public:
    explicit WindowBench(const BenchCounts &counts);
    ~WindowBench();
    WindowBench(const WindowBench &) = delete;
    WindowBench &operator=(const WindowBench &) = delete;

    // Starts the simulators and points COM 1 and COM 2 at them.
    bool setUp(const QString &workFolder, QString &error);
    void run(BenchReport &report);

private:
    void measureDownloads(BenchReport &report);
    void measureUploads(BenchReport &report);
    void measureSilentUpload(BenchReport &report);
    void measureLateness(BenchReport &report);
    void measureLogCost(BenchReport &report);
    void measureMemory(BenchReport &report, qint64 startedRss);
    void measureParts(BenchReport &report);

    bool download(int comNumber);
    void log(int calls);
    QString status() const;

    BenchCounts m_counts;
    QString m_timelinePath;
    SimulatorProcess m_timedReceiver;
    SimulatorProcess m_silentReceiver;
    TQuorvelRadioFreqForm *m_form = nullptr;
    ChannelGrid *m_grid = nullptr;
    QComboBox *m_port = nullptr;
    int m_downloads = 0;
    int m_logCalls = 0;
    bool m_failed = false;
};
