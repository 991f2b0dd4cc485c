#include "desktop/TrayIcon.h"
#include "fakes/DBusMock.h"
#include "fakes/Processes.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QMenu>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

// The tray icon as a StatusNotifierItem host sees it: the program runs on an X server of its own with
// a private session bus, where a fake StatusNotifierWatcher says a host is there, so Qt puts the icon
// on the bus (org.kde.StatusNotifierItem, its menu as com.canonical.dbusmenu) as it does for the XFCE
// panel's status tray, KDE Plasma and GNOME's AppIndicator extension. The test reads what a host
// reads, over the bus.

namespace {

PrivateBus* g_bus = nullptr;

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kItem = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenu = QStringLiteral("com.canonical.dbusmenu");

// One entry of a dbusmenu layout: its label and whether it is enabled and visible, and its children.
struct MenuEntry
{
    QString label;
    bool enabled = true;
    bool visible = true;
    QList<MenuEntry> children;
};

MenuEntry readEntry(const QDBusArgument& arg)
{
    MenuEntry entry;
    int id = 0;
    QVariantMap properties;
    arg.beginStructure();
    arg >> id >> properties;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        entry.children << readEntry(child.variant().value<QDBusArgument>());
    }
    arg.endArray();
    arg.endStructure();
    entry.label = properties.value(QStringLiteral("label")).toString();
    entry.enabled = properties.value(QStringLiteral("enabled"), true).toBool();
    entry.visible = properties.value(QStringLiteral("visible"), true).toBool();
    return entry;
}

// The visible entries' labels, sub-menus' entries indented under them: what the host shows.
QStringList shownLabels(const MenuEntry& menu, const QString& indent = QString())
{
    QStringList labels;
    for (const MenuEntry& e : menu.children) {
        if (!e.visible)
            continue;
        labels << indent + (e.label.isEmpty() ? QStringLiteral("-") : e.label) + (e.enabled ? "" : " (disabled)");
        labels << shownLabels(e, indent + QStringLiteral("  "));
    }
    return labels;
}

double luminance(QColor c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every call that the program has made on the bus has reached the other end, and every signal that
// came back has been handled.
void settle()
{
    for (int round = 0; round < 2; ++round) {
        QDBusConnection::sessionBus().interface()->isServiceRegistered(kWatcher);
        g_bus->connection().interface()->isServiceRegistered(kWatcher);
        QCoreApplication::processEvents();
    }
}

} // namespace

class TestTrayIcon : public QObject
{
    Q_OBJECT

    struct Timers
    {
        QList<TTrayIcon::Actions::Entry> list;
        TTrayIcon::Actions::Pause pause = TTrayIcon::Actions::Pause::None;
        QStringList tasks{QStringLiteral("Take a Nap")};
    };
    Timers state;
    std::unique_ptr<TTrayIcon> tray;

    // The item's own connection, as it told the watcher.
    QString service() const
    {
        const QList<QVariantList> calls = g_bus->calls(kWatcher, QStringLiteral("/StatusNotifierWatcher"),
                                                       QStringLiteral("RegisterStatusNotifierItem"));
        return calls.isEmpty() ? QString() : calls.constLast().value(0).toString();
    }

