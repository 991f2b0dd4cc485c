#pragma once

#include "fakes/Files.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

// A PulseAudio server of the test's own, as users run one: started in a private runtime folder with
// null sinks, so no sound card is needed, and reached through SDL's pulseaudio driver. It runs as
// root too, as in CI. What was played is proven by recording a sink's monitor.
class PulseServer
{
public:
    ~PulseServer() { stop(); }

    // Starts the server with one null sink, the default, and points this process's audio at it.
    bool start(const QString& sink)
    {
        if (!m_dir.isValid())
            return false;
        writeFile(m_dir.filePath(QStringLiteral("client.conf")), "autospawn = no\n");
        const QString socket = m_dir.filePath(QStringLiteral("native"));
        // The socket lies in a folder of the test's own, so anyone who can reach it may play.
        m_server.setProcessEnvironment(environment());
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                        QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
                        QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket,
                        QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=") + sink});
        if (!m_server.waitForStarted(10000))
            return false;
        const QProcessEnvironment env = environment();
        for (const char* name : {"XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_CLIENTCONFIG", "PULSE_SERVER"})
            qputenv(name, env.value(QLatin1String(name)).toUtf8());
        qputenv("SDL_AUDIODRIVER", "pulseaudio");
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            if (m_server.state() == QProcess::NotRunning)
                break;
            QByteArray out;
            if (pactl({QStringLiteral("get-default-sink")}, &out) && out.trimmed() == sink.toUtf8())
                return true;
            QTest::qWait(100);
        }
        qWarning("pulseaudio did not come up: %s", m_server.readAll().constData());
        return false;
    }

    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    // Runs pactl against this server: whether it succeeded, and its output.
    bool pactl(const QStringList& args, QByteArray* output = nullptr) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("pactl"), args);
        const bool ok = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (output)
            *output = p.readAllStandardOutput();
        return ok;
    }
    QList<QByteArray> list(const QString& what) const
    {
        QByteArray out;
        pactl({QStringLiteral("list"), QStringLiteral("short"), what}, &out);
        return out.trimmed().isEmpty() ? QList<QByteArray>() : out.trimmed().split('\n');
    }

    bool addSink(const QString& name)
    {
        return pactl(
            {QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=") + name});
    }
    bool removeSink(const QString& name)
    {
        for (const QByteArray& line : list(QStringLiteral("modules"))) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() >= 3 && fields[1] == "module-null-sink" &&
                fields[2].split(' ').contains("sink_name=" + name.toUtf8()))
                return pactl({QStringLiteral("unload-module"), QString::fromUtf8(fields[0])});
        }
        return false;
    }
    bool hasSink(const QString& name) const
    {
        for (const QByteArray& line : list(QStringLiteral("sinks")))
            if (line.split('\t').value(1) == name.toUtf8())
                return true;
        return false;
    }
    bool setDefaultSink(const QString& name) { return pactl({QStringLiteral("set-default-sink"), name}); }
    // The streams that clients play into the server now.
    int playbackStreams() const { return int(list(QStringLiteral("sink-inputs")).size()); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.path());
        env.insert(QStringLiteral("PULSE_STATE_PATH"), m_dir.path());
        env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), m_dir.filePath(QStringLiteral("client.conf")));
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("native")));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        return env;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
};

// Records a sink's monitor, what a listener at that sink hears, as 16-bit mono at kRate, and tells
// where it was loud and at what pitch.
class MonitorRecorder
{
public:
    static constexpr int kRate = 44100;
    static constexpr int kLoud = 3000; // a tone at half volume peaks near 16000; silence is 0

    ~MonitorRecorder() { stop(); }