    MenuEntry layout() const
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(service(), QStringLiteral("/MenuBar"), kMenu, QStringLiteral("GetLayout"));
        call << 0 << -1 << QStringList();
        // The item is served by this process: its answer needs the event loop.
        const QDBusMessage reply = g_bus->connection().call(call, QDBus::BlockWithGui);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
            return {};
        return readEntry(reply.arguments().at(1).value<QDBusArgument>());
    }
    QVariant itemProperty(const QString& name) const
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(service(), QStringLiteral("/StatusNotifierItem"),
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        call << kItem << name;
        // The item is served by this process: its answer needs the event loop.
        const QDBusMessage reply = g_bus->connection().call(call, QDBus::BlockWithGui);
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

private slots:
    void initTestCase()
    {
        TTrayIcon::Actions actions;
        actions.toggleWindow = [] {};
        actions.windowShown = [] { return true; };
        actions.startQuickTimer = [](int) {};
        actions.startQuickTask = [](int) {};
        actions.quickTasks = [this] { return state.tasks; };
        actions.clear = [] {};
        actions.pauseState = [this] { return state.pause; };
        actions.togglePause = [] {};
        actions.newTimer = [] {};
        actions.timers = [this] { return state.list; };
        actions.timerCommand = [](int, TTrayIcon::Actions::TimerCommand) {};
        tray = std::make_unique<TTrayIcon>(QStringList{QStringLiteral("15 Sec"), QStringLiteral("30 Sec")},
                                           std::move(actions));
        // The icon is on the bus once Qt has told the watcher.
        QTRY_VERIFY(!service().isEmpty());
        QTRY_COMPARE(itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path(), QStringLiteral("/MenuBar"));
    }

    // A host asks for the layout before it says the menu opens (and may never say so): what it reads
    // right after the timers change is what it shows.
    void menuLayout_readOverTheBus_isCompleteBeforeTheMenuOpens()
    {
        using Pause = TTrayIcon::Actions::Pause;
        const QStringList oneTimer = shownLabels(layout());
        QCOMPARE(oneTimer, (QStringList{"Hide Window", "New Timer", "Quick Timer", "  15 Sec", "  30 Sec", "Quick Task",
                                        "  Take a Nap", "Recent (disabled)", "Pause (disabled)", "Clear Countdown"}));

        state.list = {{QStringLiteral("Brevimo: 00:01:59 left"), Pause::Running},
                      {QStringLiteral("Brevimo (2): 00:02:59 left"), Pause::Running}};
        state.pause = Pause::Running;
        state.tasks << QStringLiteral("Cooking Rice");
        tray->timersChanged();
        settle();
        QCOMPARE(shownLabels(layout()), (QStringList{"Hide Window",
                                                     "New Timer",
                                                     "Brevimo: 00:01:59 left",
                                                     "  Pause",
                                                     "  Clear Countdown",
                                                     "  Show Window",
                                                     "Brevimo (2): 00:02:59 left",
                                                     "  Pause",
                                                     "  Clear Countdown",
                                                     "  Show Window",
                                                     "-",
                                                     "Quick Timer",
                                                     "  15 Sec",
                                                     "  30 Sec",
                                                     "Quick Task",
                                                     "  Take a Nap",
                                                     "  Cooking Rice",
                                                     "Recent (disabled)",
                                                     "Pause",
                                                     "Clear Countdown"}));

        // One closes, the other is held.
        state.list = {{QStringLiteral("Brevimo (2): 00:02:30 left"), Pause::Paused}};
        state.pause = Pause::Paused;
        tray->timersChanged();
        settle();
        QCOMPARE(shownLabels(layout()),
                 (QStringList{"Hide Window", "New Timer", "Quick Timer", "  15 Sec", "  30 Sec", "Quick Task",
                              "  Take a Nap", "  Cooking Rice", "Recent (disabled)", "Resume", "Clear Countdown"}));
        // Told again with nothing changed, the menu keeps its layout: a host reads nothing again.
        QVERIFY(g_bus->connection().connect(service(), QStringLiteral("/MenuBar"), kMenu,
                                            QStringLiteral("LayoutUpdated"), this, SLOT(countSignal(QDBusMessage))));
        m_signals.clear();
        tray->timersChanged();
        tray->timersChanged();
        settle();
        QCOMPARE(m_signals.value(QStringLiteral("LayoutUpdated")), 0);
        g_bus->connection().disconnect(service(), QStringLiteral("/MenuBar"), kMenu, QStringLiteral("LayoutUpdated"),
                                       this, SLOT(countSignal(QDBusMessage)));
        state = Timers();
        tray->timersChanged();
    }

    // The recent timers are in the layout a host reads as soon as they change, in their order; the
    // same list again changes nothing a host would read.
    void recentTimers_readOverTheBus_asTheyChange()
    {
        tray->setRecent({QStringLiteral("tea 5m"), QStringLiteral("at 14:30")});
        settle();
        QStringList shown = shownLabels(layout());
        const qsizetype recent = shown.indexOf(QStringLiteral("Recent"));
        QVERIFY2(recent > 0, qPrintable(shown.join(QLatin1Char('|'))));
        QCOMPARE(shown.mid(recent, 3), (QStringList{"Recent", "  tea 5m", "  at 14:30"}));
        QVERIFY(g_bus->connection().connect(service(), QStringLiteral("/MenuBar"), kMenu,
                                            QStringLiteral("LayoutUpdated"), this, SLOT(countSignal(QDBusMessage))));
        m_signals.clear();
        tray->setRecent({QStringLiteral("tea 5m"), QStringLiteral("at 14:30")});
        settle();
        QCOMPARE(m_signals.value(QStringLiteral("LayoutUpdated")), 0);
        g_bus->connection().disconnect(service(), QStringLiteral("/MenuBar"), kMenu, QStringLiteral("LayoutUpdated"),
                                       this, SLOT(countSignal(QDBusMessage)));
        tray->setRecent({});
        settle();
        QVERIFY(shownLabels(layout()).contains(QStringLiteral("Recent (disabled)")));
    }

    // Over a minute and a half of counting, one update a second as the window's tick gives it: the tool
    // tip changes at each whole minute and the picture as its wedge moves, nothing else is signalled.
    void countingForAMinute_signalsTheHostOncePerMinute()
    {
        QVERIFY(tray->toolTipInMinutes());
        QDBusConnection probe = g_bus->connection();
        const QString path = QStringLiteral("/StatusNotifierItem");
        for (const char* name :
             {"NewTitle", "NewIcon", "NewAttentionIcon", "NewOverlayIcon", "NewToolTip", "NewStatus", "NewMenu"})
            QVERIFY(probe.connect(service(), path, kItem, QLatin1String(name), this, SLOT(countSignal(QDBusMessage))));
        m_signals.clear();
        const int total = 5400; // a 90-minute countdown: its wedge moves every 90 seconds
        const int start = 1210; // 20:10 left
        for (int remaining = start; remaining > start - 90; --remaining)
            tray->update(remaining, total, QStringLiteral("Tea"));
        settle();
        const QMap<QString, int> signalled = m_signals;
        // 21 min, then 20 min at 20:00, 19 min at 18:59... the first update of all shows the countdown.
        QCOMPARE(signalled.value(QStringLiteral("NewToolTip")), 3);
        QCOMPARE(signalled.value(QStringLiteral("NewIcon")), 2);
        QCOMPARE(signalled.value(QStringLiteral("NewTitle")) + signalled.value(QStringLiteral("NewStatus")) +
                     signalled.value(QStringLiteral("NewMenu")) + signalled.value(QStringLiteral("NewAttentionIcon")) +
                     signalled.value(QStringLiteral("NewOverlayIcon")),
                 0);

        // What the host shows when it shows the tool tip: the time left, to the minute.
        const QDBusArgument tip = itemProperty(QStringLiteral("ToolTip")).value<QDBusArgument>();
        QString icon, title, text;
        tip.beginStructure();
        tip >> icon;
        tip.beginArray();
        while (!tip.atEnd()) {
            tip.beginStructure();
            int w = 0, h = 0;
            QByteArray bytes;
            tip >> w >> h >> bytes;
            tip.endStructure();
        }
        tip.endArray();
        tip >> title >> text;
        tip.endStructure();
        QCOMPARE((title + QLatin1Char('\n') + text).trimmed(), QStringLiteral("Brevimo\nTea: 19 min left"));
        tray->update(-1, 0, QString());
    }

    // The pictures a host on the bus gets: each of its sizes drawn at that size, not scaled.
    void picture_sentAtEachSize_drawnForIt()
    {
        tray->update(100, 200, QString()); // half left
        settle();
        const QDBusArgument images = itemProperty(QStringLiteral("IconPixmap")).value<QDBusArgument>();
        QList<int> sizes;
        images.beginArray();
        while (!images.atEnd()) {
            int w = 0, h = 0;
            QByteArray argb; // ARGB32 in network byte order
            images.beginStructure();
            images >> w >> h >> argb;
            images.endStructure();
            QCOMPARE(w, h);
            QCOMPARE(argb.size(), w * h * 4);
            const QImage drawn = trayPicture(TTrayIcon::kFractionSteps / 2, w).convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const auto* px = reinterpret_cast<const uchar*>(argb.constData()) + (y * w + x) * 4;
                    QCOMPARE(qRgba(px[1], px[2], px[3], px[0]), drawn.pixel(x, y));
                }
            sizes << w;
        }
        images.endArray();
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, (QList<int>{16, 22, 24, 32, 48, 64}));
        tray->update(-1, 0, QString());
    }

    // On each panel, light or dark, the stopwatch's outline stands out: next to every pixel of its
    // edge there is one that contrasts 3:1 with the panel, not only a shape further in (a white face
    // with a dot on a dark panel, a navy ring lost in it).
    void picture_standsOut_onLightAndDarkPanels_data()
    {
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<int>("size");
        for (const char* panel : {"#000000", "#242424", "#3c3c3c", "#808080", "#d6d6d6", "#f6f5f4", "#ffffff"})
            for (int size : {22, 32, 64})
                QTest::addRow("%s, %d px", panel, size) << QColor(QLatin1String(panel)) << size;
    }
    void picture_standsOut_onLightAndDarkPanels()
    {
        QFETCH(QColor, panel);
        QFETCH(int, size);
        const QImage picture = trayPicture(TTrayIcon::kFractionSteps / 3, size).convertToFormat(QImage::Format_ARGB32);
        QImage shown(size, size, QImage::Format_ARGB32);
        shown.fill(panel);
        QPainter(&shown).drawImage(0, 0, picture);
        const auto inside = [&](int x, int y) {
            return picture.rect().contains(x, y) && qAlpha(picture.pixel(x, y)) >= 128;
        };
        const auto standsOut = [&](int x, int y) { return contrast(shown.pixelColor(x, y), panel) >= 3; };
        const double allowed = std::max(4.0 * size / 64, 2.5); // pixels from the edge
        const int reach = int(std::ceil(allowed));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (!inside(x, y) || (inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1)))
                    continue;
                bool seen = false;
                for (int dy = -reach; dy <= reach && !seen; ++dy)
                    for (int dx = -reach; dx <= reach && !seen; ++dx)
                        seen = dx * dx + dy * dy <= allowed * allowed && shown.rect().contains(x + dx, y + dy) &&
                               standsOut(x + dx, y + dy);
                QVERIFY2(seen, qPrintable(QStringLiteral("nothing stands out near the edge at %1, %2").arg(x).arg(y)));
            }
    }

public slots:
    void countSignal(const QDBusMessage& message) { ++m_signals[message.member()]; }

private:
    QMap<QString, int> m_signals;
};

int main(int argc, char** argv)
{
    // The private bus and an X server of the test's own come first, before Qt reaches for either.
    PrivateBus bus;
    if (!bus.startAsProcessBuses())
        qFatal("no dbus-daemon");
    g_bus = &bus;
    processes::Group xserver;
    processes::startOwnXServer(xserver, QStringLiteral("800x600"));
    // A host is there: Qt asks the watcher once, when the first tray icon is made.
    const QString path = QStringLiteral("/StatusNotifierWatcher");
    if (!bus.startMock(kWatcher, path, kWatcher, "--session") ||
        !bus.addProperty(kWatcher, path, kWatcher, QStringLiteral("IsStatusNotifierHostRegistered"), true) ||
        !bus.addMethod(kWatcher, path, kWatcher, QStringLiteral("RegisterStatusNotifierItem"), QStringLiteral("s"),
                       QString(), QString()))
        qFatal("no fake StatusNotifierWatcher (package python3-dbusmock)");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Brevimo"));
    TestTrayIcon test;
    const int result = QTest::qExec(&test, argc, argv);
    bus.stop();
    return result;
}
#include "TestTrayIcon.moc"