    // Starts recording and waits until the first samples arrive.
    bool start(const PulseServer& server, const QString& sink)
    {
        m_parec = std::make_unique<QProcess>();
        m_parec->setProcessEnvironment(server.environment());
        QObject::connect(m_parec.get(), &QProcess::readyReadStandardOutput,
                         [this] { m_data += m_parec->readAllStandardOutput(); });
        m_parec->start(QStringLiteral("parec"),
                       {QStringLiteral("--device=") + sink + QStringLiteral(".monitor"), QStringLiteral("--raw"),
                        QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                        QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
        if (!m_parec->waitForStarted(10000))
            return false;
        QElapsedTimer t;
        t.start();
        while (m_data.isEmpty() && t.elapsed() < 20000)
            QTest::qWait(20);
        return !m_data.isEmpty();
    }
    void stop()
    {
        if (m_parec && m_parec->state() != QProcess::NotRunning) {
            m_parec->kill();
            m_parec->waitForFinished(5000);
        }
    }

    // Samples recorded so far; a mark for the analyses below.
    qsizetype size() const { return m_data.size() / 2; }
    qint16 at(qsizetype i) const { return reinterpret_cast<const qint16*>(m_data.constData())[i]; }

    // Seconds of sound from sample `from` on, counted in windows of 2 ms that hold a loud sample (a
    // tone of 440 Hz or above peaks in every one): gaps of silence in between are not counted.
    double soundSeconds(qsizetype from = 0) const
    {
        constexpr int window = kRate / 500;
        qsizetype loud = 0;
        for (qsizetype w = from; w + window <= size(); w += window)
            loud += loudIn(w, w + window) ? 1 : 0;
        return double(loud * window) / kRate;
    }
    // Seconds of silence at the end of the recording (all of it if nothing was loud after `from`).
    double silentTail(qsizetype from = 0) const
    {
        qsizetype last = size() - 1;
        while (last >= from && std::abs(int(at(last))) < kLoud)
            --last;
        return double(size() - 1 - last) / kRate;
    }
    // Whether at least `seconds` of sound from `from` on have the pitch hz, within 5 %, judged over
    // windows of 50 ms by the median distance between zero crossings, half a period; a short gap or
    // click in a window does not count.
    bool hears(double hz, double seconds, qsizetype from = 0) const
    {
        constexpr int window = kRate / 20;
        int matching = 0;
        for (qsizetype w = from; w + window <= size(); w += window) {
            if (!loudIn(w, w + window))
                continue;
            QList<qsizetype> halfPeriods;
            qsizetype previous = -1;
            for (qsizetype i = w + 1; i < w + window; ++i) {
                if ((at(i - 1) < 0) != (at(i) < 0)) {
                    if (previous >= 0)
                        halfPeriods << i - previous;
                    previous = i;
                }
            }
            if (halfPeriods.size() < 4)
                continue;
            std::nth_element(halfPeriods.begin(), halfPeriods.begin() + halfPeriods.size() / 2, halfPeriods.end());
            const double measured = kRate / (2.0 * halfPeriods[halfPeriods.size() / 2]);
            if (std::abs(measured - hz) <= 0.05 * hz)
                ++matching;
        }
        return matching / 20.0 >= seconds;
    }
    // The loudest sample from `from` on.
    int peak(qsizetype from = 0) const
    {
        int loudest = 0;
        for (qsizetype i = from; i < size(); ++i)
            loudest = std::max(loudest, std::abs(int(at(i))));
        return loudest;
    }

private:
    bool loudIn(qsizetype from, qsizetype to) const
    {
        for (qsizetype i = from; i < to; ++i)
            if (std::abs(int(at(i))) >= kLoud)
                return true;
        return false;
    }

    std::unique_ptr<QProcess> m_parec;
    QByteArray m_data;
};

// A 16-bit WAV file of a sine tone at half volume, for sounds whose rate, channels and pitch a test
// chooses.
inline bool writeTone(const QString& path, int rate, int channels, double hz, double seconds)
{
    const qint32 frames = qint32(std::lround(rate * seconds));
    QByteArray pcm;
    QDataStream out(&pcm, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (qint32 i = 0; i < frames; ++i) {
        const auto sample = qint16(std::lround(16000 * std::sin(2 * M_PI * hz * i / rate)));
        for (int c = 0; c < channels; ++c)
            out << sample;
    }
    QByteArray wav;
    QDataStream header(&wav, QIODevice::WriteOnly);
    header.setByteOrder(QDataStream::LittleEndian);
    header.writeRawData("RIFF", 4);
    header << quint32(36 + pcm.size());
    header.writeRawData("WAVEfmt ", 8);
    header << quint32(16) << quint16(1) << quint16(channels) << quint32(rate) << quint32(rate * channels * 2)
           << quint16(channels * 2) << quint16(16);
    header.writeRawData("data", 4);
    header << quint32(pcm.size());
    return writeFile(path, wav + pcm);
}
